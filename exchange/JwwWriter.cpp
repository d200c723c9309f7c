// stub: replaced by the module's implementation
#include "exchange/JwwGaibu.h"

void TJGdata::S_Init() {
}

void TJGdata::SendMem(std::u16string_view s) {
  (void)s;
}

void TJGdata::StopJwwGaibu() {
}

void TJGdata::S_Comment(std::u16string_view s) {
  (void)s;
}

void TJGdata::S_Area() {
}

void TJGdata::S_LGrp(int lgrp) {
  (void)lgrp;
}

void TJGdata::S_Lay(int lay) {
  (void)lay;
}

void TJGdata::S_Col(int col, int mode) {
  (void)col;
  (void)mode;
}

void TJGdata::S_Ltp(int ltp, int mode) {
  (void)ltp;
  (void)mode;
}

void TJGdata::S_Wid(int wid) {
  (void)wid;
}

void TJGdata::S_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  (void)mjs;
  (void)mw;
  (void)mh;
  (void)md;
  (void)col;
  (void)mode;
}

void TJGdata::S_Mbs(int mbs) {
  (void)mbs;
}

void TJGdata::S_Font(const std::u16string& fnt) {
  (void)fnt;
}

void TJGdata::S_PCol(int col, int mode) {
  (void)col;
  (void)mode;
}

void TJGdata::S_SCol(int col) {
  (void)col;
}

void TJGdata::S_SColRGB(int r, int g, int b) {
  (void)r;
  (void)g;
  (void)b;
}

void TJGdata::S_Attr(int att) {
  (void)att;
}

void TJGdata::S_Attr(bool a1, bool a2, bool a3, bool a4, bool a5) {
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
  (void)a5;
}

void TJGdata::S_Attr(int a1, int a2, int a3, int a4, int a5) {
  (void)a1;
  (void)a2;
  (void)a3;
  (void)a4;
  (void)a5;
}

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
}

void TJGdata::S_PLineStart() {
}

void TJGdata::S_PLineEnd() {
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  (void)px1;
  (void)py1;
  (void)px2;
  (void)py2;
}

void TJGdata::S_PLine() {
}

void TJGdata::S_PLineReset() {
}

void TJGdata::S_Ten(double x, double y) {
  (void)x;
  (void)y;
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int cod) {
  (void)x;
  (void)y;
  (void)bai;
  (void)ang;
  (void)cod;
}

void TJGdata::S_Circle(double x, double y, double r) {
  (void)x;
  (void)y;
  (void)r;
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  (void)x;
  (void)y;
  (void)r;
  (void)sa;
  (void)ea;
  (void)h;
  (void)ka;
}

void TJGdata::S_Text(int no, double x1, double y1, double x2, double y2, std::u16string_view m) {
  (void)no;
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  (void)m;
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2, std::u16string_view m) {
  (void)lx1;
  (void)ly1;
  (void)lx2;
  (void)ly2;
  (void)tx1;
  (void)ty1;
  (void)tx2;
  (void)ty2;
  (void)m;
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  (void)x3;
  (void)y3;
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
  (void)x1;
  (void)y1;
  (void)x2;
  (void)y2;
  (void)x3;
  (void)y3;
  (void)x4;
  (void)y4;
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod) {
  (void)x;
  (void)y;
  (void)r;
  (void)h;
  (void)ka;
  (void)sa;
  (void)da;
  (void)cod;
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod) {
  (void)x;
  (void)y;
  (void)r;
  (void)h;
  (void)ka;
  (void)sa;
  (void)da;
  (void)cod;
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri) {
  (void)x;
  (void)y;
  (void)r;
  (void)h;
  (void)ka;
  (void)sa;
  (void)da;
  (void)ri;
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri) {
  (void)x;
  (void)y;
  (void)r;
  (void)h;
  (void)ka;
  (void)sa;
  (void)da;
  (void)ri;
}
