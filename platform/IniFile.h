// Options files in the INI form: [section] lines, then key=value lines.
#pragma once

#include <string>

namespace plat {

// The integer value of `key` in `[section]` of the file `path` (a full
// path); `fallback` when the file, the section or the key is absent or the
// value empty. Section
// and key names match without regard to case; a value is read as a decimal
// integer from its start (0 when it does not begin with one).
int IniInt(const std::u16string& path, const std::u16string& section, const std::u16string& key,
           int fallback);

}  // namespace plat
