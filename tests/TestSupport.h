// What many test files need: loading exchange text from memory, reading and
// writing whole files, CRLF-joined lines.
#pragma once

#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"

namespace support {

// Loads text as an exchange file in UTF-8 (byte-order mark, lines joined by
// LF), as OpenTempFile loads a file's bytes; the store keeps what it held.
inline void LoadText(TJGdata& jg, std::u16string_view text) {
  jg.LoadFromBytes("\xEF\xBB\xBF" + plat::Utf16ToUtf8(text));
}

}  // namespace support
