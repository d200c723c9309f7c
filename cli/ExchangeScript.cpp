// The script runner: one call a line, TAB-separated fields, on one exchange
// object created as the dialog creates it.
#include "cli/ExchangeScript.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "helpers/MyFunc.h"
#include "platform/Codepage.h"
#include "platform/Keyboard.h"

namespace {

struct ScriptError {
  std::string reason;
};

// Text arguments: UTF-8 with the escapes \t \n \r \\ and \uXXXX (one UTF-16
// code unit, so a lone surrogate can be written).
std::u16string Unescape(std::string_view f) {
  std::u16string out;
  std::size_t plain = 0;  // start of the run of plain bytes not yet decoded
  auto flush = [&](std::size_t end) { out += plat::Utf8ToUtf16(f.substr(plain, end - plain)); };
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '\\' || i + 1 >= f.size()) continue;
    const char e = f[i + 1];
    char16_t c = 0;
    std::size_t len = 2;
    if (e == 't') {
      c = u'\t';
    } else if (e == 'n') {
      c = u'\n';
    } else if (e == 'r') {
      c = u'\r';
    } else if (e == '\\') {
      c = u'\\';
    } else if (e == 'u' && i + 6 <= f.size()) {
      unsigned v = 0;
      const char* b = f.data() + i + 2;
      auto [p, ec] = std::from_chars(b, b + 4, v, 16);
      if (ec != std::errc() || p != b + 4) continue;
      c = static_cast<char16_t>(v);
      len = 6;
    } else {
      continue;  // not an escape: the backslash stands as it is
    }
    flush(i);
    out.push_back(c);
    i += len - 1;
    plain = i + 1;
  }
  flush(f.size());
  return out;
}

std::string Utf8(const std::u16string& s) { return plat::Utf16ToUtf8(s); }

std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

class Args {
 public:
  explicit Args(std::vector<std::string_view> f) : f_(std::move(f)) {}
  std::size_t size() const { return f_.size(); }
  std::string_view Raw(std::size_t k) const { return f_.at(k); }

  int I(std::size_t k) const {
    std::string_view s = f_.at(k);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < -2147483648LL ||
        v > 2147483647LL)
      throw ScriptError{"argument " + std::to_string(k + 1) +
                        " is not an integer: " + std::string(f_.at(k))};
    return static_cast<int>(v);
  }
  double D(std::size_t k) const {
    const std::string s(f_.at(k));
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size())
      throw ScriptError{"argument " + std::to_string(k + 1) + " is not a number: " + s};
    return v;
  }
  bool B(std::size_t k) const {
    const std::string_view s = f_.at(k);
    if (s == "1" || s == "true") return true;
    if (s == "0" || s == "false") return false;
    throw ScriptError{"argument " + std::to_string(k + 1) + " is not a Boolean: " + std::string(s)};
  }
  std::u16string T(std::size_t k) const { return Unescape(f_.at(k)); }
  bool IsBoolWord(std::size_t k) const { return f_.at(k) == "true" || f_.at(k) == "false"; }

 private:
  std::vector<std::string_view> f_;
};

TJwwEntAttr AttrOf(const Args& a) {
  TJwwEntAttr at;
  at.IPNo = a.I(0);
  at.LGrp = a.I(1);
  at.Lay = a.I(2);
  at.Col = a.I(3);
  at.Ltp = a.I(4);
  at.Wid = a.I(5);
  at.Attr = a.I(6);
  return at;
}

// The arguments after the seven attribute integers of an adder's second form.
Args Rest(const Args& a) {
  std::vector<std::string_view> f;
  for (std::size_t k = 7; k < a.size(); ++k) f.push_back(a.Raw(k));
  return Args(std::move(f));
}

void Need(const Args& a, std::size_t n) {
  if (a.size() != n)
    throw ScriptError{"expects " + std::to_string(n) + " arguments, got " +
                      std::to_string(a.size())};
}

void NeedOneOf(const Args& a, std::size_t n1, std::size_t n2) {
  if (a.size() != n1 && a.size() != n2)
    throw ScriptError{"expects " + std::to_string(n1) + " or " + std::to_string(n2) +
                      " arguments, got " + std::to_string(a.size())};
}

using Call = std::function<void(TJGdata&, const Args&, std::ostream&)>;

// Adders exist in two forms: told apart by the seven attribute integers.
template <class F1, class F2>
Call Adder(std::size_t n, F1 first, F2 second) {
  return [n, first, second](TJGdata& g, const Args& a, std::ostream&) {
    NeedOneOf(a, n, n + 7);
    if (a.size() == n) {
      first(g, a);
    } else {
      const Args r = Rest(a);
      second(g, AttrOf(a), r);
    }
  };
}

void Set(TJGdata& g, const Args& a) {
  if (a.size() < 2) throw ScriptError{"set expects a field name and a value"};
  const std::string_view name = a.Raw(0);
  auto one = [&] { Need(a, 2); };
  auto setI = [&](int& f) { one(), f = a.I(1); };
  auto setD = [&](double& f) { one(), f = a.D(1); };
  auto setB = [&](bool& f) { one(), f = a.B(1); };
  auto setT = [&](std::u16string& f) { one(), f = a.T(1); };

  const std::map<std::string_view, int*> ints = {
      {"CurLGrp", &g.CurLGrp}, {"CurLay", &g.CurLay},   {"CurCol", &g.CurCol},
      {"CurLtp", &g.CurLtp},   {"CurWid", &g.CurWid},   {"CurMjs", &g.CurMjs},
      {"CurMjsC", &g.CurMjsC}, {"IPointN", &g.IPointN}, {"w_IPNo", &g.w_IPNo},
      {"w_LGrp", &g.w_LGrp},   {"w_Lay", &g.w_Lay},     {"w_Col", &g.w_Col},
      {"w_Ltp", &g.w_Ltp},     {"w_Wid", &g.w_Wid},     {"w_Mjs", &g.w_Mjs},
      {"w_MjsC", &g.w_MjsC},   {"w_Mbs", &g.w_Mbs},     {"w_Attr", &g.w_Attr},
      {"w_CrvNo", &g.w_CrvNo}, {"w_PtCol", &g.w_PtCol}, {"w_SlCol", &g.w_SlCol},
      {"aCol", &g.aCol},       {"aSCol", &g.aSCol}};
  const std::map<std::string_view, double*> doubles = {
      {"Jikukaku", &g.Jikukaku}, {"ZumenXsize", &g.ZumenXsize}, {"ZumenYsize", &g.ZumenYsize},
      {"AreaX1", &g.AreaX1},     {"AreaY1", &g.AreaY1},         {"AreaX2", &g.AreaX2},
      {"AreaY2", &g.AreaY2},     {"CurMjsW", &g.CurMjsW},       {"CurMjsH", &g.CurMjsH},
      {"CurMjsD", &g.CurMjsD},   {"w_MjsW", &g.w_MjsW},         {"w_MjsH", &g.w_MjsH},
      {"w_MjsD", &g.w_MjsD}};
  const std::map<std::string_view, bool*> bools = {
      {"MojiCode", &g.MojiCode},   {"Zusun", &g.Zusun},         {"WidF", &g.WidF},
      {"w_FlgLGrp", &g.w_FlgLGrp}, {"w_FlgLay", &g.w_FlgLay},   {"w_FlgCol", &g.w_FlgCol},
      {"w_FlgLtp", &g.w_FlgLtp},   {"w_FlgWid", &g.w_FlgWid},   {"w_FlgMjs", &g.w_FlgMjs},
      {"w_FlgMbs", &g.w_FlgMbs},   {"w_FlgFont", &g.w_FlgFont}, {"w_FlgPCol", &g.w_FlgPCol},
      {"w_FlgSCol", &g.w_FlgSCol}, {"w_CrvFl", &g.w_CrvFl},     {"w_DimFl", &g.w_DimFl}};
  const std::map<std::string_view, std::u16string*> texts = {
      {"ZumenFile", &g.ZumenFile}, {"CurFont", &g.CurFont}, {"w_Font", &g.w_Font}};

  if (auto it = ints.find(name); it != ints.end()) return setI(*it->second);
  if (auto it = doubles.find(name); it != doubles.end()) return setD(*it->second);
  if (auto it = bools.find(name); it != bools.end()) return setB(*it->second);
  if (auto it = texts.find(name); it != texts.end()) return setT(*it->second);

  auto index = [&](int lo, int hi) {
    const int k = a.I(1);
    if (k < lo || k > hi)
      throw ScriptError{"index " + std::to_string(k) + " outside " + std::to_string(lo) + ".." +
                        std::to_string(hi)};
    return k;
  };
  if (name == "Mojisyu") {
    Need(a, 6);
    TJwwMojisyu& m = g.Mojisyu[index(1, 10)];
    m.w = a.D(2), m.h = a.D(3), m.d = a.D(4), m.c = a.I(5);
  } else if (name == "IPoints") {
    Need(a, 6);
    const int k = index(0, 99);
    if (static_cast<std::size_t>(k) >= g.IPoints.size()) g.IPoints.resize(100);
    TJwwIndPoint& p = g.IPoints[k];
    p.flg = a.B(2), p.x = a.D(3), p.y = a.D(4), p.sta = a.I(5);
  } else if (name == "LGrpScale") {
    Need(a, 3);
    g.LGrpScale[index(0, 15)] = a.D(2);
  } else if (name == "RGB") {
    Need(a, 3);
    g.RGB[index(1, 356)] = a.I(2);
  } else {
    throw ScriptError{"set: unknown field " + std::string(name)};
  }
}

void Fn(const Args& a, std::ostream& out) {
  if (a.size() < 1) throw ScriptError{"fn expects a function name"};
  const std::string_view name = a.Raw(0);
  std::vector<std::string_view> f;
  for (std::size_t k = 1; k < a.size(); ++k) f.push_back(a.Raw(k));
  const Args x(std::move(f));
  auto need = [&](std::size_t n) { Need(x, n); };

  if (name == "ToInt") {
    need(1), out << ToInt(x.T(0));
  } else if (name == "IntToText") {
    need(1), out << Utf8(IntToText(x.I(0)));
  } else if (name == "ToFloat") {
    need(1), out << Num(ToFloat(x.T(0)));
  } else if (name == "FloatToText") {
    need(1), out << Utf8(FloatToText(x.D(0)));
  } else if (name == "FormatFixed") {
    need(2), out << Utf8(FormatFixed(x.D(0), x.I(1)));
  } else if (name == "TextLength") {
    need(1), out << TextLength(x.T(0));
  } else if (name == "PosZero") {
    need(2), out << PosZero(x.T(0), x.T(1));
  } else if (name == "SubText") {
    need(2), out << Utf8(SubText(x.T(0), x.I(1)));
  } else if (name == "SubTextN") {
    need(3), out << Utf8(SubTextN(x.T(0), x.I(1), x.I(2)));
  } else if (name == "StripSpaces") {
    need(1), out << Utf8(StripSpaces(x.T(0)));
  } else if (name == "MakeRGB") {
    need(3), out << MakeRGB(x.I(0), x.I(1), x.I(2));
  } else if (name == "RotateX") {
    need(5), out << Num(RotateX(x.D(0), x.D(1), x.D(2), x.D(3), x.D(4)));
  } else if (name == "RotateY") {
    need(5), out << Num(RotateY(x.D(0), x.D(1), x.D(2), x.D(3), x.D(4)));
  } else if (name == "RotatePoint") {
    need(5);
    double rx = 0, ry = 0;
    RotatePoint(x.D(0), x.D(1), x.D(2), x.D(3), x.D(4), rx, ry);
    out << Num(rx) << ' ' << Num(ry);
  } else if (name == "AngleOf") {
    need(2), out << Num(AngleOf(x.D(0), x.D(1)));
  } else if (name == "AngleOfDeg") {
    need(2), out << Num(AngleOfDeg(x.D(0), x.D(1)));
  } else if (name == "Distance") {
    need(4), out << Num(Distance(x.D(0), x.D(1), x.D(2), x.D(3)));
  } else if (name == "IsNear") {
    need(2), out << (IsNear(x.D(0), x.D(1)) ? 1 : 0);
  } else if (name == "PointLineDistance") {
    need(6), out << Num(PointLineDistance(x.D(0), x.D(1), x.D(2), x.D(3), x.D(4), x.D(5)));
  } else if (name == "CircleFrom3Points") {
    need(6);
    double cx = 0, cy = 0, r = 0, sa = 0, ea = 0;
    bool ccw = false;
    const bool ok =
        CircleFrom3Points(x.D(0), x.D(1), x.D(2), x.D(3), x.D(4), x.D(5), cx, cy, r, sa, ea, ccw);
    out << (ok ? 1 : 0) << ' ' << Num(cx) << ' ' << Num(cy) << ' ' << Num(r) << ' ' << Num(sa)
        << ' ' << Num(ea) << ' ' << (ccw ? 1 : 0);
  } else if (name == "EllipseArcLength") {
    need(7);
    out << Num(EllipseArcLength(x.D(0), x.D(1), x.D(2), x.D(3), x.D(4), x.D(5), x.D(6)));
  } else if (name == "EllipseArcPointAt") {
    need(11);
    double rx = 0, ry = 0;
    EllipseArcPointAt(x.D(0), x.D(1), x.D(2), x.D(3), x.D(4), x.D(5), x.D(6), x.D(7), x.D(8),
                      x.D(9), x.D(10), rx, ry);
    out << Num(rx) << ' ' << Num(ry);
  } else {
    throw ScriptError{"fn: unknown function " + std::string(name)};
  }
  out << '\n';
}

const std::map<std::string, Call, std::less<>>& Calls() {
  using A = const Args&;
  using G = TJGdata&;
  using O = std::ostream&;
  static const std::map<std::string, Call, std::less<>> calls = {
      // lifecycle, load and save
      {"DataInit", [](G g, A a, O) { Need(a, 0), g.DataInit(); }},
      {"OpenTempFile", [](G g, A a, O) { Need(a, 1), g.OpenTempFile(a.T(0)); }},
      {"SaveTempFile", [](G g, A a, O) { Need(a, 1), g.SaveTempFile(a.T(0)); }},
      {"SetEntNo", [](G g, A a, O) { Need(a, 2), g.SetEntNo(a.I(0), a.I(1)); }},
      {"GetColorDisp", [](G g, A a, O o) { Need(a, 1), o << g.GetColorDisp(a.I(0)) << '\n'; }},
      // output buffer and attribute commands
      {"S_Init", [](G g, A a, O) { Need(a, 0), g.S_Init(); }},
      {"SendMem", [](G g, A a, O) { Need(a, 1), g.SendMem(a.T(0)); }},
      {"StopJwwGaibu", [](G g, A a, O) { Need(a, 0), g.StopJwwGaibu(); }},
      {"S_Comment", [](G g, A a, O) { Need(a, 1), g.S_Comment(a.T(0)); }},
      {"S_Area", [](G g, A a, O) { Need(a, 0), g.S_Area(); }},
      {"S_LGrp", [](G g, A a, O) { Need(a, 1), g.S_LGrp(a.I(0)); }},
      {"S_Lay", [](G g, A a, O) { Need(a, 1), g.S_Lay(a.I(0)); }},
      {"S_Col", [](G g, A a, O) { Need(a, 2), g.S_Col(a.I(0), a.I(1)); }},
      {"S_Ltp", [](G g, A a, O) { Need(a, 2), g.S_Ltp(a.I(0), a.I(1)); }},
      {"S_Wid", [](G g, A a, O) { Need(a, 1), g.S_Wid(a.I(0)); }},
      {"S_Mjs",
       [](G g, A a, O) {
         Need(a, 6), g.S_Mjs(a.I(0), a.D(1), a.D(2), a.D(3), a.I(4), a.I(5));
       }},
      {"S_Mbs", [](G g, A a, O) { Need(a, 1), g.S_Mbs(a.I(0)); }},
      {"S_Font", [](G g, A a, O) { Need(a, 1), g.S_Font(a.T(0)); }},
      {"S_PCol", [](G g, A a, O) { Need(a, 2), g.S_PCol(a.I(0), a.I(1)); }},
      {"S_SCol", [](G g, A a, O) { Need(a, 1), g.S_SCol(a.I(0)); }},
      {"S_SColRGB", [](G g, A a, O) { Need(a, 3), g.S_SColRGB(a.I(0), a.I(1), a.I(2)); }},
      {"S_Attr",
       [](G g, A a, O) {
         NeedOneOf(a, 1, 5);
         if (a.size() == 1) {
           g.S_Attr(a.I(0));
         } else if (a.IsBoolWord(0) && a.IsBoolWord(1) && a.IsBoolWord(2) && a.IsBoolWord(3) &&
                    a.IsBoolWord(4)) {
           g.S_Attr(a.B(0), a.B(1), a.B(2), a.B(3), a.B(4));
         } else {
           g.S_Attr(a.I(0), a.I(1), a.I(2), a.I(3), a.I(4));
         }
       }},
      // lines and polylines
      {"S_Line", [](G g, A a, O) { Need(a, 4), g.S_Line(a.D(0), a.D(1), a.D(2), a.D(3)); }},
      {"S_PLineStart", [](G g, A a, O) { Need(a, 0), g.S_PLineStart(); }},
      {"S_PLineEnd", [](G g, A a, O) { Need(a, 0), g.S_PLineEnd(); }},
      {"S_PLineSet",
       [](G g, A a, O) { Need(a, 4), g.S_PLineSet(a.D(0), a.D(1), a.D(2), a.D(3)); }},
      {"S_PLine", [](G g, A a, O) { Need(a, 0), g.S_PLine(); }},
      {"S_PLineReset", [](G g, A a, O) { Need(a, 0), g.S_PLineReset(); }},
      // points, marks, circles, arcs, texts, dimensions
      {"S_Ten", [](G g, A a, O) { Need(a, 2), g.S_Ten(a.D(0), a.D(1)); }},
      {"S_Mark",
       [](G g, A a, O) { Need(a, 5), g.S_Mark(a.D(0), a.D(1), a.D(2), a.D(3), a.I(4)); }},
      {"S_Circle", [](G g, A a, O) { Need(a, 3), g.S_Circle(a.D(0), a.D(1), a.D(2)); }},
      {"S_Arc",
       [](G g, A a, O) {
         Need(a, 7), g.S_Arc(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6));
       }},
      {"S_Text",
       [](G g, A a, O) {
         Need(a, 6), g.S_Text(a.I(0), a.D(1), a.D(2), a.D(3), a.D(4), a.T(5));
       }},
      {"S_Dim",
       [](G g, A a, O) {
         Need(a, 9);
         g.S_Dim(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6), a.D(7), a.T(8));
       }},
      // solids
      {"S_Solid2", [](G g, A a, O) { Need(a, 4), g.S_Solid2(a.D(0), a.D(1), a.D(2), a.D(3)); }},
      {"S_Solid3",
       [](G g, A a, O) {
         Need(a, 6), g.S_Solid3(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5));
       }},
      {"S_Solid4",
       [](G g, A a, O) {
         Need(a, 8);
         g.S_Solid4(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6), a.D(7));
       }},
      {"S_SolidC",
       [](G g, A a, O) {
         Need(a, 8);
         g.S_SolidC(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6), a.I(7));
       }},
      {"S_SolidD",
       [](G g, A a, O) {
         Need(a, 8);
         g.S_SolidD(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6), a.I(7));
       }},
      {"S_SolidO",
       [](G g, A a, O) {
         Need(a, 8);
         g.S_SolidO(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6), a.D(7));
       }},
      {"S_SolidG",
       [](G g, A a, O) {
         Need(a, 8);
         g.S_SolidG(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6), a.D(7));
       }},
      // store re-emission
      {"S_EntAll",
       [](G g, A a, O) {
         Need(a, 8);
         g.S_EntAll(a.I(0), a.I(1), a.I(2), a.I(3), a.I(4), a.I(5), a.I(6), a.I(7));
       }},
      {"S_EntAllp",
       [](G g, A a, O) {
         Need(a, 8);
         g.S_EntAllp(a.I(0), a.I(1), a.I(2), a.I(3), a.I(4), a.I(5), a.I(6), a.I(7));
       }},
      // store building: attribute setters
      {"A_LGrp", [](G g, A a, O) { Need(a, 1), g.A_LGrp(a.I(0)); }},
      {"A_Lay", [](G g, A a, O) { Need(a, 1), g.A_Lay(a.I(0)); }},
      {"A_Col", [](G g, A a, O) { Need(a, 2), g.A_Col(a.I(0), a.I(1)); }},
      {"A_Ltp", [](G g, A a, O) { Need(a, 2), g.A_Ltp(a.I(0), a.I(1)); }},
      {"A_Wid", [](G g, A a, O) { Need(a, 1), g.A_Wid(a.I(0)); }},
      {"A_Mjs",
       [](G g, A a, O) {
         Need(a, 6), g.A_Mjs(a.I(0), a.D(1), a.D(2), a.D(3), a.I(4), a.I(5));
       }},
      {"A_Mbs", [](G g, A a, O) { Need(a, 1), g.A_Mbs(a.I(0)); }},
      {"A_Font", [](G g, A a, O) { Need(a, 1), g.A_Font(a.T(0)); }},
      {"A_PCol", [](G g, A a, O) { Need(a, 2), g.A_PCol(a.I(0), a.I(1)); }},
      {"A_SCol", [](G g, A a, O) { Need(a, 1), g.A_SCol(a.I(0)); }},
      {"A_SColRGB", [](G g, A a, O) { Need(a, 3), g.A_SColRGB(a.I(0), a.I(1), a.I(2)); }},
      {"A_Attr", [](G g, A a, O) { Need(a, 1), g.A_Attr(a.I(0)); }},
      // store building: adders, first form or with seven attribute integers in front
      {"A_Line", Adder(
                     4, [](G g, A a) { g.A_Line(a.D(0), a.D(1), a.D(2), a.D(3)); },
                     [](G g, const TJwwEntAttr& at, A a) {
                       g.A_Line(at, a.D(0), a.D(1), a.D(2), a.D(3));
                     })},
      {"A_Ten", Adder(
                    2, [](G g, A a) { g.A_Ten(a.D(0), a.D(1)); },
                    [](G g, const TJwwEntAttr& at, A a) { g.A_Ten(at, a.D(0), a.D(1)); })},
      {"A_Mark", Adder(
                     5, [](G g, A a) { g.A_Mark(a.D(0), a.D(1), a.D(2), a.D(3), a.I(4)); },
                     [](G g, const TJwwEntAttr& at, A a) {
                       g.A_Mark(at, a.D(0), a.D(1), a.D(2), a.D(3), a.I(4));
                     })},
      {"A_Circle", Adder(
                       3, [](G g, A a) { g.A_Circle(a.D(0), a.D(1), a.D(2)); },
                       [](G g, const TJwwEntAttr& at, A a) {
                         g.A_Circle(at, a.D(0), a.D(1), a.D(2));
                       })},
      {"A_Arc", Adder(
                    7,
                    [](G g, A a) {
                      g.A_Arc(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6));
                    },
                    [](G g, const TJwwEntAttr& at, A a) {
                      g.A_Arc(at, a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6));
                    })},
      {"A_Text", Adder(
                     6,
                     [](G g, A a) { g.A_Text(a.I(0), a.D(1), a.D(2), a.D(3), a.D(4), a.T(5)); },
                     [](G g, const TJwwEntAttr& at, A a) {
                       g.A_Text(at, a.I(0), a.D(1), a.D(2), a.D(3), a.D(4), a.T(5));
                     })},
      {"A_Dim", Adder(
                    9,
                    [](G g, A a) {
                      g.A_Dim(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6), a.D(7),
                              a.T(8));
                    },
                    [](G g, const TJwwEntAttr& at, A a) {
                      g.A_Dim(at, a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6), a.D(7),
                              a.T(8));
                    })},
      {"A_Solid2", Adder(
                       4, [](G g, A a) { g.A_Solid2(a.D(0), a.D(1), a.D(2), a.D(3)); },
                       [](G g, const TJwwEntAttr& at, A a) {
                         g.A_Solid2(at, a.D(0), a.D(1), a.D(2), a.D(3));
                       })},
      {"A_Solid3", Adder(
                       6,
                       [](G g, A a) {
                         g.A_Solid3(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5));
                       },
                       [](G g, const TJwwEntAttr& at, A a) {
                         g.A_Solid3(at, a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5));
                       })},
      {"A_Solid4", Adder(
                       8,
                       [](G g, A a) {
                         g.A_Solid4(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.D(7));
                       },
                       [](G g, const TJwwEntAttr& at, A a) {
                         g.A_Solid4(at, a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.D(7));
                       })},
      {"A_SolidC", Adder(
                       8,
                       [](G g, A a) {
                         g.A_SolidC(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.I(7));
                       },
                       [](G g, const TJwwEntAttr& at, A a) {
                         g.A_SolidC(at, a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.I(7));
                       })},
      {"A_SolidD", Adder(
                       8,
                       [](G g, A a) {
                         g.A_SolidD(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.I(7));
                       },
                       [](G g, const TJwwEntAttr& at, A a) {
                         g.A_SolidD(at, a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.I(7));
                       })},
      {"A_SolidO", Adder(
                       8,
                       [](G g, A a) {
                         g.A_SolidO(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.D(7));
                       },
                       [](G g, const TJwwEntAttr& at, A a) {
                         g.A_SolidO(at, a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.D(7));
                       })},
      {"A_SolidG", Adder(
                       8,
                       [](G g, A a) {
                         g.A_SolidG(a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.D(7));
                       },
                       [](G g, const TJwwEntAttr& at, A a) {
                         g.A_SolidG(at, a.D(0), a.D(1), a.D(2), a.D(3), a.D(4), a.D(5), a.D(6),
                                    a.D(7));
                       })},
      // driver calls
      {"set", [](G g, A a, O) { Set(g, a); }},
      {"escape",
       [](G, A a, O) {
         Need(a, 1);
         plat::SetEscapeOverride(a.B(0) ? 1 : 0);
       }},
      {"dump", [](G g, A a, O o) { Need(a, 0), o << DumpJson(g) << '\n'; }},
      {"fn", [](G, A a, O o) { Fn(a, o); }},
  };
  return calls;
}

}  // namespace

int RunExchangeScript(std::istream& in, std::ostream& out, std::ostream& err) {
  TJGdata g;
  std::string line;
  long lineNo = 0;
  int status = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string_view> fields;
    std::string_view rest(line);
    for (;;) {
      const std::size_t tab = rest.find('\t');
      fields.push_back(rest.substr(0, tab));
      if (tab == std::string_view::npos) break;
      rest.remove_prefix(tab + 1);
    }
    const std::string_view name = fields.front();
    fields.erase(fields.begin());
    const auto& calls = Calls();
    auto it = calls.find(name);
    try {
      if (it == calls.end()) throw ScriptError{"unknown call " + std::string(name)};
      it->second(g, Args(std::move(fields)), out);
    } catch (const ScriptError& e) {
      err << "line " << lineNo << ": " << std::string(name) << ": " << e.reason << "\n";
      status = 2;
      break;
    }
  }
  out.flush();
  plat::SetEscapeOverride(-1);
  return status;
}
