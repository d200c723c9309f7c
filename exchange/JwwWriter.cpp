// The command writer: turns drawing requests into command lines of the
// exchange file, kept in t_Mem until the file is saved. Attribute commands
// remember what they last sent and leave out what the host already has.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "exchange/JwwAppend.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwRules.h"
#include "helpers/MyFunc.h"

namespace {

using jww::Coincide;
using jww::IsBlank;
using jww::NearZero;
using jww::NoRadius;

// The font compared against before the first font command: "<ＭＳ ゴシック>".
constexpr char16_t kInitialFont[] = u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";

// Appends one line to the buffer and returns it, empty, for filling. The
// buffer grows in blocks of 1000 lines; it also grows when the count has run
// ahead of a released buffer, so that no line is ever written out of bounds.
std::u16string& NewLine(TJGdata& jg) {
  if (jg.t_MemN == jww::kMaxCount) {
    // Full: the line is made and dropped; one more would wrap the count.
    static std::u16string dropped;
    dropped.clear();
    return dropped;
  }
  const int n = ++jg.t_MemN;
  if (n % 1000 == 1 || static_cast<std::size_t>(n) > jg.t_Mem.size()) {
    jg.t_Mem.resize((static_cast<std::size_t>(n) + 999) / 1000 * 1000);
  }
  std::u16string& line = jg.t_Mem[n - 1];
  line.clear();
  return line;
}

// Appends a free text; a CR or LF becomes a space so that one call never
// writes two command lines.
void AppendText(std::u16string& line, std::u16string_view s) {
  for (char16_t c : s) line.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
}

// A command word followed by its values, each after one space; without a
// word the values alone, separated by spaces (the bare segment form). With
// a text, one space, a double quote and the text end the line. The values
// are converted before the line is sized, so it is allocated once.
void PutValues(TJGdata& jg, std::u16string_view word, std::initializer_list<std::u16string> vals,
               const std::u16string_view* text = nullptr) {
  std::size_t len = word.size() + vals.size();
  for (const std::u16string& v : vals) len += v.size();
  if (text) len += 2 + text->size();
  std::u16string& line = NewLine(jg);
  line.reserve(len);
  line.append(word);
  for (const std::u16string& v : vals) {
    if (!line.empty()) line.push_back(u' ');
    line.append(v);
  }
  if (text) {
    line.append(u" \"");
    AppendText(line, *text);
  }
}

// A command word with its single value attached ("lg3", "lc10").
void PutAttached(TJGdata& jg, std::u16string_view word, std::u16string_view value) {
  std::u16string& line = NewLine(jg);
  line.append(word);
  line.append(value);
}

// Upper-case hexadecimal without leading zeros; a negative number shows the
// eight digits of its 32-bit two's complement.
std::u16string HexText(int v) {
  std::uint32_t u = static_cast<std::uint32_t>(v);
  char16_t buf[8];
  int n = 0;
  do {
    buf[n++] = u"0123456789ABCDEF"[u & 0xF];
    u >>= 4;
  } while (u != 0);
  std::u16string s;
  while (n > 0) s.push_back(buf[--n]);
  return s;
}

std::u16string F(double v) { return FloatToText(v); }

}  // namespace

// --- output buffer

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = kInitialFont;
  w_PtCol = 1;
  w_SlCol = 0;
}

void TJGdata::SendMem(std::u16string_view s) {
  std::u16string& line = NewLine(*this);
  line.reserve(s.size());
  AppendText(line, s);
}

void TJGdata::StopJwwGaibu() {
  t_MemN = 0;
  std::vector<std::u16string>().swap(t_Mem);
}

void TJGdata::S_Comment(std::u16string_view s) {
  std::u16string& line = NewLine(*this);
  line.reserve(2 + s.size());
  line.append(u"h#");
  AppendText(line, s);
}

void TJGdata::S_Area() { PutValues(*this, u"hn", {F(AreaX1), F(AreaY1), F(AreaX2), F(AreaY2)}); }

// --- attribute commands

void TJGdata::S_LGrp(int lgrp) {
  if (!w_FlgLGrp && lgrp == w_LGrp) return;
  PutAttached(*this, u"lg", HexText(lgrp));
  w_LGrp = lgrp;
  w_FlgLGrp = false;
  // A layer number belongs to its group: restate it after every group sent.
  w_FlgLay = true;
}

void TJGdata::S_Lay(int lay) {
  if (!w_FlgLay && lay == w_Lay) return;
  PutAttached(*this, u"ly", HexText(lay));
  w_Lay = lay;
  w_FlgLay = false;
}

void TJGdata::S_Col(int col, int mode) {
  if (mode == 1) col = GetColNo(col);
  if (!w_FlgCol && col == w_Col) return;
  PutAttached(*this, u"lc", IntToText(col));
  w_Col = col;
  w_FlgCol = false;
  w_FlgSCol = false;
}

void TJGdata::S_Ltp(int ltp, int mode) {
  if (mode == 1) ltp = GetLtpNo(ltp);
  if (!w_FlgLtp && ltp == w_Ltp) return;
  PutAttached(*this, u"lt", IntToText(ltp));
  w_Ltp = ltp;
  w_FlgLtp = false;
}

void TJGdata::S_Wid(int wid) {
  if (!WidF) return;  // the host uses no widths
  wid = jww::Width(*this, wid);
  if (!w_FlgWid && wid == w_Wid) return;
  PutAttached(*this, u"lw", IntToText(wid));
  w_Wid = wid;
  w_FlgWid = false;
}

void TJGdata::S_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  if (mode == 1) col = GetColNo(col);
  jww::TextSize(*this, mjs, mw, mh, md, col);
  // Only the free size carries its sizes and colour on the line.
  const bool free = mjs == 0;
  const bool changed =
      mjs != w_Mjs || (free && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC));
  if (!w_FlgMjs && !changed) return;
  if (free) {
    PutValues(*this, u"cn0", {F(mw), F(mh), F(md), F(col)});
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
  } else {
    PutAttached(*this, u"cn", IntToText(mjs));
  }
  w_Mjs = mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(int mbs) {
  mbs = jww::TextCode(mbs);
  if (!w_FlgMbs && mbs == w_Mbs) return;
  PutAttached(*this, u"cc", IntToText(mbs));
  w_Mbs = mbs;
  w_FlgMbs = false;
}

void TJGdata::S_Font(const std::u16string& fnt) {
  const std::u16string& f = jww::FontOrCurrent(*this, fnt);
  if (!w_FlgFont && f == w_Font) return;
  // The quote keeps a name with spaces in one piece for the reader.
  std::u16string& line = NewLine(*this);
  line.reserve(4 + f.size());
  line.append(u"cn\"$");
  AppendText(line, f);
  w_Font = f;
  w_FlgFont = false;
}

void TJGdata::S_PCol(int col, int mode) {
  if (mode == 1) col = GetColNo(col);
  if (!w_FlgPCol && col == w_PtCol) return;
  PutAttached(*this, u"pn", IntToText(col));
  w_PtCol = col;
  w_FlgPCol = false;
}

void TJGdata::S_SCol(int col) {
  col = jww::SolidColour(col);
  // The solid colour travels as line colour 10, so any other line colour
  // sent in between forces it out again.
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
  PutValues(*this, u"lc10", {IntToText(col)});
  w_SlCol = col;
  w_FlgSCol = false;
  w_Col = 10;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(int r, int g, int b) { S_SCol(jww::SolidColour(r, g, b)); }

void TJGdata::S_Attr(int att) {
  const int bits = jww::AttrBits(att);
  if (bits & 1) SendMem(u"z1");
  if (bits & 2) SendMem(u"z2");
  if (bits & 4) SendMem(u"z3");
  if (bits & 8) SendMem(u"z4");
  if (bits & 16) SendMem(u"z5");
}

void TJGdata::S_Attr(bool a1, bool a2, bool a3, bool a4, bool a5) {
  S_Attr((a1 ? 1 : 0) | (a2 ? 2 : 0) | (a3 ? 4 : 0) | (a4 ? 8 : 0) | (a5 ? 16 : 0));
}

void TJGdata::S_Attr(int a1, int a2, int a3, int a4, int a5) {
  S_Attr(a1 != 0, a2 != 0, a3 != 0, a4 != 0, a5 != 0);
}

// --- lines and polylines

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  PutValues(*this, u"", {F(x1), F(y1), F(x2), F(y2)});
}

void TJGdata::S_PLineStart() { SendMem(u"pl"); }

void TJGdata::S_PLineEnd() { SendMem(u"#"); }

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  if (t_PLineN == jww::kMaxCount) return;  // full: one more would wrap
  ++t_PLineN;
  t_PLine.resize(t_PLineN);
  t_PLine[t_PLineN - 1] = TJwwPLine{px1, py1, px2, py2};
}

void TJGdata::S_PLine() {
  // Never reads past the segments actually held.
  const int n = std::min<int>(t_PLineN, static_cast<int>(t_PLine.size()));
  if (n <= 0) return;
  if (n == 1) {
    S_Line(t_PLine[0].x1, t_PLine[0].y1, t_PLine[0].x2, t_PLine[0].y2);
    return;
  }
  S_PLineStart();
  for (int i = 0; i < n; ++i) S_Line(t_PLine[i].x1, t_PLine[i].y1, t_PLine[i].x2, t_PLine[i].y2);
  S_PLineEnd();
}

void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  std::vector<TJwwPLine>().swap(t_PLine);
}

// --- points, marks, circles, arcs, texts and dimensions

void TJGdata::S_Ten(double x, double y) { PutValues(*this, u"pt", {F(x), F(y)}); }

void TJGdata::S_Mark(double x, double y, double bai, double ang, int cod) {
  PutValues(*this, u"pt",
            {F(x), F(y), F(jww::MarkSize(bai)), F(ang), IntToText(jww::MarkCode(cod))});
}

void TJGdata::S_Circle(double x, double y, double r) {
  if (NoRadius(r)) return;
  PutValues(*this, u"ci", {F(x), F(y), F(r)});
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  if (NoRadius(r) || NearZero(h)) return;
  PutValues(*this, u"ci", {F(x), F(y), F(r), F(sa), F(ea), F(h), F(ka)});
}

void TJGdata::S_Text(int no, double x1, double y1, double x2, double y2, std::u16string_view m) {
  if (jww::NoDirection(x2, y2)) return;
  if (IsBlank(m)) return;
  PutValues(*this, jww::kTextWords[jww::TextKind(no)], {F(x1), F(y1), F(x2), F(y2)}, &m);
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
  if (Coincide(lx1, ly1, lx2, ly2)) return;
  if (jww::NoDirection(tx2, ty2)) return;
  std::u16string len;
  std::u16string_view text = m;
  if (IsBlank(m)) {
    len = jww::DimLengthTextExtended(lx1, ly1, lx2, ly2);
    text = len;
  }
  SendMem(u"msg");
  PutValues(*this, u"", {F(lx1), F(ly1), F(lx2), F(ly2)});
  PutValues(*this, u"cs", {F(tx1), F(ty1), F(tx2), F(ty2)}, &text);
}

// --- solids

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  if (Coincide(x1, y1, x2, y2)) return;
  PutValues(*this, u"sl", {F(x1), F(y1), F(x2), F(y2)});
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (jww::IsDegenerateSolid3(x1, y1, x2, y2, x3, y3)) return;
  PutValues(*this, u"sl", {F(x1), F(y1), F(x2), F(y2), F(x3), F(y3)});
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  const jww::SolidCorners c = jww::ReduceSolid4(x1, y1, x2, y2, x3, y3, x4, y4);
  if (c.n == 3) return S_Solid3(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
  if (c.n == 0) return;
  PutValues(*this, u"sl", {F(x1), F(y1), F(x2), F(y2), F(x3), F(y3), F(x4), F(y4)});
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
  if (NoRadius(r) || NearZero(h)) return;
  if (!jww::IsSolidCCode(cod)) return;
  PutValues(*this, u"sc", {F(x), F(y), F(r), F(h), F(ka), F(sa), F(da), IntToText(cod)});
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
  if (NoRadius(r) || NearZero(h)) return;
  if (!jww::IsSolidDCode(cod)) return;
  PutValues(*this, u"se", {F(x), F(y), F(r), F(h), F(ka), F(sa), F(da), IntToText(cod)});
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (jww::IsDegenerateRing(r, h, ri)) return;
  PutValues(*this, u"so", {F(x), F(y), F(r), F(h), F(ka), F(sa), F(da), F(ri)});
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (jww::IsDegenerateRing(r, h, ri)) return;
  PutValues(*this, u"sg", {F(x), F(y), F(r), F(h), F(ka), F(sa), F(da), F(ri)});
}
