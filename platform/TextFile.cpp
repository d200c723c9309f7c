// Whole-file text: byte-order mark, decoding, line splitting and the reverse.
#include "platform/TextFile.h"

#include <cstring>

#include "platform/Codepage.h"
#include "platform/FileSystem.h"

namespace plat {

namespace {

std::u16string Utf16ToText(std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = bytes.size() / 2;
  std::u16string out(units + bytes.size() % 2, u'\0');
  for (std::size_t i = 0; i < units; ++i) {
    const unsigned a = p[2 * i], b = p[2 * i + 1];
    out[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  // A dangling last byte is half a unit: it reads as U+FFFD, never as data
  // beyond the end.
  if (bytes.size() % 2 != 0) out[units] = u'\uFFFD';
  return out;
}

bool IsBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

void SplitLines(const std::u16string& text, std::vector<std::u16string>& lines) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i)
    count += IsBreak(p[i]) && !(p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n');
  lines.reserve(count + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsBreak(p[i])) continue;
    lines.emplace_back(p + start, i - start);
    if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // A final line break makes no extra, empty line.
  if (start < n) lines.emplace_back(p + start, n - start);
}

bool StartsWith(std::string_view bytes, const char* mark) {
  return bytes.size() >= std::strlen(mark) &&
         std::memcmp(bytes.data(), mark, std::strlen(mark)) == 0;
}

bool IsAscii(const std::u16string& s) {
  char16_t any = 0;
  for (const char16_t c : s) any |= c;
  return any < 0x80;
}

}  // namespace

void DecodeTextLines(std::string_view bytes, std::vector<std::u16string>& lines,
                     TextEncoding& enc) {
  lines.clear();
  std::u16string text;
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    enc = TextEncoding::Utf8;
    text = Utf8ToUtf16(bytes.substr(3));
  } else if (StartsWith(bytes, "\xFF\xFE")) {
    enc = TextEncoding::Utf16LE;
    text = Utf16ToText(bytes.substr(2), false);
  } else if (StartsWith(bytes, "\xFE\xFF")) {
    enc = TextEncoding::Utf16BE;
    text = Utf16ToText(bytes.substr(2), true);
  } else {
    enc = TextEncoding::Ansi;
    text = AnsiToUtf16(bytes);
  }
  SplitLines(text, lines);
}

bool ReadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   TextEncoding& enc) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    lines.clear();
    enc = TextEncoding::Ansi;
    return false;
  }
  DecodeTextLines(bytes, lines, enc);
  return true;
}

std::string EncodeTextLines(const std::u16string* lines, std::size_t n, bool utf8Bom) {
  if (!utf8Bom) {
    // The code page is converted in one piece.
    std::u16string all;
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) total += lines[i].size() + 2;
    all.reserve(total);
    for (std::size_t i = 0; i < n; ++i) {
      all += lines[i];
      all += u"\r\n";
    }
    return Utf16ToAnsi(all);
  }
  std::string out = "\xEF\xBB\xBF";
  std::size_t total = out.size();
  for (std::size_t i = 0; i < n; ++i) total += lines[i].size() + 2;
  out.reserve(total);
  for (std::size_t i = 0; i < n; ++i) {
    const std::u16string& s = lines[i];
    if (IsAscii(s)) {
      const std::size_t at = out.size();
      out.resize(at + s.size());
      for (std::size_t k = 0; k < s.size(); ++k) out[at + k] = static_cast<char>(s[k]);
    } else {
      out += Utf16ToUtf8(s);
    }
    out += "\r\n";
  }
  return out;
}

bool WriteTextLines(const std::u16string& path, const std::u16string* lines, std::size_t n,
                    bool utf8Bom) {
  return WriteFileReplace(path, EncodeTextLines(lines, n, utf8Bom));
}

}  // namespace plat
