// The script runner: one call a line, TAB-separated fields, on one exchange
// object created as the dialog creates it; and the call table of the
// exchange object's operations, which the writer fuzzer uses too.
#include "cli/ExchangeScript.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Dump.h"
#include "exchange/JwwGaibu.h"
#include "helpers/MyFunc.h"
#include "platform/Codepage.h"
#include "platform/Keyboard.h"
#include "platform/NativePath.h"

namespace {

// Splits each script line at its tabs into a call name and Args, and runs it on one TJGdata that
// lasts the whole run, so a call sees the state the earlier ones left. DriverCalls is searched
// first, then the kCalls table through RunOperation, which picks a form by argument count and kind
// letters. Arguments stay views into the current line until an accessor of Args converts them. A
// wrong count, value or name throws ScriptError, and RunExchangeScript reports it with the line
// number and stops.
struct ScriptError {
  std::string reason;
};

// Text arguments: UTF-8 with the escapes \t \n \r \\ and \uXXXX (one UTF-16
// code unit, so a lone surrogate can be written). decode turns a run of
// plain bytes into text; false when it cannot.
template <class Decode>
bool Unescape(std::string_view f, std::u16string& out, Decode decode) {
  out.clear();
  std::size_t plain = 0;  // start of the run of plain bytes not yet decoded
  bool ok = true;
  // decode stands left of the &&, so it runs for each piece even after one has failed, and a
  // single failure keeps ok false. Two escapes in a row hand it an empty piece.
  auto flush = [&](std::size_t end) { ok = decode(f.substr(plain, end - plain), out) && ok; };
  for (std::size_t i = 0; i < f.size(); ++i) {
    // A backslash at the very end of the field starts no escape and stays in the plain run.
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
    // Leaves i on the escape's last character, since the loop adds one more. For a\tb: at i = 1
    // the "a" is decoded and a tab appended, i becomes 2 and plain 3, and the final flush decodes
    // "b".
    i += len - 1;
    plain = i + 1;
  }
  flush(f.size());
  return ok;
}

std::u16string Unescape(std::string_view f) {
  std::u16string out;
  // This decoder reports success each time, so the outcome of the call needs no check.
  Unescape(f, out, [](std::string_view bytes, std::u16string& o) {
    o += plat::Utf8ToUtf16(bytes);
    return true;
  });
  return out;
}

// A path argument: its plain bytes as the command line's are read, so that
// a byte that is not UTF-8 names itself, not U+FFFD and another file (see
// platform/NativePath.h); false when the system cannot name it exactly.
bool PathOf(std::string_view f, std::u16string& path) {
  // The converted path is not needed, only whether the conversion works. The whole name is tested
  // again after its pieces, because an escape can add a unit, such as a lone surrogate, that no
  // piece contained.
  std::filesystem::path unused;
  return Unescape(f, path,
                  [](std::string_view bytes, std::u16string& o) {
                    std::u16string part;
                    if (!plat::PathFromArgument(bytes, part)) return false;
                    o += part;
                    return true;
                  }) &&
         plat::StreamPath(path, unused);
}

std::string Utf8(const std::u16string& s) { return plat::Utf16ToUtf8(s); }

// Prints enough digits for a finite double to read back unchanged. NaN and the infinities appear
// in the C library's spelling, without the quotes that DumpJson puts round them.
std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The fields behind the call name, counted from 0, while the messages count from 1. The accessors
// use at(), whose out_of_range is not a ScriptError and is not caught by RunExchangeScript, so the
// number of arguments must be checked before one is read. The views point into the script line and
// end with it.
class Args {
 public:
  explicit Args(std::vector<std::string_view> f) : f_(std::move(f)) {}
  std::size_t size() const { return f_.size(); }
  std::string_view Raw(std::size_t k) const { return f_.at(k); }

  int I(std::size_t k) const {
    std::string_view s = f_.at(k);
    // from_chars takes no leading plus sign, so "+5" needs it removed first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The conversion stops at the first character it cannot use, so p has to reach the end: "3.5"
    // and "12 " are refused. Parsing as long long lets 2147483648 be refused here instead of
    // wrapping in the cast.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < -2147483648LL ||
        v > 2147483647LL)
      throw ScriptError{"argument " + std::to_string(k + 1) +
                        " is not an integer: " + std::string(f_.at(k))};
    return static_cast<int>(v);
  }
  double D(std::size_t k) const {
    // Copied because strtod needs a terminated string, and the view may end at a tab in the middle
    // of the line.
    const std::string s(f_.at(k));
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // For an empty text strtod stops at once, which equals its end, so emptiness is tested apart.
    // Whatever else strtod reads whole is accepted, such as 1e3, inf or nan; a value too large
    // arrives as infinity.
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
  std::u16string P(std::size_t k) const {
    std::u16string path;
    if (!PathOf(f_.at(k), path))
      throw ScriptError{"argument " + std::to_string(k + 1) +
                        " names no file this system can open as given: " + std::string(f_.at(k))};
    return path;
  }
  // Narrower than B, which also takes 1 and 0. Read uses it to keep digits out of the forms whose
  // kind letter is b.
  bool IsBoolWord(std::size_t k) const { return f_.at(k) == "true" || f_.at(k) == "false"; }

 private:
  std::vector<std::string_view> f_;
};

// Demands the exact count; called before the arguments are read, because a missing one would leave
// Args as a different exception.
void Need(const Args& a, std::size_t n) {
  if (a.size() != n)
    throw ScriptError{"expects " + std::to_string(n) + " arguments, got " +
                      std::to_string(a.size())};
}

// Finds a plain field by name in one of four maps, sorted by type, and falls through to the
// indexed fields when none has it.
void Set(TJGdata& g, const Args& a) {
  if (a.size() < 2) throw ScriptError{"set expects a field name and a value"};
  const std::string_view name = a.Raw(0);
  // A plain field takes its name and one value. The conversion throws before the assignment, so a
  // bad value leaves the field as it was.
  auto one = [&] { Need(a, 2); };
  auto setI = [&](int& f) { one(), f = a.I(1); };
  auto setD = [&](double& f) { one(), f = a.D(1); };
  auto setB = [&](bool& f) { one(), f = a.B(1); };
  auto setT = [&](std::u16string& f) { one(), f = a.T(1); };

  // The maps hold addresses inside this g, so they are built on each call; a static map would go
  // on pointing into the first object it saw.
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

  // The index is argument 1, behind the field name, and is checked before it subscripts anything,
  // so a bad one ends in a script error and not in a write outside the table.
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
    // The table may be shorter than the range accepted above; growing it to 100 makes each index
    // from 0 to 99 valid.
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
  // The arguments move down by one, so x counts from the function's own first argument, and so do
  // its messages: in "fn ToInt" the text is argument 1.
  for (std::size_t k = 1; k < a.size(); ++k) f.push_back(a.Raw(k));
  const Args x(std::move(f));
  auto need = [&](std::size_t n) { Need(x, n); };

  // In each branch need(n) is evaluated before the output, so a call with the wrong count prints
  // nothing.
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
    // The figures are printed even when ok is 0; they are then the zeros set above, unless the
    // function has changed them.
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
  // Ends the line for whichever branch ran; an unknown name has thrown before this point.
  out << '\n';
}

// The calls of the driver itself, beside the exchange object's operations.
using DriverCall = void (*)(TJGdata& g, const Args& a, std::ostream& out);

// These names win over the exchange object's operations, so one added here would hide an operation
// of the same name. The table can be static, unlike the maps in Set, because its functions receive
// g with each call.
const std::map<std::string_view, DriverCall>& DriverCalls() {
  using A = const Args&;
  using G = TJGdata&;
  using O = std::ostream&;
  static const std::map<std::string_view, DriverCall> calls = {
      {"set", [](G g, A a, O) { Set(g, a); }},
      {"escape",
       [](G, A a, O) {
         Need(a, 1);
         // Stays in force for the following lines, until another escape call or the reset at the
         // end of RunExchangeScript.
         plat::SetEscapeOverride(a.B(0) ? 1 : 0);
       }},
      {"dump", [](G g, A a, O o) { Need(a, 0), o << DumpJson(g) << '\n'; }},
      {"fn", [](G, A a, O o) { Fn(a, o); }},
  };
  return calls;
}

// The value of argument k by its kind letter.
CallArg Read(const Args& a, std::size_t k, char kind) {
  // Only the member that the kind letter selects is filled, with t and p sharing v.t; the others
  // keep their initial values. A call that reads a member other than its letter's would get that
  // initial value and no complaint.
  CallArg v;
  if (kind == 'i') v.i = a.I(k);
  if (kind == 'd') v.d = a.D(k);
  if (kind == 'b') {
    // B would also take 1 and 0; here only the words count, so that integers never match a form of
    // Booleans.
    if (!a.IsBoolWord(k)) {
      throw ScriptError{"argument " + std::to_string(k + 1) +
                        " is not true or false: " + std::string(a.Raw(k))};
    }
    v.b = a.B(k);
  }
  if (kind == 't') v.t = a.T(k);
  if (kind == 'p') v.t = a.P(k);
  return v;
}

// Runs the operation of that name whose form takes as many arguments as
// given; forms with the same count are tried in the table's order, and the
// first form's complaint stands when none fits. False: no such operation.
bool RunOperation(TJGdata& g, std::string_view name, const Args& a, std::ostream& out) {
  // Collected in the table's order, which is also the order of the attempts below.
  std::vector<const ExchangeCall*> forms;
  for (const ExchangeCall& c : ExchangeCalls()) {
    if (c.name == name) forms.push_back(&c);
  }
  if (forms.empty()) return false;
  std::vector<std::size_t> counts;
  for (const ExchangeCall* c : forms) {
    // Each count is listed once, for the message: S_Attr has forms of 1, 5 and 5 arguments, so
    // three arguments give "expects 1 or 5 arguments, got 3".
    if (std::find(counts.begin(), counts.end(), c->kinds.size()) == counts.end()) {
      counts.push_back(c->kinds.size());
    }
  }
  if (std::find(counts.begin(), counts.end(), a.size()) == counts.end()) {
    std::string expected = std::to_string(counts[0]);
    for (std::size_t k = 1; k < counts.size(); ++k) expected += " or " + std::to_string(counts[k]);
    throw ScriptError{"expects " + expected + " arguments, got " + std::to_string(a.size())};
  }
  std::optional<ScriptError> first;
  for (const ExchangeCall* c : forms) {
    if (c->kinds.size() != a.size()) continue;
    try {
      // All the values are converted before the call, so a form that does not fit has not touched
      // g when the next one is tried.
      std::vector<CallArg> values;
      for (std::size_t k = 0; k < a.size(); ++k) values.push_back(Read(a, k, c->kinds[k]));
      c->call(g, values.data(), out);
      return true;
    } catch (const ScriptError& e) {
      // With S_Attr and the five arguments true, x, true, true, true, the integer form fails at
      // argument 1 and the Boolean form at argument 2; the message kept is the integer form's.
      if (!first) first = e;
    }
  }
  // first is set by now: at least one form has this count, and each such form that did not return
  // has thrown.
  throw *first;
}

}  // namespace

int RunExchangeScript(std::istream& in, std::ostream& out, std::ostream& err) {
  // Never replaced between lines; a script that wants a fresh state has to call DataInit itself.
  TJGdata g;
  std::string line;
  long lineNo = 0;
  int status = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // A byte-order mark, as editors may save UTF-8, is no part of the call.
    if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    // getline removes only the line feed, so a script saved with CR LF would otherwise carry the
    // CR into its last argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Empty lines do nothing but have been counted, so the numbers in messages match an editor's.
    if (line.empty()) continue;
    std::vector<std::string_view> fields;
    std::string_view rest(line);
    // Yields at least one field and keeps empty ones: "S_Ten", tab, "1", tab, "2" gives three
    // fields, and a tab at the end gives an empty last argument. That is how a script passes an
    // empty text.
    for (;;) {
      const std::size_t tab = rest.find('\t');
      fields.push_back(rest.substr(0, tab));
      if (tab == std::string_view::npos) break;
      rest.remove_prefix(tab + 1);
    }
    // A copy of the view, not a reference to the element, so it survives the erase and the move
    // that follow.
    const std::string_view name = fields.front();
    fields.erase(fields.begin());
    const Args args(std::move(fields));
    try {
      const auto& driver = DriverCalls();
      if (auto it = driver.find(name); it != driver.end()) {
        it->second(g, args, out);
      } else if (!RunOperation(g, name, args, out)) {
        throw ScriptError{"unknown call " + std::string(name)};
      }
    } catch (const ScriptError& e) {
      err << "line " << lineNo << ": " << std::string(name) << ": " << e.reason << "\n";
      // The first error ends the script: later lines are not run, while output from earlier ones
      // remains.
      status = 2;
      break;
    }
  }
  // The loop also ends normally at the end of the input, so bad() tells a real read failure apart.
  // The line that failed was never counted, hence the + 1.
  if (status == 0 && in.bad()) {
    err << "line " << lineNo + 1 << ": cannot read the script\n";
    status = 2;
  }
  out.flush();
  // Reached after an error too, since the loop is left by break, so one script's escape setting
  // does not leak into the next run in the same process.
  plat::SetEscapeOverride(-1);
  return status;
}

namespace {

// The seven attribute integers in front of an adder's second form.
TJwwEntAttr AttrOf(const CallArg* a) {
  // Handed on by position, so the order of the script's first seven integers is the order of the
  // attributes.
  return TJwwEntAttr{a[0].i, a[1].i, a[2].i, a[3].i, a[4].i, a[5].i, a[6].i};
}

using A = const CallArg*;
using G = TJGdata&;
using O = std::ostream&;

// Rows in the order of the object's declaration.
const ExchangeCall kCalls[] = {
    // lifecycle, bookkeeping, load and save
    {"DataInit", "", [](G g, A, O) { g.DataInit(); }},
    {"SetEntNo", "ii", [](G g, A a, O) { g.SetEntNo(a[0].i, a[1].i); }, true},
    {"GetColorDisp", "i", [](G g, A a, O o) { o << g.GetColorDisp(a[0].i) << '\n'; }},
    {"OpenTempFile", "p", [](G g, A a, O) { g.OpenTempFile(a[0].t); }, true},
    {"SaveTempFile", "p", [](G g, A a, O) { g.SaveTempFile(a[0].t); }, true},
    // output buffer and attribute commands
    {"S_Init", "", [](G g, A, O) { g.S_Init(); }},
    {"SendMem", "t", [](G g, A a, O) { g.SendMem(a[0].t); }},
    {"StopJwwGaibu", "", [](G g, A, O) { g.StopJwwGaibu(); }},
    {"S_Comment", "t", [](G g, A a, O) { g.S_Comment(a[0].t); }},
    {"S_Area", "", [](G g, A, O) { g.S_Area(); }},
    {"S_LGrp", "i", [](G g, A a, O) { g.S_LGrp(a[0].i); }},
    {"S_Lay", "i", [](G g, A a, O) { g.S_Lay(a[0].i); }},
    {"S_Col", "ii", [](G g, A a, O) { g.S_Col(a[0].i, a[1].i); }},
    {"S_Ltp", "ii", [](G g, A a, O) { g.S_Ltp(a[0].i, a[1].i); }},
    {"S_Wid", "i", [](G g, A a, O) { g.S_Wid(a[0].i); }},
    {"S_Mjs", "idddii",
     [](G g, A a, O) { g.S_Mjs(a[0].i, a[1].d, a[2].d, a[3].d, a[4].i, a[5].i); }},
    {"S_Mbs", "i", [](G g, A a, O) { g.S_Mbs(a[0].i); }},
    {"S_Font", "t", [](G g, A a, O) { g.S_Font(a[0].t); }},
    {"S_PCol", "ii", [](G g, A a, O) { g.S_PCol(a[0].i, a[1].i); }},
    {"S_SCol", "i", [](G g, A a, O) { g.S_SCol(a[0].i); }},
    {"S_SColRGB", "iii", [](G g, A a, O) { g.S_SColRGB(a[0].i, a[1].i, a[2].i); }},
    {"S_Attr", "i", [](G g, A a, O) { g.S_Attr(a[0].i); }},
    // Five integers, or else five words true or false.
    {"S_Attr", "iiiii", [](G g, A a, O) { g.S_Attr(a[0].i, a[1].i, a[2].i, a[3].i, a[4].i); }},
    {"S_Attr", "bbbbb", [](G g, A a, O) { g.S_Attr(a[0].b, a[1].b, a[2].b, a[3].b, a[4].b); }},
    // lines and polylines
    {"S_Line", "dddd", [](G g, A a, O) { g.S_Line(a[0].d, a[1].d, a[2].d, a[3].d); }},
    {"S_PLineStart", "", [](G g, A, O) { g.S_PLineStart(); }},
    {"S_PLineEnd", "", [](G g, A, O) { g.S_PLineEnd(); }},
    {"S_PLineSet", "dddd", [](G g, A a, O) { g.S_PLineSet(a[0].d, a[1].d, a[2].d, a[3].d); }},
    {"S_PLine", "", [](G g, A, O) { g.S_PLine(); }},
    {"S_PLineReset", "", [](G g, A, O) { g.S_PLineReset(); }},
    // points, marks, circles, arcs, texts and dimensions
    {"S_Ten", "dd", [](G g, A a, O) { g.S_Ten(a[0].d, a[1].d); }},
    {"S_Mark", "ddddi", [](G g, A a, O) { g.S_Mark(a[0].d, a[1].d, a[2].d, a[3].d, a[4].i); }},
    {"S_Circle", "ddd", [](G g, A a, O) { g.S_Circle(a[0].d, a[1].d, a[2].d); }},
    {"S_Arc", "ddddddd",
     [](G g, A a, O) { g.S_Arc(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d); }},
    {"S_Text", "iddddt",
     [](G g, A a, O) { g.S_Text(a[0].i, a[1].d, a[2].d, a[3].d, a[4].d, a[5].t); }},
    {"S_Dim", "ddddddddt",
     [](G g, A a, O) {
       // The indices must follow the kind letters: eight d and one t mean a[0].d to a[7].d and
       // a[8].t. RunOperation passes exactly as many values as there are letters, so a higher
       // index would read past them.
       g.S_Dim(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].d, a[8].t);
     }},
    // solids
    {"S_Solid2", "dddd", [](G g, A a, O) { g.S_Solid2(a[0].d, a[1].d, a[2].d, a[3].d); }},
    {"S_Solid3", "dddddd",
     [](G g, A a, O) { g.S_Solid3(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d); }},
    {"S_Solid4", "dddddddd",
     [](G g, A a, O) {
       g.S_Solid4(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].d);
     }},
    {"S_SolidC", "dddddddi",
     [](G g, A a, O) {
       // The eighth value is an integer here and in S_SolidD, but a double in S_SolidO and
       // S_SolidG, as the last kind letter says.
       g.S_SolidC(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].i);
     }},
    {"S_SolidD", "dddddddi",
     [](G g, A a, O) {
       g.S_SolidD(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].i);
     }},
    {"S_SolidO", "dddddddd",
     [](G g, A a, O) {
       g.S_SolidO(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].d);
     }},
    {"S_SolidG", "dddddddd",
     [](G g, A a, O) {
       g.S_SolidG(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].d);
     }},
    // store re-emission
    {"S_EntAll", "iiiiiiii",
     [](G g, A a, O) {
       // Eight integers with no names to tell them apart; only their order links the script's line
       // to the parameters.
       g.S_EntAll(a[0].i, a[1].i, a[2].i, a[3].i, a[4].i, a[5].i, a[6].i, a[7].i);
     }},
    {"S_EntAllp", "iiiiiiii",
     [](G g, A a, O) {
       g.S_EntAllp(a[0].i, a[1].i, a[2].i, a[3].i, a[4].i, a[5].i, a[6].i, a[7].i);
     }},
    // store building: attribute setters
    {"A_LGrp", "i", [](G g, A a, O) { g.A_LGrp(a[0].i); }},
    {"A_Lay", "i", [](G g, A a, O) { g.A_Lay(a[0].i); }},
    {"A_Col", "ii", [](G g, A a, O) { g.A_Col(a[0].i, a[1].i); }},
    {"A_Ltp", "ii", [](G g, A a, O) { g.A_Ltp(a[0].i, a[1].i); }},
    {"A_Wid", "i", [](G g, A a, O) { g.A_Wid(a[0].i); }},
    {"A_Mjs", "idddii",
     [](G g, A a, O) { g.A_Mjs(a[0].i, a[1].d, a[2].d, a[3].d, a[4].i, a[5].i); }},
    {"A_Mbs", "i", [](G g, A a, O) { g.A_Mbs(a[0].i); }},
    {"A_Font", "t", [](G g, A a, O) { g.A_Font(a[0].t); }},
    {"A_PCol", "ii", [](G g, A a, O) { g.A_PCol(a[0].i, a[1].i); }},
    {"A_SCol", "i", [](G g, A a, O) { g.A_SCol(a[0].i); }},
    {"A_SColRGB", "iii", [](G g, A a, O) { g.A_SColRGB(a[0].i, a[1].i, a[2].i); }},
    {"A_Attr", "i", [](G g, A a, O) { g.A_Attr(a[0].i); }},
    // store building: adders with the current attributes
    {"A_Line", "dddd", [](G g, A a, O) { g.A_Line(a[0].d, a[1].d, a[2].d, a[3].d); }},
    {"A_Ten", "dd", [](G g, A a, O) { g.A_Ten(a[0].d, a[1].d); }},
    {"A_Mark", "ddddi", [](G g, A a, O) { g.A_Mark(a[0].d, a[1].d, a[2].d, a[3].d, a[4].i); }},
    {"A_Circle", "ddd", [](G g, A a, O) { g.A_Circle(a[0].d, a[1].d, a[2].d); }},
    {"A_Arc", "ddddddd",
     [](G g, A a, O) { g.A_Arc(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d); }},
    {"A_Text", "iddddt",
     [](G g, A a, O) { g.A_Text(a[0].i, a[1].d, a[2].d, a[3].d, a[4].d, a[5].t); }},
    {"A_Dim", "ddddddddt",
     [](G g, A a, O) {
       // Takes the same nine arguments as S_Dim; the longer A_Dim further down has sixteen, so the
       // count alone separates the two.
       g.A_Dim(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].d, a[8].t);
     }},
    {"A_Solid2", "dddd", [](G g, A a, O) { g.A_Solid2(a[0].d, a[1].d, a[2].d, a[3].d); }},
    {"A_Solid3", "dddddd",
     [](G g, A a, O) { g.A_Solid3(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d); }},
    {"A_Solid4", "dddddddd",
     [](G g, A a, O) {
       g.A_Solid4(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].d);
     }},
    {"A_SolidC", "dddddddi",
     [](G g, A a, O) {
       g.A_SolidC(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].i);
     }},
    {"A_SolidD", "dddddddi",
     [](G g, A a, O) {
       g.A_SolidD(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].i);
     }},
    {"A_SolidO", "dddddddd",
     [](G g, A a, O) {
       g.A_SolidO(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].d);
     }},
    {"A_SolidG", "dddddddd",
     [](G g, A a, O) {
       g.A_SolidG(a[0].d, a[1].d, a[2].d, a[3].d, a[4].d, a[5].d, a[6].d, a[7].d);
     }},
    // store building: adders with the seven attribute integers in front
    {"A_Line", "iiiiiiidddd",
     [](G g, A a, O) { g.A_Line(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d); }},
    {"A_Ten", "iiiiiiidd", [](G g, A a, O) { g.A_Ten(AttrOf(a), a[7].d, a[8].d); }},
    {"A_Mark", "iiiiiiiddddi",
     [](G g, A a, O) { g.A_Mark(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d, a[11].i); }},
    {"A_Circle", "iiiiiiiddd",
     [](G g, A a, O) { g.A_Circle(AttrOf(a), a[7].d, a[8].d, a[9].d); }},
    {"A_Arc", "iiiiiiiddddddd",
     [](G g, A a, O) {
       // AttrOf uses a[0] to a[6], so the entity's own values begin at a[7]; seven integers and
       // seven doubles end at a[13].
       g.A_Arc(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d, a[11].d, a[12].d, a[13].d);
     }},
    {"A_Text", "iiiiiiiiddddt",
     [](G g, A a, O) {
       // The eighth i is not an attribute but the text's own first integer, which the short form
       // takes as a[0]. The doubles therefore start at a[8] and the text is a[12].
       g.A_Text(AttrOf(a), a[7].i, a[8].d, a[9].d, a[10].d, a[11].d, a[12].t);
     }},
    {"A_Dim", "iiiiiiiddddddddt",
     [](G g, A a, O) {
       g.A_Dim(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d, a[11].d, a[12].d, a[13].d, a[14].d,
               a[15].t);
     }},
    {"A_Solid2", "iiiiiiidddd",
     [](G g, A a, O) { g.A_Solid2(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d); }},
    {"A_Solid3", "iiiiiiidddddd",
     [](G g, A a, O) {
       g.A_Solid3(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d, a[11].d, a[12].d);
     }},
    {"A_Solid4", "iiiiiiidddddddd",
     [](G g, A a, O) {
       g.A_Solid4(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d, a[11].d, a[12].d, a[13].d,
                  a[14].d);
     }},
    {"A_SolidC", "iiiiiiidddddddi",
     [](G g, A a, O) {
       // Fifteen values with an integer last, at a[14]; the O and G forms have as many but end in
       // a double.
       g.A_SolidC(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d, a[11].d, a[12].d, a[13].d,
                  a[14].i);
     }},
    {"A_SolidD", "iiiiiiidddddddi",
     [](G g, A a, O) {
       g.A_SolidD(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d, a[11].d, a[12].d, a[13].d,
                  a[14].i);
     }},
    {"A_SolidO", "iiiiiiidddddddd",
     [](G g, A a, O) {
       g.A_SolidO(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d, a[11].d, a[12].d, a[13].d,
                  a[14].d);
     }},
    {"A_SolidG", "iiiiiiidddddddd",
     [](G g, A a, O) {
       g.A_SolidG(AttrOf(a), a[7].d, a[8].d, a[9].d, a[10].d, a[11].d, a[12].d, a[13].d,
                  a[14].d);
     }},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole program. Its order matters
// to RunOperation where two forms share a name and a count.
std::span<const ExchangeCall> ExchangeCalls() { return kCalls; }
