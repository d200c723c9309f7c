// Arguments and environment values from the wide API, and wide paths.
#include "platform/NativePath.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>
#include <cwchar>

#include "platform/Codepage.h"

namespace plat {

namespace {

std::u16string_view U16(const wchar_t* s) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(s), std::wcslen(s));
}

}  // namespace

// The narrow argv is in the ANSI code page, which loses every character it
// cannot represent (or swaps it for a look-alike): the wide command line is
// read instead.
std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> out;
  int n = 0;
  wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!w) return out;
  for (int i = 1; i < n; ++i) out.push_back(Utf16ToLooseUtf8(U16(w[i])));
  LocalFree(w);
  return out;
}

bool EnvironmentValue(const char* name, std::string& value) {
  const std::u16string wide = Utf8ToUtf16(name);
  const wchar_t* v = _wgetenv(reinterpret_cast<const wchar_t*>(wide.c_str()));
  if (!v) return false;
  value = Utf16ToLooseUtf8(U16(v));
  return true;
}

bool PathFromArgument(std::string_view arg, std::u16string& path) {
  return LooseUtf8ToUtf16(arg, path) && path.find(u'\0') == std::u16string::npos;
}

bool StreamPath(const std::u16string& path, std::filesystem::path& out) {
  if (path.find(u'\0') != std::u16string::npos) return false;
  out = std::filesystem::path(std::wstring(path.begin(), path.end()));
  return true;
}

}  // namespace plat
