// Paths from the command line and the environment reach the file system
// exactly as given, or are refused: a name that is not text never turns into
// another folder's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CenterlineCli.h"
#include "cli/ExchangeScript.h"
#include "platform/Codepage.h"
#include "platform/NativePath.h"
#include "tests/TestSupport.h"

using support::Arg;
using support::Crlf;
using support::DataFile;
using support::FreshFolder;
using support::ReadBytes;
using support::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Both pairs of conversions are plain functions, checked on every build.
TEST(NativePath, EscapedBytesKeepEveryByte) {
  const struct {
    const char* bytes;
    std::u16string text;
  } cases[] = {
      {"plain", u"plain"},
      {"caf\xC3\xA9", u"caf\u00E9"},
      {"bad\xFF", u"bad\xDCFF"},
      {"\xEF\xBF\xBD", u"\uFFFD"},              // the replacement character is a character
      {"\xC3", u"\xDCC3"},                      // a sequence cut short
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},  // a surrogate's form is no UTF-8
      {"\xF0\x9F\x98\x80x\x80", u"\U0001F600x\xDC80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::EscapedBytesToUtf16(c.bytes), c.text) << c.bytes;
    std::string back;
    ASSERT_TRUE(plat::Utf16ToEscapedBytes(c.text, back)) << c.bytes;
    EXPECT_EQ(back, c.bytes);
  }
  // Texts that no bytes decode to: writing them would name other bytes.
  const std::u16string refused[] = {
      u"\xD800",        // a high surrogate alone
      u"a\xDC41",       // an escape of an ASCII byte
      u"\xDCC3\xDCA9",  // escapes that read back as U+00E9
  };
  for (const auto& t : refused) {
    std::string bytes;
    EXPECT_FALSE(plat::Utf16ToEscapedBytes(t, bytes)) << plat::Utf16ToUtf8(t);
  }
}

TEST(NativePath, LooseUtf8KeepsEveryUnit) {
  const struct {
    std::u16string text;
    const char* bytes;
  } cases[] = {
      {u"caf\u00E9", "caf\xC3\xA9"},
      {u"\xD800", "\xED\xA0\x80"},
      {u"a\xDFFFz", "a\xED\xBF\xBFz"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::Utf16ToLooseUtf8(c.text), c.bytes);
    std::u16string back;
    ASSERT_TRUE(plat::LooseUtf8ToUtf16(c.bytes, back)) << c.bytes;
    EXPECT_EQ(back, c.text);
  }
  for (const char* bytes : {"bad\xFF", "\xC3", "\xED\xA0\x80\xED\xB0\x80"}) {
    std::u16string text;
    EXPECT_FALSE(plat::LooseUtf8ToUtf16(bytes, text)) << bytes;
  }
}

// A name that is not text on this system, as an argument: POSIX, a byte
// that is not UTF-8; Windows, a lone surrogate.
std::string OddName() {
#ifdef _WIN32
  return "odd\xED\xA0\x80";
#else
  return "odd\xFF";
#endif
}

// What the odd name became before it was kept: its replacement character.
const char* const kTwinName = "odd\xEF\xBF\xBD";

// The folder an argument names, made on disk; empty when the system refuses.
fs::path MadeFolder(const fs::path& in, const std::string& arg) {
  std::u16string path;
  fs::path name;
  if (!plat::PathFromArgument(Arg(in) + "/" + arg, path) || !plat::StreamPath(path, name))
    return {};
  std::error_code ec;
  return fs::create_directory(name, ec) ? name : fs::path();
}

class OddFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = FreshFolder();
    odd_ = MadeFolder(root_, OddName());
    twin_ = MadeFolder(root_, kTwinName);
    if (odd_.empty() || twin_.empty()) GTEST_SKIP() << "the file system refuses such names";
    if (fs::equivalent(odd_, twin_)) GTEST_SKIP() << "the file system folds the two names";
    WriteBytes(odd_ / "JWC_TEMP.TXT", ReadBytes(DataFile("parallel.txt")));
    twinFile_ = ReadBytes(DataFile("unequal.txt"));
    WriteBytes(twin_ / "JWC_TEMP.TXT", twinFile_);
  }
  // The twin holds only its own exchange file, as it was.
  void ExpectTwinUntouched() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(twin_))
      names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_EQ(ReadBytes(twin_ / "JWC_TEMP.TXT"), twinFile_);
  }
  std::string OddArg() const { return Arg(root_) + "/" + OddName(); }

  fs::path root_, odd_, twin_;
  std::string twinFile_;
};

TEST_F(OddFolder, TheDialogReadsAndWritesTheFolderNamed) {
  std::ostringstream out, err;
  const int status =
      RunCenterlineCli({"--folder", OddArg(), "show", "edit1=25", "edit2=25", "ok"}, out, err);
  EXPECT_EQ(status, 0) << err.str();
  // The odd folder's curves (100 long), not the twin's.
  EXPECT_NE(out.str().find("LabelB1: 長さ：100.000 実寸mm\n"), std::string::npos) << out.str();
  EXPECT_EQ(ReadBytes(odd_ / "JWC_TEMP.TXT"),
            Crlf({"lg2", "ly5", "lc3", "lt2", "lw4", "pl", "0 5 25 5", "25 5 50 5", "50 5 75 5",
                  "75 5 100 5", "#"}));
  EXPECT_TRUE(fs::exists(odd_ / "centerline-cli.dat"));
  ExpectTwinUntouched();
}

TEST_F(OddFolder, ScriptPathsNameTheFileGiven) {
  const std::string file = OddArg() + "/JWC_TEMP.TXT";
  std::istringstream in("OpenTempFile\t" + file + "\nSaveTempFile\t" + file + "\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunExchangeScript(in, out, err), 0) << err.str();
  // Saved with nothing buffered: the empty answer.
  EXPECT_EQ(ReadBytes(odd_ / "JWC_TEMP.TXT"), Crlf({"hq"}));
  ExpectTwinUntouched();
}

// Names the system cannot take as given are refused before anything runs.
TEST(NativePath, UnnameablePathsAreRefused) {
  const fs::path dir = FreshFolder();
  const std::string nul("a\0b", 3);
  std::ostringstream out, err;
  EXPECT_EQ(RunCenterlineCli({"--folder", Arg(dir) + "/" + nul, "ok"}, out, err), 2);
  EXPECT_NE(err.str().find("--folder: not a name this system can open as given"), std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), "");

  const struct {
    std::string script;
    bool posixOnly;
  } cases[] = {
      {"SaveTempFile\t" + Arg(dir) + "/a\\u0000b\n", false},
      {"SaveTempFile\t" + Arg(dir) + "/" + nul + "\n", false},
      // a lone surrogate that stands for no byte
      {"SaveTempFile\t" + Arg(dir) + "/\\uD800\n", true},
      {"OpenTempFile\t" + Arg(dir) + "/\\uDC41\n", true},
  };
  for (const auto& c : cases) {
#ifdef _WIN32
    if (c.posixOnly) continue;
#endif
    std::istringstream in(c.script);
    std::ostringstream o, e;
    EXPECT_EQ(RunExchangeScript(in, o, e), 2) << c.script;
    EXPECT_NE(e.str().find("names no file this system can open as given"), std::string::npos)
        << e.str();
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
