// The running executable's full name, of any length.
#include "platform/ExePath.h"

#include <windows.h>

#include <vector>

namespace plat {

std::u16string ExecutableFullName() {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A full buffer means the name was cut: grow and ask again.
    if (n < buf.size()) return std::u16string(reinterpret_cast<const char16_t*>(buf.data()), n);
    if (buf.size() >= 32768 * 2) return {};
    buf.resize(buf.size() * 2);
  }
}

}  // namespace plat
