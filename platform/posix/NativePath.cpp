// Arguments, environment values and paths as bytes, kept exactly.
#include "platform/NativePath.h"

#include <cstdlib>

#include "platform/Codepage.h"

namespace plat {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool EnvironmentValue(const char* name, std::string& value) {
  const char* v = std::getenv(name);
  if (!v) return false;
  value = v;
  return true;
}

bool PathFromArgument(std::string_view arg, std::u16string& path) {
  path = EscapedBytesToUtf16(arg);
  return path.find(u'\0') == std::u16string::npos;
}

bool StreamPath(const std::u16string& path, std::filesystem::path& out) {
  std::string bytes;
  if (path.find(u'\0') != std::u16string::npos || !Utf16ToEscapedBytes(path, bytes)) return false;
  out = std::filesystem::path(std::move(bytes));
  return true;
}

}  // namespace plat
