// Bytes as a sequence of calls on one exchange object: command writers,
// store builders (both forms), the Escape key and the object's lifecycle.
// Then the whole store is sent back with S_EntAllp and the answer saved; the
// saved file holds exactly one line per buffered line (no call may write two
// lines), and read back as an exchange file it loads into a sound store.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/Keyboard.h"
#include "platform/TextFile.h"

namespace {

// Takes values from the input; past its end every value is 0.
class Input {
 public:
  Input(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
  bool Done() const { return i_ >= n_; }
  std::uint8_t Byte() { return i_ < n_ ? p_[i_++] : 0; }

  int Int() {
    static constexpr int kSpecial[] = {0,   -1,   1,    2,     9,     10,     15,        16,
                                       18,  19,   30,   100,   101,   255,    256,       356,
                                       999, 1000, 1001, 30000, 30001, -30001, INT32_MIN, INT32_MAX};
    const std::uint8_t b = Byte();
    if (b < 128) return static_cast<int>(b) - 8;
    if (b < 240) return kSpecial[b % std::size(kSpecial)];
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | Byte();
    return static_cast<int>(v);
  }

  double Double() {
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    static constexpr double kSpecial[] = {
        0.0,    -0.0,    0.5,     1.0,    -1.0,   1e-10,
        -1e-10, 1.1e-10, 9e-11,   1e-300, 5e-324, 90.0,
        180.0,  270.0,   360.0,   -360.0, 1e15,   123456.789,
        1e300,  -1e300,  1.7e308, kInf,   -kInf,  std::numeric_limits<double>::quiet_NaN()};
    const std::uint8_t b = Byte();
    if (b < 128) return (static_cast<int>(b) - 32) / 4.0;
    if (b < 240) return kSpecial[b % std::size(kSpecial)];
    std::uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v = v << 8 | Byte();
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }

  bool Bool() { return Byte() & 1; }

  // Up to 63 units: ASCII one byte each (line breaks, quotes and spaces
  // included), any other unit from two bytes, lone surrogates included.
  std::u16string Text() {
    const int n = Byte() % 64;
    std::u16string s;
    for (int k = 0; k < n && !Done(); ++k) {
      const std::uint8_t b = Byte();
      if (b < 0x80) {
        s.push_back(static_cast<char16_t>(b));
      } else {
        s.push_back(static_cast<char16_t>((b & 0x7F) << 9 | Byte() << 1 | (b & 1)));
      }
    }
    return s;
  }

  TJwwEntAttr Attr() { return {Int(), Int(), Int(), Int(), Int(), Int(), Int()}; }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
  std::size_t i_ = 0;
};

// Runs one call; returns false for DataFree, after which the store's
// lengths no longer follow its counts.
bool Call(TJGdata& g, Input& in) {
  Input& a = in;
  switch (in.Byte() % 86) {
    // lifecycle and buffer
    case 0:
      g.DataInit();
      break;
    case 1:
      g.DataFree();
      return false;
    case 2:
      g.S_Init();
      break;
    case 3:
      g.SendMem(a.Text());
      break;
    case 4:
      g.StopJwwGaibu();
      break;
    case 5:
      g.S_Comment(a.Text());
      break;
    case 6:
      g.S_Area();
      break;
    case 7:
      g.MojiCode = a.Bool();
      break;
    case 8:
      g.Zusun = a.Bool();
      break;
    case 9:
      g.WidF = a.Bool();
      break;
    case 10:
      plat::SetEscapeOverride(a.Bool() ? 1 : 0);
      break;
    // attribute commands
    case 11:
      g.S_LGrp(a.Int());
      break;
    case 12:
      g.S_Lay(a.Int());
      break;
    case 13: {
      int c = a.Int();
      g.S_Col(c, a.Int());
    } break;
    case 14: {
      int c = a.Int();
      g.S_Ltp(c, a.Int());
    } break;
    case 15:
      g.S_Wid(a.Int());
      break;
    case 16: {
      const int n = a.Int();
      const double w = a.Double(), h = a.Double(), d = a.Double();
      const int c = a.Int();
      g.S_Mjs(n, w, h, d, c, a.Int());
    } break;
    case 17:
      g.S_Mbs(a.Int());
      break;
    case 18:
      g.S_Font(a.Text());
      break;
    case 19: {
      int c = a.Int();
      g.S_PCol(c, a.Int());
    } break;
    case 20:
      g.S_SCol(a.Int());
      break;
    case 21: {
      int r = a.Int(), gr = a.Int();
      g.S_SColRGB(r, gr, a.Int());
    } break;
    case 22:
      g.S_Attr(a.Int());
      break;
    case 23: {
      const bool b1 = a.Bool(), b2 = a.Bool(), b3 = a.Bool(), b4 = a.Bool();
      g.S_Attr(b1, b2, b3, b4, a.Bool());
    } break;
    case 24: {
      const int i1 = a.Int(), i2 = a.Int(), i3 = a.Int(), i4 = a.Int();
      g.S_Attr(i1, i2, i3, i4, a.Int());
    } break;
    // lines and polylines
    case 25: {
      double v[4];
      for (double& x : v) x = a.Double();
      g.S_Line(v[0], v[1], v[2], v[3]);
    } break;
    case 26:
      g.S_PLineStart();
      break;
    case 27:
      g.S_PLineEnd();
      break;
    case 28: {
      double v[4];
      for (double& x : v) x = a.Double();
      g.S_PLineSet(v[0], v[1], v[2], v[3]);
    } break;
    case 29:
      g.S_PLine();
      break;
    case 30:
      g.S_PLineReset();
      break;
    // points, marks, circles, arcs, texts, dimensions
    case 31: {
      double x = a.Double();
      g.S_Ten(x, a.Double());
    } break;
    case 32: {
      double v[4];
      for (double& x : v) x = a.Double();
      g.S_Mark(v[0], v[1], v[2], v[3], a.Int());
    } break;
    case 33: {
      double v[3];
      for (double& x : v) x = a.Double();
      g.S_Circle(v[0], v[1], v[2]);
    } break;
    case 34: {
      double v[7];
      for (double& x : v) x = a.Double();
      g.S_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    } break;
    case 35: {
      const int no = a.Int();
      double v[4];
      for (double& x : v) x = a.Double();
      g.S_Text(no, v[0], v[1], v[2], v[3], a.Text());
    } break;
    case 36: {
      double v[8];
      for (double& x : v) x = a.Double();
      g.S_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], a.Text());
    } break;
    // solids
    case 37: {
      double v[4];
      for (double& x : v) x = a.Double();
      g.S_Solid2(v[0], v[1], v[2], v[3]);
    } break;
    case 38: {
      double v[6];
      for (double& x : v) x = a.Double();
      g.S_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]);
    } break;
    case 39: {
      double v[8];
      for (double& x : v) x = a.Double();
      g.S_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } break;
    case 40: {
      double v[7];
      for (double& x : v) x = a.Double();
      g.S_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], a.Int());
    } break;
    case 41: {
      double v[7];
      for (double& x : v) x = a.Double();
      g.S_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], a.Int());
    } break;
    case 42: {
      double v[8];
      for (double& x : v) x = a.Double();
      g.S_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } break;
    case 43: {
      double v[8];
      for (double& x : v) x = a.Double();
      g.S_SolidG(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } break;
    case 44: {
      int o[8];
      for (int& x : o) x = a.Int();
      g.S_EntAll(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
    } break;
    // store builders: attribute setters
    case 45:
      g.A_LGrp(a.Int());
      break;
    case 46:
      g.A_Lay(a.Int());
      break;
    case 47: {
      int c = a.Int();
      g.A_Col(c, a.Int());
    } break;
    case 48: {
      int c = a.Int();
      g.A_Ltp(c, a.Int());
    } break;
    case 49:
      g.A_Wid(a.Int());
      break;
    case 50: {
      const int n = a.Int();
      const double w = a.Double(), h = a.Double(), d = a.Double();
      const int c = a.Int();
      g.A_Mjs(n, w, h, d, c, a.Int());
    } break;
    case 51:
      g.A_Mbs(a.Int());
      break;
    case 52:
      g.A_Font(a.Text());
      break;
    case 53: {
      int c = a.Int();
      g.A_PCol(c, a.Int());
    } break;
    case 54:
      g.A_SCol(a.Int());
      break;
    case 55: {
      int r = a.Int(), gr = a.Int();
      g.A_SColRGB(r, gr, a.Int());
    } break;
    case 56:
      g.A_Attr(a.Int());
      break;
    // store builders: adders with the current attributes
    case 57: {
      double v[4];
      for (double& x : v) x = a.Double();
      g.A_Line(v[0], v[1], v[2], v[3]);
    } break;
    case 58: {
      double x = a.Double();
      g.A_Ten(x, a.Double());
    } break;
    case 59: {
      double v[4];
      for (double& x : v) x = a.Double();
      g.A_Mark(v[0], v[1], v[2], v[3], a.Int());
    } break;
    case 60: {
      double v[3];
      for (double& x : v) x = a.Double();
      g.A_Circle(v[0], v[1], v[2]);
    } break;
    case 61: {
      double v[7];
      for (double& x : v) x = a.Double();
      g.A_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    } break;
    case 62: {
      const int no = a.Int();
      double v[4];
      for (double& x : v) x = a.Double();
      g.A_Text(no, v[0], v[1], v[2], v[3], a.Text());
    } break;
    case 63: {
      double v[8];
      for (double& x : v) x = a.Double();
      g.A_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], a.Text());
    } break;
    case 64: {
      double v[4];
      for (double& x : v) x = a.Double();
      g.A_Solid2(v[0], v[1], v[2], v[3]);
    } break;
    case 65: {
      double v[6];
      for (double& x : v) x = a.Double();
      g.A_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]);
    } break;
    case 66: {
      double v[8];
      for (double& x : v) x = a.Double();
      g.A_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } break;
    case 67: {
      double v[7];
      for (double& x : v) x = a.Double();
      g.A_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], a.Int());
    } break;
    case 68: {
      double v[7];
      for (double& x : v) x = a.Double();
      g.A_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], a.Int());
    } break;
    case 69: {
      double v[8];
      for (double& x : v) x = a.Double();
      g.A_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } break;
    case 70: {
      double v[8];
      for (double& x : v) x = a.Double();
      g.A_SolidG(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } break;
    // store builders: adders with explicit attributes
    case 71: {
      const TJwwEntAttr t = a.Attr();
      double v[4];
      for (double& x : v) x = a.Double();
      g.A_Line(t, v[0], v[1], v[2], v[3]);
    } break;
    case 72: {
      const TJwwEntAttr t = a.Attr();
      double x = a.Double();
      g.A_Ten(t, x, a.Double());
    } break;
    case 73: {
      const TJwwEntAttr t = a.Attr();
      double v[4];
      for (double& x : v) x = a.Double();
      g.A_Mark(t, v[0], v[1], v[2], v[3], a.Int());
    } break;
    case 74: {
      const TJwwEntAttr t = a.Attr();
      double v[3];
      for (double& x : v) x = a.Double();
      g.A_Circle(t, v[0], v[1], v[2]);
    } break;
    case 75: {
      const TJwwEntAttr t = a.Attr();
      double v[7];
      for (double& x : v) x = a.Double();
      g.A_Arc(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    } break;
    case 76: {
      const TJwwEntAttr t = a.Attr();
      const int no = a.Int();
      double v[4];
      for (double& x : v) x = a.Double();
      g.A_Text(t, no, v[0], v[1], v[2], v[3], a.Text());
    } break;
    case 77: {
      const TJwwEntAttr t = a.Attr();
      double v[8];
      for (double& x : v) x = a.Double();
      g.A_Dim(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], a.Text());
    } break;
    case 78: {
      const TJwwEntAttr t = a.Attr();
      double v[4];
      for (double& x : v) x = a.Double();
      g.A_Solid2(t, v[0], v[1], v[2], v[3]);
    } break;
    case 79: {
      const TJwwEntAttr t = a.Attr();
      double v[6];
      for (double& x : v) x = a.Double();
      g.A_Solid3(t, v[0], v[1], v[2], v[3], v[4], v[5]);
    } break;
    case 80: {
      const TJwwEntAttr t = a.Attr();
      double v[8];
      for (double& x : v) x = a.Double();
      g.A_Solid4(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } break;
    case 81: {
      const TJwwEntAttr t = a.Attr();
      double v[7];
      for (double& x : v) x = a.Double();
      g.A_SolidC(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], a.Int());
    } break;
    case 82: {
      const TJwwEntAttr t = a.Attr();
      double v[7];
      for (double& x : v) x = a.Double();
      g.A_SolidD(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], a.Int());
    } break;
    case 83: {
      const TJwwEntAttr t = a.Attr();
      double v[8];
      for (double& x : v) x = a.Double();
      g.A_SolidO(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } break;
    case 84: {
      const TJwwEntAttr t = a.Attr();
      double v[8];
      for (double& x : v) x = a.Double();
      g.A_SolidG(t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } break;
    default:
      g.GetColorDisp(a.Int());
      break;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::fs::path file = fuzz::Scratch() / "answer.txt";
  Input in(data, size);
  TJGdata g;
  plat::SetEscapeOverride(0);
  bool sound = true;
  while (!in.Done()) sound = Call(g, in) && sound;
  if (sound) fuzz::CheckStore(g);

  int o[8];
  for (int& x : o) x = in.Int();
  plat::SetEscapeOverride(0);
  g.S_EntAllp(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
  plat::SetEscapeOverride(-1);

  fuzz::Check(g.SaveTempFile(file.u16string()), "the answer was not saved");
  std::vector<std::u16string> lines;
  plat::TextEncoding enc{};
  fuzz::Check(plat::ReadTextLines(file.u16string(), lines, enc), "the answer cannot be read");
  const std::size_t held = std::min<std::size_t>(std::max(g.t_MemN, 0), g.t_Mem.size());
  fuzz::Check(lines.size() == std::max<std::size_t>(held, 1), "a call wrote more than one line");
  fuzz::Check((enc == plat::TextEncoding::Utf8) == g.MojiCode, "the answer's encoding");
  for (std::size_t i = 0; i < held && g.MojiCode; ++i) {
    // UTF-8 carries every text; only a lone surrogate cannot pass.
    bool lone = false;
    for (const char16_t c : g.t_Mem[i]) lone = lone || (c >= 0xD800 && c <= 0xDFFF);
    fuzz::Check(lone || lines[i] == g.t_Mem[i], "a line came back different");
  }

  TJGdata back;
  back.OpenTempFile(file.u16string());
  fuzz::CheckStore(back);
  return 0;
}
