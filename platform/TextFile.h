// Whole-file text reading and writing with the encodings the host uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// Picks the encoding by byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE; none:
// the ANSI code page), decodes and splits at CR LF, LF or CR. A final line
// break makes no extra line. Works on bytes already in memory. With a limit,
// only the first `limit` lines are kept: the same as the first lines of the
// whole, without the work and memory of the others.
void DecodeTextLines(std::string_view bytes, std::vector<std::u16string>& lines, TextEncoding& enc,
                     std::size_t limit = static_cast<std::size_t>(-1));

// Picks the encoding as DecodeTextLines does and hands every line to
// line(context, text), in order; the text is valid during the call only.
// UTF-8 and the code page are decoded a line at a time, so that memory
// stays near the size of the bytes and no line needs its own string.
void ForEachTextLine(std::string_view bytes, TextEncoding& enc,
                     void (*line)(void* context, std::u16string_view text), void* context);

// The same, but an ASCII line that its break and at least 15 more bytes
// follow is first offered undecoded to ascii(context, bytes), which may read
// those bytes after it too: true when it has taken the line, false to have
// it widened and handed to line as any other.
void ForEachTextLine(std::string_view bytes, TextEncoding& enc,
                     bool (*ascii)(void* context, std::string_view bytes),
                     void (*line)(void* context, std::u16string_view text), void* context);

// The same with any callable taking a std::u16string_view.
template <class F>
void ForEachTextLine(std::string_view bytes, TextEncoding& enc, F& f) {
  ForEachTextLine(
      bytes, enc, [](void* c, std::u16string_view text) { (*static_cast<F*>(c))(text); }, &f);
}

// Reads the file whole; false (and no lines) when it cannot be read. A limit
// keeps the first lines only, as DecodeTextLines does: the file is still read
// to its end, so a file that cannot be read whole fails all the same, but
// only the bytes of those lines are held.
bool ReadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   TextEncoding& enc, std::size_t limit = static_cast<std::size_t>(-1));

// Encodes lines, each followed by CR LF: UTF-8 with byte-order mark, or the
// ANSI code page without one.
std::string EncodeTextLines(const std::u16string* lines, std::size_t n, bool utf8Bom);

// Writes the lines through a temporary file beside the target that then
// replaces it in one step; false when any step fails (the target is then
// untouched and no temporary file is left).
bool WriteTextLines(const std::u16string& path, const std::u16string* lines, std::size_t n,
                    bool utf8Bom);

}  // namespace plat
