// Shared by the dialog and command-line tests: a fresh program folder per
// test, filled from the exchange-file fixtures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace toolfixture {

namespace fs = std::filesystem;

inline fs::path DataFile(const std::string& name) {
  return fs::path(CL_TEST_DATA) / "centerline" / name;
}

// An empty folder named after the running test.
inline fs::path FreshFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const fs::path dir = fs::path(CL_BINARY_DIR) / "tool-test-folders" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// A program folder whose exchange file is a copy of the fixture.
inline fs::path FolderWith(const std::string& fixture) {
  const fs::path dir = FreshFolder();
  fs::copy_file(DataFile(fixture), dir / "JWC_TEMP.TXT");
  return dir;
}

}  // namespace toolfixture
