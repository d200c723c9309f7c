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

// File names kept exactly where they are not text (platform/NativePath.h
// says which side uses which pair).
//
// Bytes to UTF-16: UTF-8, and each byte that does not decode as U+DC00 plus
// the byte (U+DC80..U+DCFF, lone surrogates that UTF-8 never yields).
std::u16string EscapedBytesToUtf16(std::string_view bytes);
// The reverse; false when the text holds what the decoding above never
// yields (another lone surrogate, or escaped bytes that read back as a
// character), so that no two texts name the same bytes.
bool Utf16ToEscapedBytes(std::u16string_view text, std::string& bytes);
// UTF-16 units, paired or not, to UTF-8 that writes a lone surrogate in the
// three-byte form of its value.
std::string Utf16ToLooseUtf8(std::u16string_view text);
// The reverse; false for bytes that Utf16ToLooseUtf8 never writes.
bool LooseUtf8ToUtf16(std::string_view bytes, std::u16string& text);

}  // namespace plat
