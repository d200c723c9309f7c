// The widths and sections report: its bytes, its rows against the line the
// writer wrote, its numbers against shapes whose widths are known, and when
// it is written and when not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "helpers/MyFunc.h"
#include "platform/Codepage.h"
#include "platform/FileSystem.h"
#include "tests/TestSupport.h"
#include "tool/SectionReport.h"

using support::CliRun;
using support::Crlf;
using support::ReadBytes;
using support::RunCli;
namespace fs = std::filesystem;

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kHeadings = "追加距離,中心線X,中心線Y,幅,第１曲線X,第１曲線Y,第２曲線X,第２曲線Y";

fs::path ReportData(const std::string& name) { return fs::path(CL_TEST_DATA) / "report" / name; }

// A program folder holding a copy of a report fixture as its exchange file.
fs::path FolderWithReportData(const std::string& name) {
  const fs::path dir = support::FreshFolder();
  fs::copy_file(ReportData(name), dir / "JWC_TEMP.TXT");
  return dir;
}

std::vector<std::string> SplitOn(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t p; (p = s.find(sep, at)) != std::string::npos; at = p + sep.size())
    out.push_back(s.substr(at, p - at));
  out.push_back(s.substr(at));
  return out;
}

// The report's lines: it must begin with the byte-order mark and end every
// line, the last too, with CR LF, and hold no other line break.
std::vector<std::string> ReportLines(const std::string& bytes) {
  EXPECT_EQ(bytes.substr(0, 3), kBom);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  std::vector<std::string> lines = SplitOn(bytes.substr(3, bytes.size() - 5), "\r\n");
  for (const std::string& l : lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos);
  return lines;
}

// The vertices of the answer's polyline as written: the first segment's
// start, then every segment's end, each as its two number texts.
std::vector<std::vector<std::string>> WrittenVertices(const std::string& answer) {
  std::vector<std::vector<std::string>> out;
  bool inside = false;
  for (const std::string& line : SplitOn(answer, "\r\n")) {
    if (line == "pl" || line == "#") {
      inside = line == "pl";
      continue;
    }
    if (!inside) continue;
    const std::vector<std::string> v = SplitOn(line, " ");
    if (out.empty()) out.push_back({v[0], v[1]});
    out.push_back({v[2], v[3]});
  }
  return out;
}

double Num(const std::string& s) { return ToFloat(plat::Utf8ToUtf16(s)); }

TEST(SectionReport, ParallelEdgesSixApart) {
  // Divided every 25: five vertices halfway; the closing segment, from the
  // last pair's midpoint to the ends' midpoint, has no length and is left
  // out, so it makes no row. The equidistant line is the same line here.
  const std::string expected =
      kBom + Crlf({kHeadings, "0,0,3,6,0,0,0,6", "25,25,3,6,25,0,25,6", "50,50,3,6,50,0,50,6",
                   "75,75,3,6,75,0,75,6", "100,100,3,6,100,0,100,6"});
  for (bool equidistant : {false, true}) {
    const fs::path dir = FolderWithReportData("parallel6.txt");
    std::vector<std::string> args = {"--report", (dir / "report.csv").string(), "edit1=25",
                                     "edit2=25", "ok"};
    if (equidistant) args.insert(args.begin(), "--equidistant");
    const CliRun r = RunCli(dir, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(dir / "report.csv"), expected) << "equidistant " << equidistant;
    EXPECT_EQ(WrittenVertices(ReadBytes(dir / "JWC_TEMP.TXT")).size(), 5u);
  }
}

// A quarter ring between arcs of radius 4000 and 10000 about a centre away
// from the origin: every vertex between them has the width 6000, and its
// nearest points lie on the ray from the centre through it.
TEST(SectionReport, QuarterRingWidthIsTheRadiiDifference) {
  const double cx = 35012.5, cy = -8740.25, r1 = 4000, r2 = 10000;
  const struct {
    bool equidistant;
    std::vector<std::string> actions;
  } cases[] = {
      {false, {"edit1=1000", "edit2=1000", "ok"}},
      {true, {"edit1=1000", "edit2=1000", "ok"}},
      {false, {"radio2", "radio4", "edit3=24", "edit4=24", "ok"}},
      {true, {"radio2", "radio4", "edit3=24", "edit4=24", "ok"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.equidistant ? "equidistant, " : "") + c.actions[0]);
    const fs::path dir = FolderWithReportData("ring.txt");
    std::vector<std::string> args = {"--report", (dir / "report.csv").string()};
    if (c.equidistant) args.push_back("--equidistant");
    args.insert(args.end(), c.actions.begin(), c.actions.end());
    ASSERT_EQ(RunCli(dir, args).status, 0);
    const std::vector<std::string> lines = ReportLines(ReadBytes(dir / "report.csv"));
    const auto written = WrittenVertices(ReadBytes(dir / "JWC_TEMP.TXT"));
    ASSERT_GE(written.size(), 8u);
    ASSERT_EQ(lines.size(), written.size() + 1);
    EXPECT_EQ(lines[0], kHeadings);
    double station = 0.0;
    for (std::size_t i = 0; i < written.size(); ++i) {
      const std::vector<std::string> f = SplitOn(lines[i + 1], ",");
      ASSERT_EQ(f.size(), 8u) << lines[i + 1];
      // The vertex as the answer holds it, digit for digit.
      EXPECT_EQ(f[1], written[i][0]);
      EXPECT_EQ(f[2], written[i][1]);
      const double x = Num(f[1]), y = Num(f[2]);
      if (i > 0) station += std::hypot(x - Num(written[i - 1][0]), y - Num(written[i - 1][1]));
      EXPECT_NEAR(Num(f[0]), station, 1e-8) << "station, row " << i;
      EXPECT_NEAR(Num(f[3]), r2 - r1, 1e-8) << "width, row " << i;
      const double d = std::hypot(x - cx, y - cy);
      EXPECT_NEAR(Num(f[4]), cx + (x - cx) * r1 / d, 1e-8) << "curve 1, row " << i;
      EXPECT_NEAR(Num(f[5]), cy + (y - cy) * r1 / d, 1e-8) << "curve 1, row " << i;
      EXPECT_NEAR(Num(f[6]), cx + (x - cx) * r2 / d, 1e-8) << "curve 2, row " << i;
      EXPECT_NEAR(Num(f[7]), cy + (y - cy) * r2 / d, 1e-8) << "curve 2, row " << i;
    }
    // The default line divided every 1000 is the one the Windows program's
    // end-to-end run must match byte for byte.
    if (!c.equidistant && c.actions[0] == "edit1=1000") {
      EXPECT_EQ(ReadBytes(dir / "report.csv"), ReadBytes(ReportData("ring_1000.csv")));
    }
  }
}

// The rows follow the writer: fed the same vertices, S_Line leaves out the
// same segments, and the rows' texts are the segments' texts.
TEST(SectionReport, RowsAreTheVerticesTheWriterWrote) {
  const std::vector<std::vector<TPntField2>> lines = {
      // A step below the tolerance first, one in the middle, one at the end.
      {{0, 0}, {5e-11, 0}, {10, 0}, {10, 9e-11}, {10, 10}, {10 + 1e-11, 10}},
      // Steps that each stay below the tolerance but together pass it: each
      // segment is measured from where the last one ended, written or not.
      {{0, 0}, {6e-11, 0}, {1.2e-10, 0}, {1.8e-10, 0}, {3, 4}},
      // Nothing but steps below the tolerance: nothing written, no rows.
      {{1, 1}, {1 + 5e-11, 1 - 5e-11}},
      {{1, 1}},
      {},
  };
  const std::vector<ChainPiece> curve1 = {support::LinePiece(-1, -1, 20, -1)};
  const std::vector<ChainPiece> curve2 = {support::LinePiece(-1, 30, 20, 30)};
  for (const std::vector<TPntField2>& v : lines) {
    TJGdata jg;
    for (std::size_t i = 1; i < v.size(); ++i) jg.S_Line(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y);
    std::string answer = "pl\r\n";
    for (const std::string& l : support::BufferedLines(jg)) answer += l + "\r\n";
    const auto written = WrittenVertices(answer + "#\r\n");
    const std::vector<SectionRow> rows = SectionRows(v, curve1, curve2);
    ASSERT_EQ(rows.size(), written.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(plat::Utf16ToUtf8(FloatToText(rows[i].x)), written[i][0]);
      EXPECT_EQ(plat::Utf16ToUtf8(FloatToText(rows[i].y)), written[i][1]);
    }
  }
  // The stations sum the written segments: 10 - 5e-11, then 10 more.
  const std::vector<SectionRow> rows = SectionRows(lines[0], curve1, curve2);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].station, 0.0);
  EXPECT_EQ(rows[1].station, 10 - 5e-11);
  EXPECT_DOUBLE_EQ(rows[2].station, 20 - 5e-11 - 9e-11);
  EXPECT_EQ(SectionReportText({}), kBom + kHeadings + "\r\n");
}

TEST(SectionReport, ALongLineEndsAtItsLength) {
  // 100,000 segments of a tenth, back and forth: summed plainly, the
  // stations drift to 10000.0000000188 by the end; the line is 10000 long
  // to every digit the report writes.
  std::vector<TPntField2> v;
  for (int k = 0; k <= 100000; ++k) v.push_back({0.0, k % 2 ? 0.1 : 0.0});
  const std::vector<SectionRow> rows =
      SectionRows(v, {support::LinePiece(-1, -2, 1, -2)}, {support::LinePiece(-1, 3, 1, 3)});
  ASSERT_EQ(rows.size(), v.size());
  EXPECT_EQ(FloatToText(rows.back().station), u"10000");
  EXPECT_EQ(FloatToText(rows[50000].station), u"5000");
  EXPECT_EQ(rows[777].width, 5.0);
}

TEST(SectionReport, CurvesWithoutPiecesLeaveTheirCellsNotANumber) {
  const std::vector<SectionRow> rows =
      SectionRows({{0, 0}, {1, 0}}, {support::LinePiece(0, -2, 1, -2)}, {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].y1, -2.0);
  EXPECT_TRUE(std::isnan(rows[1].width));
  EXPECT_TRUE(std::isnan(rows[1].x2));
  EXPECT_EQ(SplitOn(SectionReportText(rows), "\r\n")[2], "1,1,0,NAN,1,-2,NAN,NAN");
}

// Without --report every output is as before: the answer, the settings and
// what is printed, byte for byte; nothing else appears in the folder.
TEST(SectionReport, NoReportWithoutTheFlag) {
  for (bool equidistant : {false, true}) {
    std::vector<std::string> actions = {"edit1=700", "edit2=1300", "show", "ok"};
    if (equidistant) actions.insert(actions.begin(), "--equidistant");
    const fs::path plain = FolderWithReportData("ring.txt");
    const CliRun a = RunCli(plain, actions, true);
    const fs::path with = plain / "with";
    fs::create_directories(with);
    fs::copy_file(ReportData("ring.txt"), with / "JWC_TEMP.TXT");
    actions.insert(actions.begin(), {"--report", (with / "r.csv").string()});
    const CliRun b = RunCli(with, actions, true);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(ReadBytes(plain / "JWC_TEMP.TXT"), ReadBytes(with / "JWC_TEMP.TXT"));
    EXPECT_EQ(ReadBytes(plain / "centerline-cli.dat"), ReadBytes(with / "centerline-cli.dat"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(plain))
      if (e.path().filename() != "with") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"JWC_TEMP.TXT", "centerline-cli.dat"}));
    EXPECT_TRUE(fs::exists(with / "r.csv"));
  }
}

// Only an accepted OK whose answer was written leaves a report.
TEST(SectionReport, OnlyAfterAWrittenAnswer) {
  const std::vector<std::string> closes[] = {
      {"edit1=25", "edit2=25", "cancel"},
      {"edit1=25", "edit2=25", "close"},
      {"edit1=0", "ok", "close"},
      {"edit1=25", "edit2=25"},
  };
  for (const auto& actions : closes) {
    const fs::path dir = FolderWithReportData("parallel6.txt");
    std::vector<std::string> args = {"--report", (dir / "r.csv").string()};
    args.insert(args.end(), actions.begin(), actions.end());
    EXPECT_EQ(RunCli(dir, args).status, 1);
    EXPECT_FALSE(fs::exists(dir / "r.csv")) << actions.back();
  }
  // The answer cannot be written: no report either.
  static int reportWrites = 0;
  reportWrites = 0;
  plat::SetFileFaultHook([](plat::FileStep step, const std::u16string& path) {
    const bool answer = path.size() >= 12 && path.substr(path.size() - 12) == u"JWC_TEMP.TXT";
    if (step == plat::FileStep::Create && !answer) ++reportWrites;
    return answer && step == plat::FileStep::Create;
  });
  const fs::path dir = FolderWithReportData("parallel6.txt");
  RunCli(dir, {"--report", (dir / "r.csv").string(), "edit1=25", "edit2=25", "ok"});
  plat::SetFileFaultHook(nullptr);
  EXPECT_FALSE(fs::exists(dir / "r.csv"));
  // Only the settings file was written.
  EXPECT_EQ(reportWrites, 1);
}

// A report that cannot be written is told by a message; the answer is
// written all the same, and a report already there stays as it was.
TEST(SectionReport, AnUnwritableReportIsTold) {
  const std::string message =
      "に書き込めませんでした。表計算ソフトで開いていないか、フォルダに書き込めるか確認して下さ"
      "い。\n";
  const std::string answer = Crlf({"lg2", "ly5", "lc3", "lt2", "lw4", "pl", "0 3 25 3", "25 3 50 3",
                                   "50 3 75 3", "75 3 100 3", "#"});
  {  // Into a folder that does not exist.
    const fs::path dir = FolderWithReportData("parallel6.txt");
    const CliRun r = RunCli(
        dir, {"--report", (dir / "absent").string() + "/幅.csv", "edit1=25", "edit2=25", "ok"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "message: 幅.csv" + message);
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), answer);
    EXPECT_FALSE(fs::exists(dir / "absent"));
  }
  {  // Onto a folder of that name.
    const fs::path dir = FolderWithReportData("parallel6.txt");
    fs::create_directories(dir / "r.csv");
    const CliRun r =
        RunCli(dir, {"--report", (dir / "r.csv").string(), "edit1=25", "edit2=25", "ok"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "message: r.csv" + message);
    EXPECT_TRUE(fs::is_directory(dir / "r.csv"));
  }
  {  // Held open by another program: the file cannot be replaced.
    const fs::path dir = FolderWithReportData("parallel6.txt");
    support::WriteBytes(dir / "centerline-report.csv", "old");
    plat::SetFileFaultHook([](plat::FileStep step, const std::u16string& path) {
      return step == plat::FileStep::Rename && path.size() >= 4 &&
             path.substr(path.size() - 4) == u".csv";
    });
    const CliRun r = RunCli(
        dir, {"--report", (dir / "centerline-report.csv").string(), "edit1=25", "edit2=25", "ok"});
    plat::SetFileFaultHook(nullptr);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "message: centerline-report.csv" + message);
    EXPECT_EQ(ReadBytes(dir / "centerline-report.csv"), "old");
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), answer);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3);
  }
}

TEST(SectionReport, UsageErrors) {
  const fs::path dir = FolderWithReportData("parallel6.txt");
  const std::vector<std::string> cases[] = {
      {"--folder", dir.string(), "--report"},
      {"--folder", dir.string(), "--report", ""},
      {"--folder", dir.string(), "--report", "a.csv", "--report", "b.csv", "ok"},
  };
  for (const auto& args : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCenterlineCli(args, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("usage: centerline-cli"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), ReadBytes(ReportData("parallel6.txt")));
}

}  // namespace
