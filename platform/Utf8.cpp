// UTF-8 <-> UTF-16, the same on every platform.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Codepage.h"

namespace plat {

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  Utf8ToUtf16(bytes, out);
  return out;
}

void Utf8ToUtf16(std::string_view bytes, std::u16string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // No byte yields more than one unit (four bytes yield two).
  out.resize(n);
  char16_t* o = out.data();
  std::size_t i = 0;
  while (i < n) {
    // Most text is ASCII: eight bytes at a time while none has its high bit.
    while (i + 8 <= n) {
      std::uint64_t v;
      std::memcpy(&v, p + i, 8);
      if (v & 0x8080808080808080u) break;
      for (int k = 0; k < 8; ++k) o[k] = static_cast<char16_t>(p[i + k]);
      o += 8;
      i += 8;
    }
    if (i == n) break;
    const unsigned c = p[i];
    if (c < 0x80) {
      *o++ = static_cast<char16_t>(c);
      ++i;
      continue;
    }
    // Sequence length and the range of the second byte, which rules out
    // overlong forms, surrogates and values above U+10FFFF at once.
    int len = 0;
    unsigned lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, cp = c & 0x0F;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    // The longest valid prefix of a broken sequence reads as one U+FFFD and
    // decoding resumes at the first byte that does not belong to it.
    int k = 1;
    if (len > 0) {
      for (; k < len && i + k < n; ++k) {
        const unsigned cc = p[i + k];
        if (k == 1 ? (cc < lo || cc > hi) : (cc & 0xC0) != 0x80) break;
        cp = (cp << 6) | (cc & 0x3F);
      }
    }
    if (k < len || len == 0) {
      *o++ = u'\uFFFD';
      i += static_cast<std::size_t>(k);
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
    i += static_cast<std::size_t>(len);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  const std::size_t n = text.size();
  // No unit yields more than three bytes (a pair yields four).
  std::string out(n * 3, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      *o++ = static_cast<unsigned char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (cp < 0x800) {
      *o++ = static_cast<unsigned char>(0xC0 | (cp >> 6));
      *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *o++ = static_cast<unsigned char>(0xE0 | (cp >> 12));
      *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
      *o++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

}  // namespace plat

namespace plat {

namespace {

// The length of the well-formed UTF-8 sequence at p (n bytes available) and
// its code point; 0 when it is ill-formed. With surrogates, the three-byte
// form of a surrogate's value (ED A0..BF 80..BF) counts as well-formed.
int DecodeOne(const unsigned char* p, std::size_t n, bool surrogates, char32_t& cp) {
  const unsigned c = p[0];
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  int len = 0;
  unsigned lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED && !surrogates) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (n < static_cast<std::size_t>(len)) return 0;
  for (int k = 1; k < len; ++k) {
    const unsigned cc = p[k];
    if (k == 1 ? (cc < lo || cc > hi) : (cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  return len;
}

void PutUnits(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

void PutUtf8(std::string& out, char32_t cp) {
  auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Text to UTF-8 where a lone surrogate goes to put(out, unit), which says
// whether it can be written.
template <class Lone>
bool EncodeUnits(std::u16string_view text, std::string& out, Lone put) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (IsHigh(u) && i + 1 < text.size() && IsLow(text[i + 1])) {
      PutUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHigh(u) || IsLow(u)) {
      if (!put(out, u)) return false;
    } else {
      PutUtf8(out, u);
    }
  }
  return true;
}

}  // namespace

std::u16string EscapedBytesToUtf16(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::u16string out;
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const int len = DecodeOne(p + i, bytes.size() - i, false, cp);
    if (len == 0) {
      out.push_back(static_cast<char16_t>(0xDC00 + p[i]));
      ++i;
    } else {
      PutUnits(out, cp);
      i += static_cast<std::size_t>(len);
    }
  }
  return out;
}

bool Utf16ToEscapedBytes(std::u16string_view text, std::string& bytes) {
  const bool ok = EncodeUnits(text, bytes, [](std::string& out, char16_t u) {
    if (u < 0xDC80 || u > 0xDCFF) return false;
    out.push_back(static_cast<char>(u - 0xDC00));
    return true;
  });
  // Escaped bytes that happen to form a character would name the bytes of
  // that character's own text too.
  return ok && EscapedBytesToUtf16(bytes) == text;
}

std::string Utf16ToLooseUtf8(std::u16string_view text) {
  std::string out;
  EncodeUnits(text, out, [](std::string& o, char16_t u) {
    PutUtf8(o, u);
    return true;
  });
  return out;
}

bool LooseUtf8ToUtf16(std::string_view bytes, std::u16string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  text.clear();
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const int len = DecodeOne(p + i, bytes.size() - i, true, cp);
    if (len == 0) return false;
    PutUnits(text, cp);
    i += static_cast<std::size_t>(len);
  }
  // Two three-byte halves of a pair: the pair's own form is the four bytes.
  return Utf16ToLooseUtf8(text) == bytes;
}

}  // namespace plat
