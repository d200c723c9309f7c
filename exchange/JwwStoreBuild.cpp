// Store builders: attribute setters and entity adders that fill the entity
// store from code, with the same bookkeeping as the file reader.
#include <cmath>
#include <string>

#include "exchange/JwwAppend.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwRules.h"
#include "helpers/MyFunc.h"

namespace {

using jww::Coincide;
using jww::NearZero;
using jww::NoRadius;

// The explicit-attribute form of an adder: run the plain form, then give the
// new element the attributes `at` when one was stored. `at` is copied first
// because it may lie in the array that the plain form grows.
template <class T, class Add>
T* AddWith(const TJwwEntAttr& at, const int& count, JwwArray<T>& arr, Add add) {
  const TJwwEntAttr copy = at;
  const int before = count;
  add();
  if (count == before) return nullptr;
  T& e = arr[static_cast<std::size_t>(count) - 1];
  TJGdata::CopyEntAttr(e.att, copy);
  return &e;
}

}  // namespace

// ---------------------------------------------------------------- setters

void TJGdata::A_LGrp(int lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(int lay) { w_Lay = lay; }

void TJGdata::A_Col(int col, int mode) {
  if (mode == 1) col = GetColNo(col);
  w_Col = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int ltp, int mode) {
  if (mode == 1) ltp = GetLtpNo(ltp);
  w_Ltp = ltp;
}

void TJGdata::A_Wid(int wid) { w_Wid = jww::Width(*this, wid); }

void TJGdata::A_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  if (mode == 1) col = GetColNo(col);
  jww::TextSize(*this, mjs, mw, mh, md, col);
  w_MjsW = mw;
  w_MjsH = mh;
  w_MjsD = md;
  w_MjsC = col;
  w_Mjs = mjs;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Mbs(int mbs) { w_Mbs = jww::TextCode(mbs); }

void TJGdata::A_Font(const std::u16string& fnt) { w_Font = jww::FontOrCurrent(*this, fnt); }

void TJGdata::A_PCol(int col, int mode) {
  if (mode == 1) col = GetColNo(col);
  w_PtCol = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int col) {
  col = jww::SolidColour(col);
  w_SlCol = col;
  aSCol = col;
}

void TJGdata::A_SColRGB(int r, int g, int b) {
  const int v = jww::SolidColour(r, g, b);
  w_SlCol = v;
  aSCol = v;
}

void TJGdata::A_Attr(int att) { w_Attr = jww::AttrBits(att); }

// ---------------------------------------------------------------- adders

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  TJwwEntLine& e = jww::AppendEntity(*this, kEntLine, EntLineN, EntLine);
  e.CrvNo = 0;
  e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
  TJwwEntPnt& e = jww::AppendEntity(*this, kEntPnt, EntPntN, EntPnt);
  e.px = ax, e.py = ay;
  e.att.Col = w_PtCol;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int acod) {
  acod = jww::MarkCode(acod);
  abai = jww::MarkSize(abai);
  TJwwEntMark& e = jww::AppendEntity(*this, kEntMark, EntMarkN, EntMark);
  e.px = ax, e.py = ay, e.bai = abai, e.ang = aang, e.cod = acod;
  e.att.Col = w_PtCol;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  if (NoRadius(ar)) return;
  TJwwEntCircle& e = jww::AppendEntity(*this, kEntCirc, EntCircN, EntCirc);
  e.cx = ax, e.cy = ay, e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  if (NearZero(ah)) ah = 1.0;
  if (NoRadius(ar)) return;
  TJwwEntArc& e = jww::AppendEntity(*this, kEntArc, EntArcN, EntArc);
  e.cx = ax, e.cy = ay, e.cr = ar, e.sa = asa, e.ea = aea, e.he = ah, e.ka = aka;
}

namespace {

void FillText(const TJGdata& jg, int no, double x1, double y1, double x2, double y2,
              std::u16string st, TJwwEntText& e) {
  e.no = no;
  jww::SetTextSize(jg, e);
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
  e.fo = jg.w_Font;
  e.st = std::move(st);
}

}  // namespace

void TJGdata::A_Text(int ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
  ano = jww::TextKind(ano);
  if (jww::NoDirection(ax2, ay2)) return;
  if (jww::IsBlank(am)) return;
  std::u16string st = am;  // am may lie in EntText, which the append may move
  FillText(*this, ano, ax1, ay1, ax2, ay2, std::move(st),
           jww::AppendEntity(*this, kEntText, EntTextN, EntText));
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  if (Coincide(lx1, ly1, lx2, ly2)) return;
  if (jww::NoDirection(tx2, ty2)) return;
  std::u16string st = jww::IsBlank(m) ? jww::DimLengthText(lx1, ly1, lx2, ly2) : m;
  TJwwEntDim& e = jww::AppendEntity(*this, kEntDim, EntDimN, EntDim);
  SetEntAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1, e.lin.y1 = ly1, e.lin.x2 = lx2, e.lin.y2 = ly2;
  SetEntAttr(e.txt.att);
  FillText(*this, 2, tx1, ty1, tx2, ty2, std::move(st), e.txt);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  TJwwEntSld2& e = jww::AppendEntity(*this, kEntSld2, EntSld2N, EntSld2);
  e.Color = w_SlCol;
  e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  if (jww::IsDegenerateSolid3(ax1, ay1, ax2, ay2, ax3, ay3)) return;
  TJwwEntSld3& e = jww::AppendEntity(*this, kEntSld3, EntSld3N, EntSld3);
  e.Color = w_SlCol;
  e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2, e.x3 = ax3, e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  const jww::SolidCorners c = jww::ReduceSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
  if (c.n == 3) return A_Solid3(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
  if (c.n == 0) return;
  TJwwEntSld4& e = jww::AppendEntity(*this, kEntSld4, EntSld4N, EntSld4);
  e.Color = w_SlCol;
  e.x1 = ax1, e.y1 = ay1, e.x2 = ax2, e.y2 = ay2;
  e.x3 = ax3, e.y3 = ay3, e.x4 = ax4, e.y4 = ay4;
}

namespace {

template <class T>
void FillRoundSolid(const TJGdata& jg, double ax, double ay, double ar, double ah, double aka,
                    double asa, double ada, T& e) {
  e.Color = jg.w_SlCol;
  e.cx = ax, e.cy = ay, e.cr = ar, e.he = ah, e.ka = aka, e.sa = asa, e.da = ada;
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
  if (NoRadius(ar) || NearZero(ah)) return;
  if (!jww::IsSolidCCode(acod)) return;
  TJwwEntSldC& e = jww::AppendEntity(*this, kEntSldC, EntSldCN, EntSldC);
  FillRoundSolid(*this, ax, ay, ar, ah, aka, asa, ada, e);
  e.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
  if (NoRadius(ar) || NearZero(ah)) return;
  if (!jww::IsSolidDCode(acod)) return;
  TJwwEntSldC& e = jww::AppendEntity(*this, kEntSldE, EntSldEN, EntSldE);
  FillRoundSolid(*this, ax, ay, ar, ah, aka, asa, ada, e);
  e.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (jww::IsDegenerateRing(ar, ah, ari)) return;
  TJwwEntSldD& e = jww::AppendEntity(*this, kEntSldO, EntSldON, EntSldO);
  FillRoundSolid(*this, ax, ay, ar, ah, aka, asa, ada, e);
  e.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (jww::IsDegenerateRing(ar, ah, ari)) return;
  TJwwEntSldD& e = jww::AppendEntity(*this, kEntSldG, EntSldGN, EntSldG);
  FillRoundSolid(*this, ax, ay, ar, ah, aka, asa, ada, e);
  e.ri = ari;
}

// ------------------------------------------- adders with explicit attributes

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  AddWith(at, EntLineN, EntLine, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  AddWith(at, EntPntN, EntPnt, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int acod) {
  AddWith(at, EntMarkN, EntMark, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  AddWith(at, EntCircN, EntCirc, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  AddWith(at, EntArcN, EntArc, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
  AddWith(at, EntTextN, EntText, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m) {
  TJwwEntDim* e =
      AddWith(at, EntDimN, EntDim, [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); });
  if (e == nullptr) return;
  // The line and the text carry the dimension's attributes, except that a
  // numbered text size keeps its own colour.
  e->lin.att = e->att;
  e->txt.att = e->att;
  if (e->txt.cn >= 1 && e->txt.cn <= 10) e->txt.att.Col = Mojisyu[e->txt.cn].c;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  AddWith(at, EntSld2N, EntSld2, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  AddWith(at, EntSld3N, EntSld3, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

// Only a stored four-point solid takes the explicit attributes; one reduced
// to three points keeps the current attribute state.
void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  AddWith(at, EntSld4N, EntSld4, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int acod) {
  AddWith(at, EntSldCN, EntSldC, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int acod) {
  AddWith(at, EntSldEN, EntSldE, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  AddWith(at, EntSldON, EntSldO, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  AddWith(at, EntSldGN, EntSldG, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
