// Whole-file text: byte-order mark, decoding, line splitting and the reverse.
#include "platform/TextFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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

// Calls f with every line of text, split at CR LF, LF or CR; a final break
// makes no extra line.
template <class F>
void ForEachLine(std::u16string_view text, F f) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Four units at a time while none is below U+000E (no break among them).
    constexpr std::uint64_t kOnes = 0x0001000100010001u, kHighs = 0x8000800080008000u;
    while (i + 4 <= text.size()) {
      std::uint64_t v;
      std::memcpy(&v, text.data() + i, 8);
      if ((v - 0x0E * kOnes) & ~v & kHighs) break;
      i += 4;
    }
    if (i == text.size()) break;
    const char16_t c = text[i];
    if (c != u'\n' && c != u'\r') continue;
    f(text.substr(start, i - start));
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) f(text.substr(start));
}

// Splits decoded text at CR LF, LF or CR; keeps the first `limit` lines.
void SplitLines(const std::u16string& text, std::vector<std::u16string>& lines, std::size_t limit) {
  ForEachLine(text, [&lines, limit](std::u16string_view line) {
    if (lines.size() < limit) lines.emplace_back(line);
  });
}

// Splits undecoded bytes at CR LF, LF or CR. Safe for UTF-8 and the code
// page: neither uses the bytes of CR and LF inside a character. Stops after
// `limit` lines.
void SplitByteLines(std::string_view bytes, std::vector<std::string_view>& spans,
                    std::size_t limit) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t start = 0;
  if (limit == 0) return;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] != '\n' && p[i] != '\r') continue;
    spans.emplace_back(p + start, i - start);
    if (spans.size() == limit) return;
    if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) spans.emplace_back(p + start, n - start);
}

// Widens an ASCII line in place of decoding it; false when it is not ASCII.
bool WidenAscii(std::string_view bytes, std::u16string& line) {
  line.resize(bytes.size());
  unsigned char any = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto c = static_cast<unsigned char>(bytes[k]);
    any |= c;
    line[k] = c;
  }
  return any < 0x80;
}

// Decodes byte lines of UTF-8 or the code page. ASCII lines are widened
// directly; the code page's other lines are converted together in one piece,
// joined by LF, which no character of theirs contains.
void DecodeByteLines(std::string_view bytes, bool utf8, std::vector<std::u16string>& lines,
                     std::size_t limit) {
  std::vector<std::string_view> spans;
  SplitByteLines(bytes, spans, limit);
  lines.resize(spans.size());
  std::vector<std::size_t> pending;
  std::string joined;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (WidenAscii(spans[i], lines[i])) continue;
    if (utf8) {
      lines[i] = Utf8ToUtf16(spans[i]);
    } else {
      pending.push_back(i);
      joined += spans[i];
      joined += '\n';
    }
  }
  if (pending.empty()) return;
  const std::u16string text = AnsiToUtf16(joined);
  std::size_t start = 0;
  for (const std::size_t i : pending) {
    const std::size_t end = text.find(u'\n', start);
    lines[i].assign(text, start, end - start);
    start = end + 1;
  }
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

bool IsAscii(std::u16string_view s) {
  char16_t any = 0;
  for (const char16_t c : s) any |= c;
  return any < 0x80;
}

void AppendNarrow(std::string& out, std::u16string_view s) {
  const std::size_t at = out.size();
  out.resize(at + s.size());
  for (std::size_t k = 0; k < s.size(); ++k) out[at + k] = static_cast<char>(s[k]);
}

}  // namespace

void DecodeTextLines(std::string_view bytes, std::vector<std::u16string>& lines, TextEncoding& enc,
                     std::size_t limit) {
  lines.clear();
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    enc = TextEncoding::Utf8;
    DecodeByteLines(bytes.substr(3), true, lines, limit);
  } else if (StartsWith(bytes, "\xFF\xFE")) {
    enc = TextEncoding::Utf16LE;
    SplitLines(Utf16ToText(bytes.substr(2), false), lines, limit);
  } else if (StartsWith(bytes, "\xFE\xFF")) {
    enc = TextEncoding::Utf16BE;
    SplitLines(Utf16ToText(bytes.substr(2), true), lines, limit);
  } else {
    enc = TextEncoding::Ansi;
    DecodeByteLines(bytes, false, lines, limit);
  }
}

void ForEachTextLine(std::string_view bytes, TextEncoding& enc,
                     void (*line)(void* context, std::u16string_view text), void* context) {
  ForEachTextLine(bytes, enc, nullptr, line, context);
}

void ForEachTextLine(std::string_view bytes, TextEncoding& enc,
                     bool (*ascii)(void* context, std::string_view bytes),
                     void (*line)(void* context, std::u16string_view text), void* context) {
  const auto each = [line, context](std::u16string_view text) { line(context, text); };
  if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
    // UTF-16 files are rare: decoded whole.
    enc = bytes[0] == '\xFE' ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
    ForEachLine(Utf16ToText(bytes.substr(2), enc == TextEncoding::Utf16BE), each);
    return;
  }
  const bool utf8 = StartsWith(bytes, "\xEF\xBB\xBF");
  enc = utf8 ? TextEncoding::Utf8 : TextEncoding::Ansi;
  if (utf8) bytes.remove_prefix(3);
  // Line by line on the bytes: in both encodings a break byte is never part
  // of a character and decodes as itself, so a line decoded with its break
  // reads as it does in the whole. ASCII lines, nearly all, are offered as
  // they are, then widened into one buffer; the others are decoded with
  // their break, which is dropped.
  const char* const p = bytes.data();
  const std::size_t n = bytes.size();
  std::u16string wide, decoded;
  static_assert(std::endian::native == std::endian::little, "the lowest byte comes first");
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const auto zeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i;
    // Eight bytes at a time up to the first break or byte beyond ASCII:
    // each test marks exactly the lowest byte it seeks (borrows only reach
    // the bytes above it).
    for (; j + 8 <= n; j += 8) {
      std::uint64_t v;
      std::memcpy(&v, p + j, 8);
      const std::uint64_t stop =
          zeroByte(v ^ ('\n' * kOnes)) | zeroByte(v ^ ('\r' * kOnes)) | (v & kHighs);
      if (stop != 0) {
        j += static_cast<std::size_t>(std::countr_zero(stop) / 8);
        break;
      }
    }
    // The rest byte by byte: the line's last bytes, or all of it from the
    // first byte beyond ASCII.
    unsigned char any = 0;
    for (; j < n && p[j] != '\n' && p[j] != '\r'; ++j) any |= static_cast<unsigned char>(p[j]);
    const bool broken = j < n;
    if (any < 0x80) {
      const std::string_view raw(p + i, j - i);
      if (ascii == nullptr || n - j < 16 || !ascii(context, raw)) {
        // Exactly the first long line, doubling after it: a huge line costs
        // its own size here, not twice that.
        if (wide.size() < raw.size()) wide.resize(std::max(raw.size(), 2 * wide.size()));
        for (std::size_t k = 0; k < raw.size(); ++k) wide[k] = static_cast<unsigned char>(raw[k]);
        each(std::u16string_view(wide.data(), raw.size()));
      }
    } else {
      const std::string_view raw(p + i, j - i + (broken ? 1 : 0));
      decoded = utf8 ? Utf8ToUtf16(raw) : AnsiToUtf16(raw);
      if (broken) decoded.pop_back();
      each(decoded);
    }
    if (!broken) break;
    i = j + (p[j] == '\r' && j + 1 < n && p[j + 1] == '\n' ? 2 : 1);
  }
}

bool ReadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   TextEncoding& enc, std::size_t limit) {
  if (limit != static_cast<std::size_t>(-1)) {
    // Only the first lines are wanted: the file is still read to its end,
    // so that it fails as a whole read would, but through one small buffer,
    // keeping bytes only until one more line has begun (the lines before it
    // can no longer change). Checked each time the bytes kept have doubled.
    struct Head {
      std::string bytes;
      std::size_t limit;
      std::size_t check = kReadChunk;
      bool complete = false;
    } head{{}, limit};
    const auto take = [](void* context, std::string_view piece) {
      Head& h = *static_cast<Head*>(context);
      if (h.complete) return;
      h.bytes.append(piece);
      if (h.bytes.size() < h.check) return;
      h.check = 2 * h.bytes.size();
      std::vector<std::u16string> probe;
      TextEncoding probeEnc;
      DecodeTextLines(h.bytes, probe, probeEnc, h.limit + 1);
      h.complete = probe.size() > h.limit;
    };
    if (!ReadFileChunks(path, take, &head)) {
      lines.clear();
      enc = TextEncoding::Ansi;
      return false;
    }
    DecodeTextLines(head.bytes, lines, enc, limit);
    return true;
  }
  Bytes bytes;
  if (!ReadFileBytes(path, bytes)) {
    lines.clear();
    enc = TextEncoding::Ansi;
    return false;
  }
  DecodeTextLines(bytes, lines, enc, limit);
  return true;
}

std::string EncodeTextLines(const std::u16string* lines, std::size_t n, bool utf8Bom) {
  std::string out = utf8Bom ? "\xEF\xBB\xBF" : "";
  std::size_t total = out.size();
  for (std::size_t i = 0; i < n; ++i) total += lines[i].size() + 2;
  out.reserve(total);
  if (utf8Bom) {
    for (std::size_t i = 0; i < n; ++i) {
      if (IsAscii(lines[i])) {
        AppendNarrow(out, lines[i]);
      } else {
        out += Utf16ToUtf8(lines[i]);
      }
      out += "\r\n";
    }
    return out;
  }
  // The code page: lines other than ASCII are converted together in one
  // piece, joined by LF, which no converted character contains.
  std::u16string joined;
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsAscii(lines[i])) {
      joined += lines[i];
      joined += u'\n';
    }
  }
  const std::string converted = Utf16ToAnsi(joined);
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (IsAscii(lines[i])) {
      AppendNarrow(out, lines[i]);
    } else {
      const std::size_t end = converted.find('\n', start);
      out.append(converted, start, end - start);
      start = end + 1;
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
