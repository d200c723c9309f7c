#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/Codepage.h"

namespace testdir {

namespace {

std::filesystem::path U8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string U8Text(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

std::string Make(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    const std::filesystem::path p = base / (prefix + std::to_string(rd()));
    // The tests name files by UTF-8: a temporary folder (TMPDIR) whose name
    // is not UTF-8 would read as another folder's name.
    const std::string name = U8Text(p);
    if (plat::Utf16ToUtf8(plat::Utf8ToUtf16(name)) != name) return {};
    if (std::filesystem::create_directory(p, ec)) return name;
  }
  return {};
}

void Remove(const std::string& dir) {
  std::error_code ec;
  std::filesystem::remove_all(U8Path(dir), ec);
}

bool MakeFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::create_directory(U8Path(path), ec);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(U8Path(path), ec);
}

bool MakeLink(const std::string& target, const std::string& path) {
  std::error_code ec;
  std::filesystem::create_symlink(U8Path(target), U8Path(path), ec);
  return !ec;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(U8Path(path), std::ios::binary);
  f << bytes;
  return static_cast<bool>(f);
}

std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(U8Path(dir), ec)) {
    names.insert(U8Text(e.path().filename()));
  }
  return names;
}

}  // namespace testdir
