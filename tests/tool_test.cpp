// The center-line tool: endpoint table, measuring, dividing and the settings
// file, driven through the headless dialog on real exchange files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "helpers/MyFunc.h"
#include "platform/HeadlessFormView.h"
#include "tests/TestSupport.h"
#include "tool/ChainWalk.h"
#include "tool/Unit1.h"

using support::DataFile;
using support::FolderWith;
using support::FreshFolder;
using support::ReadBytes;
using support::WriteBytes;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The dialog on a program folder, shown.
struct Dialog {
  explicit Dialog(const fs::path& dir) : form(view, (dir / "centerline-cli").u16string()) {
    view.Bind(form.Events());
    view.Show();
  }
  plat::HeadlessFormView view;
  TForm1 form;
};

// The walks of the dialog's drawing, fresh: every entry available.
struct Walks {
  explicit Walks(const fs::path& dir) : d(dir), walk(*d.form.JG) {}
  // Both curves measured from the indicated points, as at start-up.
  void StartUp(double& lenA, double& lenB) {
    lenA = walk.Measure(d.form.JG->IPoints[1].x, d.form.JG->IPoints[1].y);
    lenB = walk.Measure(d.form.JG->IPoints[2].x, d.form.JG->IPoints[2].y);
  }
  Dialog d;
  ChainWalk walk;
};

// Separate chains of lines and arcs; see the fixture for the layout.
TEST(EndpointTable, MeasuresEachChainFromItsIndicatedPoint) {
  Walks w(FolderWith("network.txt"));
  const struct {
    const char* what;
    double x, y;
    double length;
  } cases[] = {
      {"line, quarter arc, line; stops at the colour change", 0, 0, 10 + 5 * kPi + 20},
      {"the colour-2 line from its end", 30, 30, 10},
      {"a junction continues with the lowest index", 100, 0, 15},
      {"joins at 5e-11, stops at 2e-10", 200, 0, 20},
      {"start on the extension of the first line", 295, 3, 15},
      {"start exactly on an endpoint", 300, 0, 10},
      {"arc from its start", 610, 0, 5 * kPi},
      {"arc from its end", 600, 10, 5 * kPi},
      {"tilted elliptic arc from its end", 697.5, 4.330127018922193,
       EllipseArcLength(700, 0, 10, 0.5, 0, 90, 30)},
      {"a length that overflows measures nothing", 0, 1000, 0},
  };
  for (const auto& c : cases) {
    w.walk.ResetFlags();
    EXPECT_NEAR(w.walk.Measure(c.x, c.y), c.length, 1e-9) << c.what;
  }
}

TEST(EndpointTable, LeavesOutClosedAndFlatArcsButKeepsTheirIndex) {
  Walks w(FolderWith("network.txt"));
  // 11 lines, then 5 arcs of which the closed one (1) and the flat one (2)
  // have no ends in the table.
  ASSERT_EQ(w.walk.Count(), 2 * 11 + 2 * 3);
  std::vector<int> arcs;
  for (int i = 0; i < w.walk.Count(); ++i) {
    const TPntField& p = w.walk.Table()[i];
    EXPECT_EQ(p.t2, i % 2);
    if (p.t1 == 1) arcs.push_back(p.n);
  }
  EXPECT_EQ(arcs, (std::vector<int>{0, 0, 3, 3, 4, 4}));
}

TEST(EndpointTable, CurveTwoCannotTakeWhatCurveOneTook) {
  Walks w(FolderWith("one_line.txt"));
  Dialog& d = w.d;
  double lenA = -1, lenB = -1;
  w.StartUp(lenA, lenB);
  EXPECT_DOUBLE_EQ(lenA, 100);
  EXPECT_EQ(lenB, 0);
  EXPECT_EQ(d.view.GetText(plat::Ctl::LabelB1), u"長さ：100.000 実寸mm");
  EXPECT_EQ(d.view.GetText(plat::Ctl::LabelC1), u"長さ：0.000 実寸mm");
  // With no available entry the label keeps the search text.
  EXPECT_EQ(d.view.GetText(plat::Ctl::LabelM), u"分割開始点を検索中です");
}

TEST(EndpointTable, StartUpShowsBothLengths) {
  Walks w(FolderWith("network.txt"));
  Dialog& d = w.d;
  double lenA = -1, lenB = -1;
  w.StartUp(lenA, lenB);
  EXPECT_NEAR(lenA, 10 + 5 * kPi + 20, 1e-9);
  EXPECT_DOUBLE_EQ(lenB, 10);
  EXPECT_EQ(d.view.GetText(plat::Ctl::LabelB1), u"長さ：45.708 実寸mm");
  EXPECT_EQ(d.view.GetText(plat::Ctl::LabelC1), u"長さ：10.000 実寸mm");
  EXPECT_EQ(d.view.GetText(plat::Ctl::LabelB2), u"実寸mm");
  EXPECT_EQ(d.view.GetText(plat::Ctl::LabelM), u"");
}

// The run repeats the walks of start-up; a walk is repeated only from the
// same point with the flags as they were, anything else is searched anew.
TEST(EndpointTable, MeasuringAgainFindsWhatTheFlagsLeave) {
  Walks w(FolderWith("network.txt"));
  double lenA = -1, lenB = -1;
  w.StartUp(lenA, lenB);
  // Both curves are walked: (0, 0) now starts on the line at (100, 0), on
  // its extension, and the junction at (110, 0) turns up to (110, 5).
  EXPECT_DOUBLE_EQ(w.walk.Measure(0, 0), 110 + 5);
  w.walk.ResetFlags();
  EXPECT_DOUBLE_EQ(w.walk.Measure(30, 30), 10);
  EXPECT_EQ(w.walk.Measure(0, 0), lenA);
  w.walk.ResetFlags();
  EXPECT_EQ(w.walk.Measure(0, 0), lenA);
  // Curve 1 is walked, the colour-2 line is not: (0, 0) starts on it.
  EXPECT_DOUBLE_EQ(w.walk.Measure(0, 0), 30);
}

struct Pt {
  double x, y;
};

TEST(DivideCurve, CarriesTheDistanceAcrossElements) {
  Walks w(FolderWith("network.txt"));
  const struct {
    const char* what;
    Pt from;
    double dist;
    std::vector<Pt> points;
    Pt end;
  } cases[] = {
      {"line, quarter arc of radius 10 from 270 degrees, line",
       {0, 0},
       10,
       {{0, 0},
        {10, 0},
        {10 + 10 * std::sin(1.0), 10 - 10 * std::cos(1.0)},
        {20, 10 + 20 - 5 * kPi},
        {20, 10 + 30 - 5 * kPi}},
       {20, 30}},
      {"snapped onto the extension of a line",
       {295, 3},
       4,
       {{295, 0}, {299, 0}, {303, 0}, {307, 0}},
       {310, 0}},
      {"arc walked backward from its end",
       {600, 10},
       4,
       {{600, 10},
        {600 + 10 * std::sin(0.4), 10 * std::cos(0.4)},
        {600 + 10 * std::sin(0.8), 10 * std::cos(0.8)},
        {600 + 10 * std::sin(1.2), 10 * std::cos(1.2)}},
       {610, 0}},
  };
  for (const auto& c : cases) {
    w.walk.ResetFlags();
    std::vector<TPntField2> pts(c.points.size() + 12);
    int cnt = -1;
    double ex = -1, ey = -1;
    w.walk.Divide(cnt, pts, c.from.x, c.from.y, c.dist, static_cast<int>(pts.size()) - 1, ex, ey);
    ASSERT_EQ(cnt, static_cast<int>(c.points.size())) << c.what;
    for (int i = 0; i < cnt; ++i) {
      EXPECT_NEAR(pts[i].x, c.points[i].x, 1e-9) << c.what << " point " << i;
      EXPECT_NEAR(pts[i].y, c.points[i].y, 1e-9) << c.what << " point " << i;
    }
    EXPECT_NEAR(ex, c.end.x, 1e-9) << c.what;
    EXPECT_NEAR(ey, c.end.y, 1e-9) << c.what;
  }
}

// Parametric angle (degrees) of a point of the fixture's tilted ellipse:
// centre (700, 0), radius 10, flattening 0.5, tilt 30 degrees.
double EllipseAngle(double x, double y, double* offEllipse) {
  double u = 0, v = 0;
  RotatePoint(x, y, 700, 0, -30, u, v);
  u = (u - 700) / 10;
  v = v / 5;
  *offEllipse = std::fabs(u * u + v * v - 1);
  return AngleOfDeg(u, v);
}

TEST(DivideCurve, WalksATiltedEllipticArcBackFromItsEnd) {
  Walks w(FolderWith("network.txt"));
  w.walk.ResetFlags();
  std::vector<TPntField2> pts(20);
  int cnt = 0;
  double ex = 0, ey = 0;
  w.walk.Divide(cnt, pts, 697.5, 4.330127018922193, 3, static_cast<int>(pts.size()) - 1, ex, ey);
  // A quarter of the ellipse, about 12.11 long: the start and 4 points.
  ASSERT_EQ(cnt, 5);
  double off = 0;
  EXPECT_NEAR(EllipseAngle(pts[0].x, pts[0].y, &off), 90, 1e-6);
  double previous = EllipseAngle(pts[0].x, pts[0].y, &off);
  for (int i = 1; i < cnt; ++i) {
    const double a = EllipseAngle(pts[i].x, pts[i].y, &off);
    EXPECT_LT(off, 1e-9) << "point " << i << " lies on the ellipse";
    EXPECT_LT(a, previous) << "point " << i << " runs clockwise";
    EXPECT_NEAR(EllipseArcLength(700, 0, 10, 0.5, a, previous, 30), 3, 1e-6) << "point " << i;
    previous = a;
  }
  // The chain ends at the arc's start point.
  EXPECT_NEAR(ex, 700 + 10 * std::cos(kPi / 6), 1e-9);
  EXPECT_NEAR(ey, 10 * std::sin(kPi / 6), 1e-9);
}

TEST(DivideCurve, AFullListTakesNoMorePointsButTheWalkGoesOn) {
  Walks w(FolderWith("network.txt"));
  w.walk.ResetFlags();
  std::vector<TPntField2> pts(2);
  int cnt = 0;
  double ex = 0, ey = 0;
  w.walk.Divide(cnt, pts, 0, 0, 1, static_cast<int>(pts.size()) - 1, ex, ey);
  EXPECT_EQ(cnt, 2);
  EXPECT_DOUBLE_EQ(pts[1].x, 1);
  EXPECT_DOUBLE_EQ(ex, 20);
  EXPECT_DOUBLE_EQ(ey, 30);
  // The whole chain was walked: its three elements are taken.
  for (int i : {0, 1, 2, 3, 22, 23}) EXPECT_FALSE(w.walk.Table()[i].fl) << "entry " << i;
  EXPECT_TRUE(w.walk.Table()[4].fl) << "the colour-2 line is not part of the chain";
}

using Settings = TForm1::Settings;

void ExpectSettings(const Settings& got, const Settings& e, const char* what) {
  EXPECT_EQ(got.Fmx, e.Fmx) << what;
  EXPECT_EQ(got.Fmy, e.Fmy) << what;
  EXPECT_EQ(got.distA, e.distA) << what;
  EXPECT_EQ(got.distB, e.distB) << what;
  EXPECT_EQ(got.chA, e.chA) << what;
  EXPECT_EQ(got.chB, e.chB) << what;
  EXPECT_EQ(got.bunA, e.bunA) << what;
  EXPECT_EQ(got.bunB, e.bunB) << what;
}

TEST(SettingsFile, ReadsWhatIsThereAndDefaultsTheRest) {
  const struct {
    const char* what;
    const char* bytes;  // nullptr: no file
    Settings expected;
  } cases[] = {
      {"full, with a byte-order mark and LF only",
       "\xEF\xBB\xBF-1200\n-30\n1.5E2\n7\n3\n-1\n5\n6\n",
       {-1200, -30, 150, 7, 3, -1, 5, 6}},
      {"three lines", "120\r\n80\r\n12.5\r\n", {120, 80, 12.5, 100, 0, 0, 32, 32}},
      {"empty and malformed lines read as 0",
       "\r\n50\r\n12,5\r\nx\r\n1\r\n1\r\nabc\r\n 9 \r\n",
       {0, 50, 0, 0, 1, 1, 0, 0}},
      {"an empty file", "", {50, 50, 100, 100, 0, 0, 32, 32}},
      {"lines after the eighth are ignored",
       "1\n2\n3\n4\n0\n1\n7\n8\n9\n10\n",
       {1, 2, 3, 4, 0, 1, 7, 8}},
      {"lines after the eighth beyond ASCII and without a final break",
       "1\r\n2\r\n3\r\n4\r\n0\r\n1\r\n7\r\n8\r\n\x82\xA0\r\n\x93\xFA",
       {1, 2, 3, 4, 0, 1, 7, 8}},
      {"eight lines, the last without a break", "1\n2\n3\n4\n0\n1\n7\n8", {1, 2, 3, 4, 0, 1, 7, 8}},
      {"no file", nullptr, {50, 50, 100, 100, 0, 0, 32, 32}},
  };
  const fs::path dir = FreshFolder();
  plat::HeadlessFormView view;
  TForm1 form(view, (dir / "centerline-cli").u16string());
  // Each case follows one that left other values, so defaults must be set
  // again, not kept.
  for (const auto& c : cases) {
    const fs::path dat = dir / "centerline-cli.dat";
    fs::remove(dat);
    if (c.bytes) WriteBytes(dat, c.bytes);
    form.OpenDatFile();
    ExpectSettings(form.CurrentSettings(), c.expected, c.what);
  }
}

TEST(SettingsFile, WritesEightLinesAsUtf8WithCrLf) {
  const fs::path dir = FreshFolder();
  plat::HeadlessFormView view;
  TForm1 form(view, (dir / "centerline-cli").u16string());
  // 0.33333333333333331 reads as the double nearest 1/3; written back, it
  // takes 15 significant digits.
  WriteBytes(dir / "centerline-cli.dat",
             "-1200\n30\n0.33333333333333331\n1000000000000000\n1\n0\n100000\n32\n");
  form.OpenDatFile();
  ExpectSettings(form.CurrentSettings(), {-1200, 30, 1.0 / 3, 1e15, 1, 0, 100000, 32}, "read");
  form.SaveDatFile();
  EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"),
            "\xEF\xBB\xBF-1200\r\n30\r\n0.333333333333333\r\n1E15\r\n1\r\n0\r\n100000\r\n32\r\n");
  // Nothing else is left in the folder.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
