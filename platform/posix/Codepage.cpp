// The ANSI code page on Linux: CP932 (Japanese Windows) through iconv.
// ASCII runs are copied directly; only runs of other bytes or units reach
// iconv, through one conversion descriptor per direction and thread, kept
// for the thread's life: opening one costs more than converting a line.
#include "platform/Codepage.h"

#include <errno.h>
#include <iconv.h>

#include <bit>
#include <cstddef>
#include <string>

namespace plat {

namespace {

constexpr const char* kAnsi = "CP932";
constexpr const char* kWide = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv descriptor, opened on first use and closed with its owner.
// Reset returns it to its initial state for a new conversion.
class Converter {
 public:
  Converter(const char* to, const char* from) : to_(to), from_(from) {}
  ~Converter() {
    if (opened_ && cd_ != kFailed) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  void Reset() {
    if (opened_ && cd_ != kFailed) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }

  // Converts as much of the input as it can; errno tells why it stopped.
  std::size_t Run(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    if (!opened_) {
      cd_ = iconv_open(to_, from_);
      opened_ = true;
    }
    if (cd_ == kFailed) {
      errno = EILSEQ;
      return static_cast<std::size_t>(-1);
    }
    return iconv(cd_, &in, &inLeft, &out, &outLeft);
  }

 private:
  static iconv_t const kFailed;
  const char* to_;
  const char* from_;
  iconv_t cd_ = nullptr;
  bool opened_ = false;
};

iconv_t const Converter::kFailed = reinterpret_cast<iconv_t>(-1);

// Lead bytes of CP932's double-byte characters.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string AnsiToUtf16(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // No byte yields more than one unit.
  std::u16string out(n, u'\0');
  std::size_t k = 0;
  thread_local Converter conv(kWide, kAnsi);
  conv.Reset();
  std::size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      out[k++] = p[i++];
      continue;
    }
    // A run of non-ASCII bytes, each lead byte with the byte after it (which
    // may look like ASCII), so that the run ends on a character boundary.
    std::size_t j = i;
    while (j < n && p[j] >= 0x80) j += IsLeadByte(p[j]) ? 2 : 1;
    if (j > n) j = n;
    char* in = const_cast<char*>(bytes.data() + i);
    std::size_t inLeft = j - i;
    char* o = reinterpret_cast<char*>(out.data() + k);
    std::size_t outLeft = (n - k) * sizeof(char16_t);
    while (inLeft > 0) {
      if (conv.Run(in, inLeft, o, outLeft) != static_cast<std::size_t>(-1)) break;
      // A byte that does not decode (a broken pair included): it alone reads
      // as U+FFFD and decoding resumes with the byte after it.
      *reinterpret_cast<char16_t*>(o) = u'\uFFFD';
      o += sizeof(char16_t);
      outLeft -= sizeof(char16_t);
      ++in;
      --inLeft;
    }
    k = static_cast<std::size_t>(reinterpret_cast<char16_t*>(o) - out.data());
    i = j;
  }
  out.resize(k);
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  const std::size_t n = text.size();
  // No unit yields more than two bytes.
  std::string out(n * 2, '\0');
  std::size_t k = 0;
  thread_local Converter conv(kAnsi, kWide);
  conv.Reset();
  std::size_t i = 0;
  while (i < n) {
    if (text[i] < 0x80) {
      out[k++] = static_cast<char>(text[i++]);
      continue;
    }
    std::size_t j = i;
    while (j < n && text[j] >= 0x80) ++j;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data() + i));
    std::size_t inLeft = (j - i) * sizeof(char16_t);
    char* o = out.data() + k;
    std::size_t outLeft = out.size() - k;
    while (inLeft > 0) {
      if (conv.Run(in, inLeft, o, outLeft) != static_cast<std::size_t>(-1)) break;
      // A character the code page lacks, or a lone surrogate, becomes one "?".
      const auto* u = reinterpret_cast<const char16_t*>(in);
      std::size_t units = 1;
      if (inLeft >= 4 && IsHighSurrogate(u[0]) && IsLowSurrogate(u[1])) units = 2;
      *o++ = '?';
      --outLeft;
      in += units * sizeof(char16_t);
      inLeft -= units * sizeof(char16_t);
    }
    k = static_cast<std::size_t>(o - out.data());
    i = j;
  }
  out.resize(k);
  return out;
}

}  // namespace plat
