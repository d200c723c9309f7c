// Options files through the system's own INI reading.
#include "platform/IniFile.h"

#include <windows.h>

namespace plat {

int IniInt(const std::u16string& path, const std::u16string& section, const std::u16string& key,
           int fallback) {
  auto w = [](const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); };
  return static_cast<int>(GetPrivateProfileIntW(w(section), w(key), fallback, w(path)));
}

}  // namespace plat
