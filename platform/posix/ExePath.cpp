// The running executable, through the kernel's link to it.
#include "platform/ExePath.h"

#include <unistd.h>

#include <string>

#include "platform/Codepage.h"

namespace plat {

std::u16string ExecutableFullName() {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buf.size()) {
      buf.resize(static_cast<std::size_t>(n));
      return EscapedBytesToUtf16(buf);  // its bytes exactly, see NativePath.h
    }
    buf.resize(buf.size() * 2);  // possibly cut short: try a larger buffer
  }
}

}  // namespace plat
