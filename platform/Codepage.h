// Conversion between UTF-16 and the system's ANSI code page (CP932 where the
// platform has none), and UTF-8 helpers.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Bytes that do not decode read as U+FFFD.
std::u16string AnsiToUtf16(std::string_view bytes);
// Characters the code page cannot represent are written as "?".
std::string Utf16ToAnsi(std::u16string_view text);

// Ill-formed UTF-8 reads as U+FFFD; lone surrogates are written as U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);
// The same into a caller's string, whose storage is reused.
void Utf8ToUtf16(std::string_view bytes, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace plat
