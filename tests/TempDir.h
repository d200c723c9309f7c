// Folders and files for tests, named by UTF-8 paths that mean the same file
// on every platform (narrow paths are in the ANSI code page on Windows).
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace testdir {

// A new folder under the system's temporary folder; empty when none could
// be made.
std::string Make(const std::string& prefix);
// Removes the folder and everything in it.
void Remove(const std::string& dir);

bool MakeFolder(const std::string& path);
bool IsFolder(const std::string& path);
// A symbolic link at path to target; false when the system refuses it.
bool MakeLink(const std::string& target, const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);
// The names in a folder (none when it cannot be read).
std::set<std::string> Names(const std::string& dir);

// A test with a new temporary folder of its own, dir_, removed after it.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = Make("cl_test_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { Remove(dir_); }
  std::string dir_;
};

}  // namespace testdir
