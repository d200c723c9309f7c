// The Windows program's options file, centerline.ini beside the executable,
// and the INI reading under it.
#include <gtest/gtest.h>

#include <string>

#include "platform/Codepage.h"
#include "platform/IniFile.h"
#include "tests/TestSupport.h"
#include "tool/app/ProgramOptions.h"

namespace fs = std::filesystem;

namespace {

TEST(ProgramOptions, ReadFromTheOptionsFileBesideTheProgram) {
  const struct {
    const char* ini;  // nullptr: no file
    bool equidistant, report;
  } cases[] = {
      {nullptr, false, false},
      {"[centerline]\r\nequidistant=1\r\n", true, false},
      {"[centerline]\r\nreport=1\r\n", false, true},
      {"[centerline]\r\nequidistant=1\r\nreport=1\r\n", true, true},
      {"[centerline]\nreport=0\nequidistant=1\n", true, false},
      {"; options\n[CenterLine]\n  Equidistant = 2 \n  REPORT = 3\n", true, true},
      {"[centerline]\nequidistant=0\n", false, false},
      {"[centerline]\nequidistant=yes\nreport=yes\n", false, false},
      {"[centerline]\nreport=\n", false, false},
      {"[centerline]\n", false, false},
      {"[other]\nequidistant=1\nreport=1\n", false, false},
      {"equidistant=1\nreport=1\n", false, false},
      {"[centerline]\nother=1\n[else]\nequidistant=1\nreport=1\n", false, false},
  };
  int k = 0;
  for (const auto& c : cases) {
    const fs::path dir = support::FreshFolder() / std::to_string(k++);
    fs::create_directories(dir);
    if (c.ini) support::WriteBytes(dir / "centerline.ini", c.ini);
    const std::u16string exe = plat::Utf8ToUtf16((dir / "centerline.exe").string());
    const ProgramOptions o = ReadProgramOptions(exe);
    EXPECT_EQ(o.equidistant, c.equidistant) << (c.ini ? c.ini : "(no file)");
    EXPECT_EQ(o.report, c.report) << (c.ini ? c.ini : "(no file)");
  }
}

TEST(ProgramOptions, TheReportLiesBesideTheProgram) {
  EXPECT_EQ(ReportFileBeside(u"C:\\cad\\centerline\\centerline.exe"),
            u"C:\\cad\\centerline\\centerline-report.csv");
  EXPECT_EQ(ReportFileBeside(u"/opt/cl/centerline"), u"/opt/cl/centerline-report.csv");
  EXPECT_EQ(ReportFileBeside(u"centerline.exe"), u"centerline-report.csv");
}

TEST(ProgramOptions, IniValuesAndFallbacks) {
  const fs::path dir = support::FreshFolder();
  const fs::path f = dir / "o.ini";
  support::WriteBytes(f, "[a]\nn=42\nneg=-7\nlead=12abc\nempty=\n[b]\nn=5\n");
  const std::u16string p = plat::Utf8ToUtf16(f.string());
  EXPECT_EQ(plat::IniInt(p, u"a", u"n", -1), 42);
  EXPECT_EQ(plat::IniInt(p, u"A", u"N", -1), 42);
  EXPECT_EQ(plat::IniInt(p, u"a", u"neg", 0), -7);
  EXPECT_EQ(plat::IniInt(p, u"a", u"lead", 0), 12);
  EXPECT_EQ(plat::IniInt(p, u"b", u"n", -1), 5);
  EXPECT_EQ(plat::IniInt(p, u"a", u"missing", 9), 9);
  EXPECT_EQ(plat::IniInt(p, u"a", u"empty", 9), 9);
  EXPECT_EQ(plat::IniInt(p, u"c", u"n", 9), 9);
  EXPECT_EQ(plat::IniInt(plat::Utf8ToUtf16((dir / "absent.ini").string()), u"a", u"n", 3), 3);
}

}  // namespace
