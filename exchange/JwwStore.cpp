// stub: replaced by the module's implementation
#include "exchange/JwwGaibu.h"

void TJGdata::A_LGrp(int lgrp) {
  (void)lgrp;
}

void TJGdata::A_Lay(int lay) {
  (void)lay;
}

void TJGdata::A_Col(int col, int mode) {
  (void)col;
  (void)mode;
}

void TJGdata::A_Ltp(int ltp, int mode) {
  (void)ltp;
  (void)mode;
}

void TJGdata::A_Wid(int wid) {
  (void)wid;
}

void TJGdata::A_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  (void)mjs;
  (void)mw;
  (void)mh;
  (void)md;
  (void)col;
  (void)mode;
}

void TJGdata::A_Mbs(int mbs) {
  (void)mbs;
}

void TJGdata::A_Font(const std::u16string& fnt) {
  (void)fnt;
}

void TJGdata::A_PCol(int col, int mode) {
  (void)col;
  (void)mode;
}

void TJGdata::A_SCol(int col) {
  (void)col;
}

void TJGdata::A_SColRGB(int r, int g, int b) {
  (void)r;
  (void)g;
  (void)b;
}

void TJGdata::A_Attr(int att) {
  (void)att;
}

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
  (void)ax;
  (void)ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int acod) {
  (void)ax;
  (void)ay;
  (void)abai;
  (void)aang;
  (void)acod;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  (void)ax;
  (void)ay;
  (void)ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka) {
  (void)ax;
  (void)ay;
  (void)ar;
  (void)asa;
  (void)aea;
  (void)ah;
  (void)aka;
}

void TJGdata::A_Text(int ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am) {
  (void)ano;
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
  (void)am;
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2, const std::u16string& m) {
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

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
  (void)ax3;
  (void)ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4, double ay4) {
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
  (void)ax3;
  (void)ay3;
  (void)ax4;
  (void)ay4;
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod) {
  (void)ax;
  (void)ay;
  (void)ar;
  (void)ah;
  (void)aka;
  (void)asa;
  (void)ada;
  (void)acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod) {
  (void)ax;
  (void)ay;
  (void)ar;
  (void)ah;
  (void)aka;
  (void)asa;
  (void)ada;
  (void)acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari) {
  (void)ax;
  (void)ay;
  (void)ar;
  (void)ah;
  (void)aka;
  (void)asa;
  (void)ada;
  (void)ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari) {
  (void)ax;
  (void)ay;
  (void)ar;
  (void)ah;
  (void)aka;
  (void)asa;
  (void)ada;
  (void)ari;
}

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  (void)at;
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  (void)at;
  (void)ax;
  (void)ay;
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int acod) {
  (void)at;
  (void)ax;
  (void)ay;
  (void)abai;
  (void)aang;
  (void)acod;
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  (void)at;
  (void)ax;
  (void)ay;
  (void)ar;
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea, double ah, double aka) {
  (void)at;
  (void)ax;
  (void)ay;
  (void)ar;
  (void)asa;
  (void)aea;
  (void)ah;
  (void)aka;
}

void TJGdata::A_Text(const TJwwEntAttr& at, int ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am) {
  (void)at;
  (void)ano;
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
  (void)am;
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2, const std::u16string& m) {
  (void)at;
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

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  (void)at;
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  (void)at;
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
  (void)ax3;
  (void)ay3;
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4, double ay4) {
  (void)at;
  (void)ax1;
  (void)ay1;
  (void)ax2;
  (void)ay2;
  (void)ax3;
  (void)ay3;
  (void)ax4;
  (void)ay4;
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod) {
  (void)at;
  (void)ax;
  (void)ay;
  (void)ar;
  (void)ah;
  (void)aka;
  (void)asa;
  (void)ada;
  (void)acod;
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa, double ada, int acod) {
  (void)at;
  (void)ax;
  (void)ay;
  (void)ar;
  (void)ah;
  (void)aka;
  (void)asa;
  (void)ada;
  (void)acod;
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari) {
  (void)at;
  (void)ax;
  (void)ay;
  (void)ar;
  (void)ah;
  (void)aka;
  (void)asa;
  (void)ada;
  (void)ari;
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari) {
  (void)at;
  (void)ax;
  (void)ay;
  (void)ar;
  (void)ah;
  (void)aka;
  (void)asa;
  (void)ada;
  (void)ari;
}
