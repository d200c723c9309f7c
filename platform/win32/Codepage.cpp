// UTF-16 <-> the system's ANSI code page through the Win32 conversions.
#include "platform/Codepage.h"

#include <windows.h>

#include <algorithm>

namespace plat {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The longest character of the ANSI code page, in bytes.
std::size_t MaxCharBytes() {
  CPINFO info;
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 0 ? info.MaxCharSize : 2;
}

// Converts a run that decodes completely; false when a byte does not decode.
bool DecodeStrict(std::string_view bytes, std::u16string& out) {
  if (bytes.empty()) return true;
  const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return false;
  const std::size_t base = out.size();
  out.resize(base + static_cast<std::size_t>(n));
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<wchar_t*>(&out[base]), n);
  return true;
}

}  // namespace

std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  if (DecodeStrict(bytes, out)) return out;
  // Some bytes do not decode: go character by character (the shortest run
  // of bytes that decodes) so that only those become U+FFFD. A byte that
  // starts no character gives up only itself; the next byte is tried afresh.
  out.clear();
  const std::size_t longest = MaxCharBytes();
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t len = 1;
    while (len <= longest && i + len <= bytes.size() && !DecodeStrict(bytes.substr(i, len), out)) {
      ++len;
    }
    if (len <= longest && i + len <= bytes.size()) {
      i += len;
    } else {
      out.push_back(u'\uFFFD');
      ++i;
    }
  }
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  if (text.empty()) return {};
  // A character outside the basic plane is one character: it must give one
  // "?", where the conversion would give one for each of its two units. No
  // such character is in an ANSI code page, so one lone unit stands in.
  std::u16string joined;
  if (std::any_of(text.begin(), text.end(), IsSurrogate)) {
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      joined.push_back(text[i]);
      if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    }
    text = joined;
  }
  const auto* src = reinterpret_cast<const wchar_t*>(text.data());
  const int len = static_cast<int>(text.size());
  // No best-fit mapping: a character without its own code becomes "?",
  // never a look-alike.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int n = WideCharToMultiByte(CP_ACP, flags, src, len, nullptr, 0, "?", nullptr);
  if (n <= 0) return std::string(text.size(), '?');
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, flags, src, len, out.data(), n, "?", nullptr);
  return out;
}

}  // namespace plat
