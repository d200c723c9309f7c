// The exchange-file reader: cuts one line into tokens and lets its first
// token decide whether it sets header values, layer tables, the attribute
// state of the following entities, an indicated point, or stores an entity.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/JwwAppend.h"
#include "exchange/JwwGaibu.h"
#include "exchange/JwwRules.h"
#include "helpers/MyFunc.h"

namespace {

using std::u16string_view;

constexpr int kMaxTokens = 400;

// The host's font names are short; a longer one is cut so that a file with a
// huge font name and many texts cannot copy it into every text.
constexpr std::size_t kMaxFontLength = 63;

// Tokens of one line, as views into the line. Only a double quote dropped
// from the middle of a token makes a token that is not a piece of the line;
// that one lives in `joined`. The object is reused from line to line, and
// only the first n slots are valid.
struct Tokens {
  std::array<u16string_view, kMaxTokens> t;
  int n = 0;
  std::u16string joined;

  u16string_view operator[](int k) const { return k < n ? t[k] : u16string_view(); }
};

// Spaces and tabs separate tokens while splitting is on. A double quote is
// dropped and an equals sign kept; both turn splitting off, so the rest of
// the line joins the current token. A separator at the end leaves an empty
// last token that counts. After the 400th token the rest is ignored.
void Tokenize(u16string_view line, Tokens& tk) {
  constexpr std::uint64_t kSpecial =
      (1ull << u'"') | (1ull << u'=') | (1ull << u' ') | (1ull << u'\t');
  const auto special = [](char16_t c) { return c < 64 && ((kSpecial >> c) & 1) != 0; };
  const std::size_t n = line.size();
  std::size_t p = 0;
  int i = 0;
  for (;;) {
    while (p < n && (line[p] == u' ' || line[p] == u'\t')) ++p;
    const std::size_t start = p;
    while (p < n && !special(line[p])) ++p;
    const std::size_t len = p - start;
    if (p == n) {
      tk.t[i] = line.substr(start, len);
      tk.n = i + 1;
      return;
    }
    if (line[p] == u'"') {
      if (len == 0) {
        tk.t[i] = line.substr(p + 1);
      } else {
        tk.joined.assign(line.substr(start, len));
        tk.joined.append(line.substr(p + 1));
        tk.t[i] = tk.joined;
      }
      tk.n = i + 1;
      return;
    }
    if (line[p] == u'=') {
      tk.t[i] = line.substr(len == 0 ? p : start);
      tk.n = i + 1;
      return;
    }
    // A separator after a token (the loop above skipped any before it).
    tk.t[i] = line.substr(start, len);
    if (++i == kMaxTokens) {
      tk.n = kMaxTokens;
      return;
    }
  }
}

// The token without its first n code units.
u16string_view After(u16string_view s, std::size_t n) {
  return n < s.size() ? s.substr(n) : u16string_view();
}

bool Contains(u16string_view s, u16string_view word) {
  return s.find(word) != u16string_view::npos;
}

// Most numbers in the file are plain decimals of at most 15 significant
// digits. Such a number is its digits, read as an integer, divided by a power
// of ten; below 2^53 and 1e22 both are exact doubles, so the one division
// rounds to the nearest double just as ToFloat does. Reads from p up to the
// first code unit that cannot continue the number and returns where it
// stopped; nullptr for anything ToFloat must read (no digits, more than 19
// digits, too large an integer or too long a fraction).
const char16_t* ScanDecimal(const char16_t* p, const char16_t* const end, double& v) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
  bool neg = false;
  if (p != end && (*p == u'-' || *p == u'+')) neg = *p++ == u'-';
  // At most 19 digits fit in 64 bits; more go to ToFloat.
  const char16_t* const first = p;
  std::uint64_t m = 0;
  while (p != end && static_cast<unsigned>(*p - u'0') < 10) m = m * 10 + (*p++ - u'0');
  const char16_t* point = nullptr;
  if (p != end && *p == u'.') {
    point = p++;
    while (p != end && static_cast<unsigned>(*p - u'0') < 10) m = m * 10 + (*p++ - u'0');
  }
  const std::ptrdiff_t digits = (p - first) - (point != nullptr);
  if (digits == 0 || digits > 19 || m > kExact) return nullptr;
  const std::ptrdiff_t fraction = point != nullptr ? p - point - 1 : 0;
  if (fraction > 22) return nullptr;
  // Signed: m is at most 2^53, and the signed conversion is one instruction.
  double d = static_cast<double>(static_cast<std::int64_t>(m));
  if (fraction > 0) d = d / kPow10[fraction];
  v = neg ? -d : d;
  return p;
}

// A whole token as ScanDecimal reads it; false when ToFloat must read it.
bool PlainDecimal(u16string_view s, double& v) {
  const char16_t* const end = s.data() + s.size();
  double d = 0;
  const char16_t* const stop = ScanDecimal(s.data(), end, d);
  if (stop == nullptr || stop != end) return false;
  v = d;
  return true;
}

double Num(const Tokens& tk, int k) {
  double v = 0;
  return PlainDecimal(tk[k], v) ? v : ToFloat(tk[k]);
}
int Int(const Tokens& tk, int k) { return ToInt(tk[k]); }

// The third code unit of a word read as one hexadecimal digit; 0 when it is
// missing or no digit.
int HexDigitAt2(u16string_view w) {
  if (w.size() < 3) return 0;
  const char16_t c = w[2];
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

// Index of the current layer in the layer tables, or -1 when the store
// builders have left the group or layer outside the tables.
long long LayerIndex(const TJGdata& jg) {
  const long long i = static_cast<long long>(jg.w_LGrp) * 16 + jg.w_Lay;
  return i >= 0 && i < static_cast<long long>(jg.LayStat.size()) ? i : -1;
}

// t0 after three characters, then every further token after one space.
std::u16string JoinName(const Tokens& tk) {
  std::u16string name(After(tk[0], 3));
  for (int k = 1; k < tk.n; ++k) {
    name += u' ';
    name += tk[k];
  }
  return name;
}

std::u16string CutFont(u16string_view f) {
  if (f.size() <= kMaxFontLength) return std::u16string(f);
  std::size_t n = kMaxFontLength;
  if (f[n - 1] >= 0xD800 && f[n - 1] <= 0xDBFF) --n;  // keep surrogate pairs whole
  return std::u16string(f.substr(0, n));
}

void EndEntity(TJGdata& jg) {
  jg.w_Attr = 0;
  jg.w_IPNo = 0;
  jg.w_CrvFl = false;
  jg.w_DimFl = false;
}

// Header values: "file=", "hk", "hs", "hzs", "hcw", "hch", "hcd", "hcc", "bz",
// "hn" and "hrgb".
bool ParseHeader(TJGdata& jg, const Tokens& tk) {
  const u16string_view w = tk[0];
  const int n = tk.n;
  if (Contains(w, u"file=")) {
    jg.ZumenFile = After(w, 5);
  } else if (w == u"hk" && n >= 2) {
    jg.Jikukaku = Num(tk, 1);
  } else if (w == u"hs" && n >= 17) {
    for (int g = 0; g < 16; ++g) jg.LGrpScale[g] = Num(tk, g + 1);
  } else if (w == u"hzs" && n >= 3) {
    jg.ZumenXsize = Num(tk, 1);
    jg.ZumenYsize = Num(tk, 2);
  } else if (w == u"hcw" && n >= 11) {
    for (int k = 1; k <= 10; ++k) jg.Mojisyu[k].w = Num(tk, k);
  } else if (w == u"hch" && n >= 11) {
    for (int k = 1; k <= 10; ++k) jg.Mojisyu[k].h = Num(tk, k);
  } else if (w == u"hcd" && n >= 11) {
    for (int k = 1; k <= 10; ++k) jg.Mojisyu[k].d = Num(tk, k);
  } else if (w == u"hcc" && n >= 11) {
    for (int k = 1; k <= 10; ++k) jg.Mojisyu[k].c = Int(tk, k);
  } else if (w == u"bz") {
    jg.Zusun = true;
  } else if (w == u"hn" && n >= 5) {
    jg.AreaX1 = Num(tk, 1);
    jg.AreaY1 = Num(tk, 2);
    jg.AreaX2 = Num(tk, 3);
    jg.AreaY2 = Num(tk, 4);
  } else if (w == u"hrgb" && n >= 9) {
    const int last = std::min(n - 1, static_cast<int>(jg.RGB.size()) - 1);
    for (int k = 1; k <= last; ++k) jg.RGB[k] = Int(tk, k);
  } else {
    return false;
  }
  return true;
}

// "lg" and "ly": layer group and layer, the first of each also the host's.
void ParseLayerGroup(TJGdata& jg, const Tokens& tk) {
  const int v = HexDigitAt2(tk[0]);
  if (jg.w_FlgLGrp) {
    jg.CurLGrp = v;
    jg.w_FlgLGrp = false;
  }
  jg.w_LGrp = v;
  if (tk.n >= 2 && v < static_cast<int>(jg.LGrpStat.size())) jg.LGrpStat[v] = Int(tk, 1);
  jg.w_CrvFl = false;
}

void ParseLayer(TJGdata& jg, const Tokens& tk) {
  const int v = HexDigitAt2(tk[0]);
  if (jg.w_FlgLay) {
    jg.CurLay = v;
    jg.w_FlgLay = false;
  }
  jg.w_Lay = v;
  const long long i = LayerIndex(jg);
  if (tk.n >= 2 && i >= 0) jg.LayStat[i] = Int(tk, 1);
  jg.w_CrvFl = false;
}

// "lc", "lt" and "lw": colour, line type and width: the number after the word,
// which the first line of its kind also makes the host's current value.
int ParseNumbered(TJGdata& jg, const Tokens& tk, bool& first, int& cur) {
  const int v = ToInt(After(tk[0], 2));
  if (first) {
    cur = v;
    first = false;
  }
  jg.w_CrvFl = false;
  return v;
}

// "cn": text size; 0 carries a free size on the line.
void ParseTextSize(TJGdata& jg, const Tokens& tk) {
  const int n = ToInt(After(tk[0], 2));
  const bool freeSize = n == 0 && tk.n >= 5;
  if (jg.w_FlgMjs) {
    jg.CurMjs = n;
    if (freeSize) {
      jg.CurMjsW = Num(tk, 1);
      jg.CurMjsH = Num(tk, 2);
      jg.CurMjsD = Num(tk, 3);
      jg.CurMjsC = Int(tk, 4);
    }
    jg.w_FlgMjs = false;
  }
  jg.w_Mjs = n;
  if (freeSize) {
    jg.w_MjsW = Num(tk, 1);
    jg.w_MjsH = Num(tk, 2);
    jg.w_MjsD = Num(tk, 3);
    jg.w_MjsC = Int(tk, 4);
  }
  jg.w_CrvFl = false;
}

// "hp" + number + optional suffix "-", "ln", "ci" or "ch": an indicated point.
void ParseIndicatedPoint(TJGdata& jg, const Tokens& tk) {
  const u16string_view w = tk[0];
  u16string_view s = After(w, 2);
  int code = 0;
  static constexpr u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
  for (int k = 0; k < 4; ++k) {
    const std::size_t p = w.find(kSuffixes[k]);
    if (p != u16string_view::npos) {
      s = w.substr(2, p - 2);
      code = k + 1;
    }
  }
  const int no = ToInt(s);
  if (no < 1 || no > 99 || no >= static_cast<int>(jg.IPoints.size())) return;
  TJwwIndPoint& pt = jg.IPoints[no];
  pt.flg = true;
  pt.x = Num(tk, 1);
  pt.y = Num(tk, 2);
  pt.sta = code;
  jww::CountUp(jg.IPointN);
}

// "hhp" + number of the next entity + optional suffix.
void ParseEntityPointNo(TJGdata& jg, const Tokens& tk) {
  const u16string_view w = tk[0];
  std::size_t m = w.size();
  for (const u16string_view suffix :
       {u16string_view(u"ln"), u16string_view(u"ci"), u16string_view(u"ch")}) {
    const std::size_t p = w.find(suffix);
    if (p != u16string_view::npos && p >= 3) m = p - 3;
  }
  jg.w_IPNo = ToInt(After(w, 3).substr(0, m));
}

// Layer tables ("lgn", "lyn", "lg", "ly"), attribute state ("lc", "lt", "lw",
// "cn$", "cn", "cc", "z1".."z5", "pn"), polyline and dimension mode ("pl",
// "msg", "#") and points ("hp", "hhp").
bool ParseState(TJGdata& jg, const Tokens& tk) {
  const u16string_view w = tk[0];
  const int n = tk.n;
  if (w.starts_with(u"lgn")) {
    if (jg.w_LGrp >= 0 && jg.w_LGrp < static_cast<int>(jg.LGrpName.size())) {
      jg.LGrpName[jg.w_LGrp] = JoinName(tk);
    }
  } else if (w.starts_with(u"lyn")) {
    const long long i = LayerIndex(jg);
    if (i >= 0) jg.LayName[i] = JoinName(tk);
  } else if (w.starts_with(u"lg")) {
    ParseLayerGroup(jg, tk);
  } else if (w.starts_with(u"ly")) {
    ParseLayer(jg, tk);
  } else if (w.starts_with(u"lc")) {
    jg.w_Col = ParseNumbered(jg, tk, jg.w_FlgCol, jg.CurCol);
    if (jg.w_Col == 10 && n >= 2) jg.w_SlCol = Int(tk, 1);
  } else if (w.starts_with(u"lt")) {
    jg.w_Ltp = ParseNumbered(jg, tk, jg.w_FlgLtp, jg.CurLtp);
  } else if (w.starts_with(u"lw")) {
    jg.w_Wid = ParseNumbered(jg, tk, jg.w_FlgWid, jg.CurWid);
    jg.WidF = true;
  } else if (w.starts_with(u"cn$")) {
    std::u16string f = CutFont(After(w, 3));
    if (jg.CurFont.empty()) jg.CurFont = f;
    jg.w_Font = std::move(f);
    jg.w_CrvFl = false;
  } else if (w.starts_with(u"cn")) {
    ParseTextSize(jg, tk);
  } else if (w.starts_with(u"cc")) {
    const char16_t c = w.size() > 2 ? w[2] : u'x';
    jg.w_Mbs = c >= u'0' && c <= u'8' ? c - u'0' : 0;
    jg.w_CrvFl = false;
  } else if (w.size() == 2 && w[0] == u'z' && w[1] >= u'1' && w[1] <= u'5') {
    jg.w_Attr |= 1 << (w[1] - u'1');
  } else if (w.starts_with(u"pn")) {
    jg.w_PtCol = ToInt(After(w, 2));
    jg.w_CrvFl = false;
  } else if (w == u"pl") {
    jww::CountUp(jg.w_CrvNo);  // all curves past the largest number share it
    jg.w_CrvFl = true;
    jg.w_DimFl = false;
  } else if (w == u"msg") {
    jg.w_DimFl = true;
    jg.w_CrvFl = false;
  } else if (w == u"#") {
    jg.w_CrvFl = false;
    jg.w_DimFl = false;
  } else if (w.starts_with(u"hp") && n >= 3) {
    ParseIndicatedPoint(jg, tk);
  } else if (w.starts_with(u"hhp")) {
    ParseEntityPointNo(jg, tk);
  } else {
    return false;
  }
  return true;
}

// A text line (or the text part of a dimension): kind, size, position, font
// and the string after the quote.
void FillText(const TJGdata& jg, const Tokens& tk, int kind, TJwwEntText& e) {
  e.no = kind;
  jww::SetTextSize(jg, e);
  e.x1 = Num(tk, 1);
  e.y1 = Num(tk, 2);
  e.x2 = Num(tk, 3);
  e.y2 = Num(tk, 4);
  e.fo = jg.w_Font;
  e.st = tk[5];
}

void StoreTextOrDim(TJGdata& jg, const Tokens& tk, int kind) {
  if (kind == 2 && jg.w_DimFl) {
    TJwwEntDim& d = jww::AppendEntity(jg, kEntDim, jg.EntDimN, jg.EntDim);
    d.lin = jg.EntSunLine;
    d.lin.CrvNo = 0;
    jg.SetEntAttr(d.txt.att);
    FillText(jg, tk, 2, d.txt);
  } else {
    FillText(jg, tk, kind, jww::AppendEntity(jg, kEntText, jg.EntTextN, jg.EntText));
  }
}

struct Pt {
  double x, y;
};

// The file's solids are reduced by a rule of their own, not the builders'
// (jww::ReduceSolid4): points are the same within this, and the cases run in
// the order below.
constexpr double kSameInFile = 1e-12;

bool Same(Pt a, Pt b) {
  return std::fabs(a.x - b.x) <= kSameInFile && std::fabs(a.y - b.y) <= kSameInFile;
}

void StoreSolid2(TJGdata& jg, Pt a, Pt b) {
  TJwwEntSld2& e = jww::AppendEntity(jg, kEntSld2, jg.EntSld2N, jg.EntSld2);
  e.Color = jg.w_SlCol;
  e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y;
}

void StoreSolid3(TJGdata& jg, Pt a, Pt b, Pt c) {
  TJwwEntSld3& e = jww::AppendEntity(jg, kEntSld3, jg.EntSld3N, jg.EntSld3);
  e.Color = jg.w_SlCol;
  e.x1 = a.x, e.y1 = a.y, e.x2 = b.x, e.y2 = b.y, e.x3 = c.x, e.y3 = c.y;
}

// "sl": a solid line with two, three or four points, reduced when
// points coincide.
void StoreSolidLine(TJGdata& jg, const Tokens& tk) {
  const Pt p1{Num(tk, 1), Num(tk, 2)};
  const Pt p2{Num(tk, 3), Num(tk, 4)};
  if (tk.n == 5) {
    StoreSolid2(jg, p1, p2);
    return;
  }
  const Pt p3{Num(tk, 5), Num(tk, 6)};
  if (tk.n == 7) {
    if (Same(p1, p2)) {
      StoreSolid2(jg, p1, p3);
    } else if (Same(p2, p3)) {
      StoreSolid2(jg, p1, p2);
    } else {
      StoreSolid3(jg, p1, p2, p3);
    }
    return;
  }
  const Pt p4{Num(tk, 7), Num(tk, 8)};
  if (Same(p1, p2) && Same(p1, p3)) {
    StoreSolid2(jg, p1, p4);
  } else if (Same(p2, p3) && Same(p2, p4)) {
    StoreSolid2(jg, p1, p2);
  } else if (Same(p1, p2) && Same(p3, p4)) {
    StoreSolid2(jg, p1, p3);
  } else if (Same(p4, p1) || Same(p4, p2) || Same(p4, p3)) {
    StoreSolid3(jg, p1, p2, p3);
  } else if (Same(p3, p1) || Same(p3, p2)) {
    StoreSolid3(jg, p1, p2, p4);
  } else if (Same(p2, p1)) {
    StoreSolid3(jg, p1, p3, p4);
  } else {
    TJwwEntSld4& e = jww::AppendEntity(jg, kEntSld4, jg.EntSld4N, jg.EntSld4);
    e.Color = jg.w_SlCol;
    e.x1 = p1.x, e.y1 = p1.y, e.x2 = p2.x, e.y2 = p2.y;
    e.x3 = p3.x, e.y3 = p3.y, e.x4 = p4.x, e.y4 = p4.y;
  }
}

// "sc", "se", "so", "sg": circular solids; "sc" and "se" end with a code, "so" and
// "sg" with an inner radius.
template <class T>
T& StoreRoundSolid(TJGdata& jg, const Tokens& tk, int kind, int& count, JwwArray<T>& arr) {
  T& e = jww::AppendEntity(jg, kind, count, arr);
  e.Color = jg.w_SlCol;
  e.cx = Num(tk, 1);
  e.cy = Num(tk, 2);
  e.cr = Num(tk, 3);
  e.he = Num(tk, 4);
  e.ka = Num(tk, 5);
  e.sa = Num(tk, 6);
  e.da = Num(tk, 7);
  return e;
}

// Entity lines other than bare coordinates: "ci", the text words, "pt", "BL",
// "sl", "sc", "se", "so" and "sg".
bool StoreEntity(TJGdata& jg, const Tokens& tk) {
  const u16string_view w = tk[0];
  const int n = tk.n;
  if (w == u"ci" && n == 4) {
    TJwwEntCircle& e = jww::AppendEntity(jg, kEntCirc, jg.EntCircN, jg.EntCirc);
    e.cx = Num(tk, 1);
    e.cy = Num(tk, 2);
    e.cr = Num(tk, 3);
  } else if (w == u"ci" && n >= 8) {
    TJwwEntArc& e = jww::AppendEntity(jg, kEntArc, jg.EntArcN, jg.EntArc);
    e.cx = Num(tk, 1);
    e.cy = Num(tk, 2);
    e.cr = Num(tk, 3);
    e.sa = Num(tk, 4);
    e.ea = Num(tk, 5);
    e.he = Num(tk, 6);
    e.ka = Num(tk, 7);
  } else if (const int kind = jww::TextKindOf(w); kind >= 0 && n >= 6) {
    StoreTextOrDim(jg, tk, kind);
  } else if (w == u"pt" && n == 3) {
    TJwwEntPnt& e = jww::AppendEntity(jg, kEntPnt, jg.EntPntN, jg.EntPnt);
    e.att.Col = jg.w_PtCol;
    e.px = Num(tk, 1);
    e.py = Num(tk, 2);
  } else if (w == u"pt" && n >= 6) {
    TJwwEntMark& e = jww::AppendEntity(jg, kEntMark, jg.EntMarkN, jg.EntMark);
    e.att.Col = jg.w_PtCol;
    e.px = Num(tk, 1);
    e.py = Num(tk, 2);
    e.bai = Num(tk, 3);
    e.ang = Num(tk, 4);
    e.cod = Int(tk, 5);
  } else if (w == u"BL" && n >= 4) {
    TJwwEntBlk& e = jww::AppendEntity(jg, kEntBlk, jg.EntBlkN, jg.EntBlk);
    e.px = Num(tk, 1);
    e.py = Num(tk, 2);
    e.nam = tk[3];
  } else if (w == u"sl" && (n == 5 || n == 7 || n >= 9)) {
    StoreSolidLine(jg, tk);
  } else if (w == u"sc" && n >= 9) {
    StoreRoundSolid(jg, tk, kEntSldC, jg.EntSldCN, jg.EntSldC).fl = Int(tk, 8);
  } else if (w == u"se" && n >= 9) {
    StoreRoundSolid(jg, tk, kEntSldE, jg.EntSldEN, jg.EntSldE).fl = Int(tk, 8);
  } else if (w == u"so" && n >= 9) {
    StoreRoundSolid(jg, tk, kEntSldO, jg.EntSldON, jg.EntSldO).ri = Num(tk, 8);
  } else if (w == u"sg" && n >= 9) {
    StoreRoundSolid(jg, tk, kEntSldG, jg.EntSldGN, jg.EntSldG).ri = Num(tk, 8);
  } else {
    return false;
  }
  EndEntity(jg);
  return true;
}

// Four numbers: a line, or in dimension mode the pending dimension
// line. Polyline group and dimension mode stay as they are.
void StoreBareLine(TJGdata& jg, const double (&v)[4]) {
  TJwwEntLine* e = &jg.EntSunLine;
  if (jg.w_DimFl) {
    jg.SetEntAttr(e->att);
    e->CrvNo = 0;
  } else {
    e = &jww::AppendEntity(jg, kEntLine, jg.EntLineN, jg.EntLine);
    e->CrvNo = jg.w_CrvFl ? jg.w_CrvNo : 0;
  }
  e->x1 = v[0];
  e->y1 = v[1];
  e->x2 = v[2];
  e->y2 = v[3];
  jg.w_Attr = 0;
  jg.w_IPNo = 0;
}

void StoreBareLine(TJGdata& jg, const Tokens& tk) {
  const double v[4] = {Num(tk, 0), Num(tk, 1), Num(tk, 2), Num(tk, 3)};
  StoreBareLine(jg, v);
}

// Most lines are bare lines in one form: four plain decimals parted by
// spaces or tabs, nothing before the first or after the last. Such a line is
// read in one pass without cutting it into tokens, from a narrow copy padded
// with zeros so that eight bytes can be read at any place in it; any other
// line takes the general path, which reads this form alike.

static_assert(std::endian::native == std::endian::little,
              "the digit runs below are read as little-endian words");

constexpr std::uint64_t kBytes(unsigned char b) { return b * 0x0101010101010101u; }

// The first up to eight decimal digits at p as an integer, and how many
// there are. A byte is marked when adding 0x46 or taking 0x30 sets its top
// bit; a carry (from a byte of 0xBA or more) or a borrow (from a byte below
// '0') only reaches the bytes after one that is no digit, so the lowest
// mark ends the digits.
[[gnu::always_inline]] inline int DigitRun(const char* p, std::uint64_t& value) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  const std::uint64_t notDigit = ((v + kBytes(0x46)) | (v - kBytes(0x30))) & kBytes(0x80);
  const int n = notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
  if (n == 0) {
    value = 0;
    return 0;
  }
  // The digits moved to the top, the first the most significant, with zeros
  // before them; then pairs, fours and the eight combined.
  std::uint64_t d = (v - kBytes(0x30)) << (8 * (8 - n));
  d = d * 10 + (d >> 8);
  d = ((d & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
       ((d >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >>
      32;
  value = d;
  return n;
}

// Appends the run of digits at p to m and its length to count; nullptr when
// the digits would be more than 19, which 64 bits cannot hold.
[[gnu::always_inline]] inline const char* AppendDigits(const char* p, std::uint64_t& m,
                                                       int& count) {
  static constexpr std::uint64_t kIntPow10[] = {1,      10,      100,      1000,     10000,
                                                100000, 1000000, 10000000, 100000000};
  for (;;) {
    std::uint64_t part = 0;
    const int n = DigitRun(p, part);
    if (count + n > 19) return nullptr;
    m = m * kIntPow10[n] + part;
    count += n;
    p += n;
    if (n < 8) return p;
  }
}

// ScanDecimal on bytes, eight digits at a time: the same integer, the same
// limits and the same one division.
[[gnu::always_inline]] inline const char* ScanBytesDecimal(const char* p, double& v) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
  bool neg = false;
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  std::uint64_t m = 0;
  int digits = 0;
  p = AppendDigits(p, m, digits);
  if (p == nullptr) return nullptr;
  int fraction = 0;
  if (*p == '.') {
    const int whole = digits;
    p = AppendDigits(p + 1, m, digits);
    if (p == nullptr) return nullptr;
    fraction = digits - whole;
  }
  if (digits == 0 || m > kExact) return nullptr;
  // Signed: m is at most 2^53, and the signed conversion is one instruction.
  double d = static_cast<double>(static_cast<std::int64_t>(m));
  if (fraction > 0) d = d / kPow10[fraction];
  v = neg ? -d : d;
  return p;
}

// The line at b, of n bytes, with 16 bytes after it that are no digit,
// sign, point or separator where the line ends and may be read.
bool ReadPlainBareLine(const char* const b, std::size_t n, double (&v)[4]) {
  const char c = n > 0 ? b[0] : ' ';
  if (c != '-' && c != '.' && (c < '0' || c > '9')) return false;
  const char* p = b;
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      if (*p != ' ' && *p != '\t') return false;
      do ++p;
      while (*p == ' ' || *p == '\t');
    }
    p = ScanBytesDecimal(p, v[k]);
    if (p == nullptr) return false;
  }
  return p == b + n;
}

bool ReadPlainBareLine(u16string_view line, double (&v)[4]) {
  constexpr std::size_t kLongest = 128;
  if (line.empty() || line.size() > kLongest) return false;
  // Most other lines begin with a word: no copy for them.
  const char16_t c = line[0];
  if (c != u'-' && c != u'.' && (c < u'0' || c > u'9')) return false;
  // Units beyond ASCII become 0x7F, which no number or separator holds.
  char b[kLongest + 16];
  for (std::size_t i = 0; i < line.size(); ++i) {
    b[i] = static_cast<char>(line[i] < 0x80 ? line[i] : 0x7F);
  }
  std::memset(b + line.size(), 0, 16);
  return ReadPlainBareLine(b, line.size(), v);
}

}  // namespace

bool TJGdata::ParsePlainBareLine(std::string_view bytes) {
  // The break after the line ends its last number as the padding would.
  double v[4];
  if (!ReadPlainBareLine(bytes.data(), bytes.size(), v)) return false;
  StoreBareLine(*this, v);
  return true;
}

void TJGdata::ParseTempLine(std::u16string_view line) {
  double v[4];
  if (ReadPlainBareLine(line, v)) {
    StoreBareLine(*this, v);
    return;
  }
  // One token list for every line: a line must not cost an allocation.
  thread_local Tokens tk;
  Tokenize(line, tk);
  if (tk.n == 1 && tk.t[0].empty()) return;
  // Every word of the table begins with a letter or "#", and a word holding
  // "file=" is always the line's only token. A line of several tokens that
  // begins otherwise (a number: most lines are bare coordinates) can only be
  // a bare line.
  const char16_t first = tk.t[0].empty() ? u' ' : tk.t[0][0];
  if (tk.n > 1 && (first == u'-' || first == u'.' || (first >= u'0' && first <= u'9'))) {
    if (tk.n == 4) StoreBareLine(*this, tk);
    return;
  }
  if (ParseHeader(*this, tk) || ParseState(*this, tk) || StoreEntity(*this, tk)) return;
  if (tk.n == 4) StoreBareLine(*this, tk);
}
