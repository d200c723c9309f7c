// Bytes as a sequence of calls on one exchange object: every operation of
// the call table the script runner uses (command writers, store builders in
// both forms, the lifecycle), the Escape key and the release of the store.
// Then the whole store is sent back with S_EntAllp and the answer saved; the
// saved file holds exactly one line per buffered line (no call may write two
// lines), and read back as an exchange file it loads into a sound store.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "cli/ExchangeScript.h"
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

 private:
  const std::uint8_t* p_;
  std::size_t n_;
  std::size_t i_ = 0;
};

// The operations of the call table that take any arguments.
const std::vector<const ExchangeCall*>& Operations() {
  static const std::vector<const ExchangeCall*> ops = [] {
    std::vector<const ExchangeCall*> v;
    for (const ExchangeCall& c : ExchangeCalls()) {
      if (!c.scriptOnly) v.push_back(&c);
    }
    return v;
  }();
  return ops;
}

// Runs one call: an operation of the call table with arguments drawn by
// their kinds, or one of the steps around them. Returns false for DataFree,
// after which the store's lengths no longer follow its counts.
bool Call(TJGdata& g, Input& in) {
  static std::ostream discard(nullptr);  // what GetColorDisp prints
  const std::vector<const ExchangeCall*>& ops = Operations();
  const std::size_t k = in.Byte() % (ops.size() + 5);
  if (k < ops.size()) {
    const ExchangeCall& c = *ops[k];
    std::vector<CallArg> a(c.kinds.size());
    for (std::size_t n = 0; n < a.size(); ++n) {
      switch (c.kinds[n]) {
        case 'i':
          a[n].i = in.Int();
          break;
        case 'd':
          a[n].d = in.Double();
          break;
        case 'b':
          a[n].b = in.Bool();
          break;
        default:
          a[n].t = in.Text();
          break;
      }
    }
    c.call(g, a.data(), discard);
    return true;
  }
  switch (k - ops.size()) {
    case 0:
      g.DataFree();
      return false;
    case 1:
      g.MojiCode = in.Bool();
      break;
    case 2:
      g.Zusun = in.Bool();
      break;
    case 3:
      g.WidF = in.Bool();
      break;
    default:
      plat::SetEscapeOverride(in.Bool() ? 1 : 0);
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
