// centerline-cli: actions, printed lines, exit status and the files a run
// leaves behind.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/CenterlineCli.h"
#include "tests/TestSupport.h"

using support::CliRun;
using support::Crlf;
using support::DataFile;
using support::FolderWith;
using support::FreshFolder;
using support::ReadBytes;
using support::RunCli;
using support::WriteBytes;
namespace fs = std::filesystem;

namespace {

const char* const kNotMeasured =
    "message: 曲線の長さが計測されていません。キャンセルをして再選択して下さい。\n";

TEST(CenterlineCli, ParallelLinesDividedAt25) {
  const fs::path dir = FolderWith("parallel.txt");
  const CliRun r = RunCli(dir, {"edit1=25", "edit2=25", "ok"}, true);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "status: \n"
            "status: 端点を検索中です\n"
            "status: \n"
            "status: 分割開始点を検索中です\n"
            "status: 連続線を検索中です\n"
            "status: \n"
            "status: 分割開始点を検索中です\n"
            "status: 連続線を検索中です\n"
            "status: \n"
            "status: 処理中です\n"
            "status: 分割開始点を検索中です\n"
            "status: 連続線を検索中です\n"
            "status: \n"
            "status: 分割開始点を検索中です\n"
            "status: 連続線を検索中です\n"
            "status: \n"
            "status: ファイル生成中です\n");
  // The host's current attributes, then the line halfway between; the
  // closing segment to the end midpoint has no length.
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"),
            Crlf({"lg2", "ly5", "lc3", "lt2", "lw4", "pl", "0 5 25 5", "25 5 50 5", "50 5 75 5",
                  "75 5 100 5", "#"}));
  EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"),
            "\xEF\xBB\xBF" + Crlf({"50", "50", "25", "25", "0", "0", "32", "32"}));
}

TEST(CenterlineCli, OnSheetMillimetresComeBackAsSuch) {
  const fs::path dir = FolderWith("parallel_bz.txt");
  const CliRun r = RunCli(dir, {"show", "edit1=50", "edit2=200", "ok"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("LabelB1: 長さ：100.000 図寸mm\nLabelB2: 図寸mm\n"), std::string::npos)
      << r.out;
  // A distance longer than the curve becomes the curve's length, so curve 2
  // has only its two ends; the third point of curve 1 has no partner.
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"),
            Crlf({"bz", "lg0", "ly0", "lc1", "lt1", "pl", "0 5 75 5", "75 5 100 5", "#"}));
  EXPECT_NE(ReadBytes(dir / "centerline-cli.dat").find("\r\n50\r\n100\r\n"), std::string::npos);
}

TEST(CenterlineCli, CountModeIgnoresTheDistanceBoxes) {
  const fs::path dir = FolderWith("unequal.txt");
  const CliRun r =
      RunCli(dir, {"radio2", "radio4", "edit1=abc", "edit2=", "edit3=4", "edit4=4", "ok"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), Crlf({"lg0", "ly0", "lc1", "lt1", "pl", "0 5 20 5",
                                                   "20 5 40 5", "40 5 60 5", "60 5 80 5", "#"}));
  // The distances used are length / count.
  EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"),
            "\xEF\xBB\xBF" + Crlf({"50", "50", "25", "15", "1", "1", "4", "4"}));
}

TEST(CenterlineCli, ShowRightAfterStartUp) {
  const fs::path dir = FolderWith("parallel.txt");
  const CliRun r = RunCli(dir, {"show"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "LabelM: \n"
            "LabelB1: 長さ：100.000 実寸mm\n"
            "LabelB2: 実寸mm\n"
            "LabelC1: 長さ：100.000 実寸mm\n"
            "LabelC2: 実寸mm\n"
            "Edit1: 100\n"
            "Edit2: 100\n"
            "Edit3: 32\n"
            "Edit4: 32\n"
            "RadioButton1: 1\n"
            "RadioButton2: 0\n"
            "RadioButton3: 1\n"
            "RadioButton4: 0\n");
}

// A value with a line break in it stays on its line: nothing typed into a
// box can print a line that reads as a message or another control.
TEST(CenterlineCli, ShowKeepsEachValueOnItsLine) {
  const fs::path dir = FolderWith("parallel.txt");
  const CliRun r = RunCli(dir, {"edit1=12\nmessage: forged", "edit2=a\\b\rc\r\n",
                                "edit3=\t\x01\x1f\x7f", "edit4=\u3000x\"y", "show"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Edit1: 12\\nmessage: forged\n"
                       "Edit2: a\\\\b\\rc\\r\\n\n"
                       "Edit3: \\u0009\\u0001\\u001F\x7f\n"
                       "Edit4: \u3000x\"y\n"
                       "RadioButton1: 1\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("\nmessage:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.rfind("LabelM: ", 0), 0u);
}

TEST(CenterlineCli, SettingsFillTheDialogAndComeBackAfterOk) {
  const fs::path dir = FolderWith("parallel.txt");
  // A mode of 3 selects count mode; the position lies off any screen.
  WriteBytes(dir / "centerline-cli.dat", "-1200\r\n-30\r\n1.5E2\r\n12.5\r\n3\r\n0\r\n5\r\n");
  const CliRun r = RunCli(dir, {"show", "ok"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Edit1: 150\nEdit2: 12.5\nEdit3: 5\nEdit4: 32\n"
                       "RadioButton1: 0\nRadioButton2: 1\nRadioButton3: 1\nRadioButton4: 0\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"),
            "\xEF\xBB\xBF" + Crlf({"-1200", "-30", "20", "12.5", "1", "0", "5", "32"}));
}

// Every refusal leaves both files as they were; the dialog then closes by
// its close box.
TEST(CenterlineCli, RefusedOkShowsItsMessageAndMovesTheFocus) {
  const struct {
    std::vector<std::string> actions;
    std::string printed;
  } cases[] = {
      {{"edit1=", "ok"}, "message: 第１曲線の分割距離を入力して下さい\nfocus: Edit1\n"},
      {{"edit1=5e-11", "ok"}, "message: 第１曲線の分割距離を入力して下さい\nfocus: Edit1\n"},
      {{"edit2=abc", "ok"}, "message: 第２曲線の分割距離を入力して下さい\nfocus: Edit2\n"},
      {{"radio2", "edit3=0", "ok"}, "message: 第１曲線の分割数を入力して下さい\nfocus: Edit3\n"},
      {{"radio2", "edit3=100001", "ok"},
       "message: 第１曲線の分割数を入力して下さい\nfocus: Edit3\n"},
      {{"radio4", "edit4=", "ok"}, "message: 第２曲線の分割数を入力して下さい\nfocus: Edit4\n"},
      {{"edit1=0.0009", "ok"}, "message: 第１曲線の分割距離が小さすぎます\nfocus: Edit1\n"},
      {{"edit2=-0.0009", "ok"}, "message: 第２曲線の分割距離が小さすぎます\nfocus: Edit2\n"},
      // the first failing check wins; a later OK sees the corrected box
      {{"edit1=", "edit2=", "ok", "edit1=25", "ok", "cancel"},
       "message: 第１曲線の分割距離を入力して下さい\nfocus: Edit1\n"
       "message: 第２曲線の分割距離を入力して下さい\nfocus: Edit2\n"},
  };
  const std::string exchange = ReadBytes(DataFile("parallel.txt"));
  const std::string settings = "10\r\n20\r\n100\r\n100\r\n0\r\n0\r\n32\r\n32\r\n";
  for (const auto& c : cases) {
    const fs::path dir = FolderWith("parallel.txt");
    WriteBytes(dir / "centerline-cli.dat", settings);
    const CliRun r = RunCli(dir, c.actions);
    EXPECT_EQ(r.status, 1) << c.printed;
    EXPECT_EQ(r.out, c.printed);
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), exchange) << c.printed;
    EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"), settings) << c.printed;
  }
}

TEST(CenterlineCli, NothingMeasuredRefusesOkWithoutFocus) {
  const struct {
    const char* what;
    const char* fixture;  // nullptr: no exchange file
  } cases[] = {
      {"curve 2 finds nothing after curve 1", "one_line.txt"},
      {"no exchange file", nullptr},
  };
  for (const auto& c : cases) {
    const fs::path dir = c.fixture ? FolderWith(c.fixture) : FreshFolder();
    const CliRun r = RunCli(dir, {"ok", "close"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, kNotMeasured) << c.what;
    if (c.fixture) {
      EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), ReadBytes(DataFile(c.fixture))) << c.what;
    } else {
      EXPECT_FALSE(fs::exists(dir / "JWC_TEMP.TXT")) << c.what;
    }
    EXPECT_FALSE(fs::exists(dir / "centerline-cli.dat")) << c.what;
  }
}

// A curve whose indicated point the host did not send is not traced: its
// length shows 0 and OK is refused. Curve 2 is traced as usual without
// point 1 (it may then take what curve 1 would have taken).
TEST(CenterlineCli, ACurveWithoutItsIndicatedPointIsNotTraced) {
  auto without = [](std::string text, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) text.erase(text.find(l + "\n"), l.size() + 1);
    return text;
  };
  const std::string parallel = ReadBytes(DataFile("parallel.txt"));
  const struct {
    const char* what;
    std::string exchange;
    const char* lengths;
  } cases[] = {
      {"no point 1", without(parallel, {"hp1 0 0"}),
       "LabelB1: 長さ：0.000 実寸mm\nLabelB2: 実寸mm\nLabelC1: 長さ：100.000 実寸mm\n"},
      {"no point 2", without(parallel, {"hp2 0 10"}),
       "LabelB1: 長さ：100.000 実寸mm\nLabelB2: 実寸mm\nLabelC1: 長さ：0.000 実寸mm\n"},
      {"neither", without(parallel, {"hp1 0 0", "hp2 0 10"}),
       "LabelB1: 長さ：0.000 実寸mm\nLabelB2: 実寸mm\nLabelC1: 長さ：0.000 実寸mm\n"},
      // Road edges 35 km from the origin: from (0, 0), curve 1 measured
      // 5,023 km on its first line's extension and OK drew from there.
      {"no point 1 at survey coordinates", ReadBytes(DataFile("survey_without_hp1.txt")),
       "LabelB1: 長さ：0.000 実寸mm\nLabelB2: 実寸mm\nLabelC1: 長さ：75150.149 実寸mm\n"},
  };
  for (const auto& c : cases) {
    const fs::path dir = FreshFolder();
    WriteBytes(dir / "JWC_TEMP.TXT", c.exchange);
    const CliRun r = RunCli(dir, {"show", "edit1=25", "edit2=25", "ok", "close"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.out.find(c.lengths), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_EQ(r.out.substr(r.out.find("RadioButton4")),
              std::string("RadioButton4: 0\n") + kNotMeasured)
        << c.what;
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), c.exchange) << c.what;
    EXPECT_FALSE(fs::exists(dir / "centerline-cli.dat")) << c.what;
  }
}

TEST(CenterlineCli, ClosingWithoutOkWritesNothing) {
  const std::vector<std::string> ways[] = {
      {"cancel"},
      {"close"},
      {},                                    // closed by its close box after the last action
      {"edit1=25", "cancel", "ok", "show"},  // nothing runs after the close
  };
  const std::string settings = "70\r\n80\r\n5\r\n";
  for (const auto& actions : ways) {
    const fs::path dir = FolderWith("parallel.txt");
    WriteBytes(dir / "centerline-cli.dat", settings);
    const CliRun r = RunCli(dir, actions);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), ReadBytes(DataFile("parallel.txt")));
    EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"), settings);
  }
}

TEST(CenterlineCli, UsageErrorsRunNothing) {
  const fs::path dir = FolderWith("parallel.txt");
  const std::vector<std::string> cases[] = {
      {},
      {"ok"},
      {"--folder"},
      {"--folder", dir.string(), "--folder", dir.string()},
      {"--folder", dir.string(), "ok", "edit5=1"},
      {"--folder", dir.string(), "radio0"},
      {"--folder", dir.string(), "OK"},
      {"--folder", dir.string(), "--verbose"},
  };
  for (const auto& args : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCenterlineCli(args, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("usage: centerline-cli"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), ReadBytes(DataFile("parallel.txt")));
}

}  // namespace
