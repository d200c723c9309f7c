// The equidistant vertices against a judge in 200-bit arithmetic: each
// vertex lies within 1e-12 of its rung's length of a root of the difference
// of the distances to the two chains, and no root lies nearer the rung's
// midpoint.
#ifdef CL_HAVE_MPFR

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"
#include "platform/NativePath.h"
#include "tests/EquidistantJudge.h"
#include "tests/TestSupport.h"
#include "tool/ChainWalk.h"
#include "tool/Equidistant.h"

namespace fs = std::filesystem;

namespace {

constexpr double kBound = 1e-12;
constexpr double kPi = 3.14159265358979323846;

struct Rungs {
  std::vector<ChainPiece> c1, c2;
  std::vector<TPntField2> on1, on2;
};

// A selection's curves traced and divided into `parts`, paired as the run
// pairs them, the end points last. The file is named as the drivers'
// arguments are (support::Arg), so that a folder named in the environment
// is read exactly as named.
Rungs RungsOf(const std::string& file, int parts) {
  TJGdata jg;
  std::u16string path;
  if (!plat::PathFromArgument(file, path)) {
    ADD_FAILURE() << "not a name this system can open as given: " << file;
    return {};
  }
  jg.OpenTempFile(path);
  Rungs r;
  ChainWalk walk(jg);
  const TJwwIndPoint p1 = jg.IPoints[1], p2 = jg.IPoints[2];
  const double lenA = walk.Measure(p1.x, p1.y), lenB = walk.Measure(p2.x, p2.y);
  if (!(lenA > 0 && lenB > 0)) return r;
  walk.ResetFlags();
  std::vector<TPntField2> a(parts + 12), b(parts + 12);
  int ca = 0, cb = 0;
  double ax = 0, ay = 0, bx = 0, by = 0;
  walk.Divide(ca, a, p1.x, p1.y, lenA / parts, parts + 11, ax, ay);
  walk.Divide(cb, b, p2.x, p2.y, lenB / parts, parts + 11, bx, by);
  const int m = std::min(ca, cb);
  r.on1.assign(a.begin(), a.begin() + m);
  r.on2.assign(b.begin(), b.begin() + m);
  r.on1.push_back({ax, ay});
  r.on2.push_back({bx, by});
  TraceCurves(jg, r.c1, r.c2);
  return r;
}

struct Tally {
  int rungs = 0, kept = 0, failed = 0;
  int flat = 0;    // the chains coincide along the rung: any point of it is a root
  int short_ = 0;  // rungs too short beside their coordinates for 1e-12 of their length
  double worst = 0.0;
  std::string first;  // the first failure, described
};

// Every `every`-th rung of r judged, the vertices those of EquidistantVertices.
void JudgeRungs(const Rungs& r, std::size_t every, const std::string& name, Tally& t) {
  const std::vector<TPntField2> v = EquidistantVertices(r.c1, r.c2, r.on1, r.on2);
  ASSERT_EQ(v.size(), r.on1.size()) << name;
  for (std::size_t i = 0; i < v.size(); i += every) {
    const judge::Rung rung(r.c1, r.c2, r.on1[i].x, r.on1[i].y, r.on2[i].x, r.on2[i].y);
    if (!(rung.Length() > 0)) continue;
    ++t.rungs;
    // Where the rung is shorter than a billionth of its coordinates, the
    // doubles near it are too coarse for 1e-12 of its length: there the
    // vertex is held to a few units in the last place of its coordinates.
    const double size = std::fabs(r.on1[i].x) + std::fabs(r.on1[i].y) + std::fabs(r.on2[i].x) +
                        std::fabs(r.on2[i].y);
    const bool coarse = rung.Length() < 1e-9 * size;
    t.short_ += coarse;
    const double bound =
        kBound + (coarse ? 4 * std::numeric_limits<double>::epsilon() * size / rung.Length() : 0.0);
    const judge::Verdict j = rung.Judge(v[i].x, v[i].y, std::max(1e-9, 4 * bound));
    if (j.flat) {
      ++t.flat;
      continue;
    }
    t.kept += j.kept;
    if (!coarse) t.worst = std::max(t.worst, j.error);
    const bool ok = j.kept ? j.nearest : (j.root && j.nearest && j.error <= bound);
    if (!ok) {
      ++t.failed;
      if (t.first.empty()) {
        std::ostringstream s;
        s.precision(17);
        s << name << " rung " << i << ": kept " << j.kept << " root " << j.root << " nearest "
          << j.nearest << " resolved " << j.resolved << " error " << j.error;
        t.first = s.str();
      }
    }
  }
}

// Built from pieces: rungs across zigzags with corners either way and tilted
// rungs, a chain that comes back near, an ellipse against a line.
using support::LinePiece;

struct Built {
  const char* name;
  Rungs r;
};

std::vector<Built> BuiltCases() {
  std::vector<Built> out;
  {
    Rungs r;
    auto zig1 = [](int k) { return k % 2 ? 1.5 : 0.0; };
    auto zig2 = [](int k) { return k % 2 ? 7.0 : 8.0; };
    for (int k = 0; k < 24; ++k) {
      r.c1.push_back(LinePiece(-60 + 5.0 * k, zig1(k), -55 + 5.0 * k, zig1(k + 1)));
      r.c2.push_back(LinePiece(-62.5 + 5.0 * k, zig2(k), -57.5 + 5.0 * k, zig2(k + 1)));
    }
    // The point at x of a zigzag from (x0, y0) through (x0 + 5, y1).
    auto on = [](double x, double x0, double y0, double y1) {
      const double u = (x - x0) / 5;
      const int k = static_cast<int>(std::floor(u));
      const double ya = k % 2 ? y1 : y0, yb = k % 2 ? y0 : y1;
      return TPntField2{x, ya + (u - k) * (yb - ya)};
    };
    for (double tilt : {-9.0, -4.0, 0.0, 2.5, 7.0})
      for (double x = -40; x <= 40; x += 1.37) {
        r.on1.push_back(on(x, -60, 0.0, 1.5));
        r.on2.push_back(on(x + tilt, -62.5, 8.0, 7.0));
      }
    out.push_back({"zigzags", r});
  }
  {
    // Curve 1 out along y = 0 and back above at y = 7; curve 2 at y = 10.
    Rungs r;
    for (int k = 0; k < 60; ++k) r.c1.push_back(LinePiece(k, 0, k + 1, 0));
    r.c1.push_back(LinePiece(60, 0, 60, 7));
    for (int k = 60; k > 20; --k) r.c1.push_back(LinePiece(k, 7, k - 1, 7));
    for (int k = 0; k < 60; ++k) r.c2.push_back(LinePiece(k, 10, k + 1, 10));
    for (double x = 0.5; x < 59; x += 0.9) {
      r.on1.push_back({x, 0});
      r.on2.push_back({x + 0.4, 10});
    }
    out.push_back({"comes back near", r});
  }
  {
    // An elliptic arc above a straight edge, rungs across both.
    Rungs r;
    ChainPiece e;
    e.arc = true;
    e.cx = 0;
    e.cy = 12;
    e.a = 30;
    e.b = 6;
    e.t0 = kPi + 0.1;
    e.sweep = kPi - 0.2;
    e.minx = -30;
    e.maxx = 30;
    e.miny = 6;
    e.maxy = 12;
    r.c1.push_back(LinePiece(-40, 0, 40, 0));
    r.c2.push_back(e);
    for (double x = -25; x <= 25; x += 2.3) {
      r.on1.push_back({x * 1.1, 0});
      r.on2.push_back({30 * std::cos(e.t0 + (x + 25) / 50 * e.sweep),
                       12 + 6 * std::sin(e.t0 + (x + 25) / 50 * e.sweep)});
    }
    out.push_back({"ellipse over a line", r});
  }
  return out;
}

TEST(EquidistantJudge, BuiltChainsWithinTheBoundAtTheNearestRoot) {
  for (const Built& b : BuiltCases()) {
    Tally t;
    JudgeRungs(b.r, 1, b.name, t);
    EXPECT_EQ(t.failed, 0) << t.first;
    EXPECT_GT(t.rungs - t.kept, 0) << b.name;  // roots were judged, not only midpoints
  }
}

TEST(EquidistantJudge, SelectionsWithinTheBoundAtTheNearestRoot) {
  // The fixtures with arcs, ellipses, corners and a bend, and the sample
  // drawings, divided coarsely and finely.
  const fs::path data(CL_TEST_DATA);
  const fs::path samples = data.parent_path().parent_path() / "samples";
  std::vector<std::string> files;
  for (const char* f : {"parallel.txt", "concentric_arcs.txt", "concentric_ellipses.txt",
                        "tangent_arc.txt", "bent_edge.txt"})
    files.push_back(support::Arg(data / "equidistant" / f));
  for (const char* s : {"road", "ellipse", "uneven", "onsheet"})
    files.push_back(support::Arg(samples / s / "JWC_TEMP.TXT"));
  for (const std::string& f : files) {
    for (int parts : {7, 30}) {
      const Rungs r = RungsOf(f, parts);
      if (r.on1.empty()) continue;
      Tally t;
      JudgeRungs(r, 1, f + " / " + std::to_string(parts), t);
      EXPECT_EQ(t.failed, 0) << t.first;
    }
  }
}

// Folders named in CL_EQUIDISTANT_JUDGE (separated by ':'), each divided
// into the parts listed in CL_EQUIDISTANT_JUDGE_PARTS (default 7 and 1000),
// every CL_EQUIDISTANT_JUDGE_EVERY-th rung judged: a long sweep run by hand.
TEST(EquidistantJudge, FoldersNamedInTheEnvironment) {
  std::string list;
  if (!plat::EnvironmentValue("CL_EQUIDISTANT_JUDGE", list))
    GTEST_SKIP() << "CL_EQUIDISTANT_JUDGE not set";
  std::vector<int> parts = {7, 1000};
  if (const char* p = std::getenv("CL_EQUIDISTANT_JUDGE_PARTS")) {
    parts.clear();
    std::istringstream in(p);
    for (int n; in >> n;) parts.push_back(n);
  }
  std::size_t every = 1;
  if (const char* e = std::getenv("CL_EQUIDISTANT_JUDGE_EVERY")) every = std::stoul(e);
  Tally all;
  std::istringstream in(list);
  for (std::string folder; std::getline(in, folder, ':');) {
    if (folder.empty()) continue;
    for (int n : parts) {
      const Rungs r = RungsOf(folder + "/JWC_TEMP.TXT", n);
      if (r.on1.empty()) continue;
      Tally t;
      JudgeRungs(r, every, folder + " / " + std::to_string(n), t);
      std::printf("%s / %d: %d rungs, %d kept, %d flat, %d short, %d failed, worst %.3g\n",
                  folder.c_str(), n, t.rungs, t.kept, t.flat, t.short_, t.failed, t.worst);
      all.rungs += t.rungs;
      all.kept += t.kept;
      all.flat += t.flat;
      all.short_ += t.short_;
      all.failed += t.failed;
      all.worst = std::max(all.worst, t.worst);
      if (all.first.empty()) all.first = t.first;
    }
  }
  std::printf("all: %d rungs, %d kept, %d flat, %d short, %d failed, worst %.3g\n", all.rungs,
              all.kept, all.flat, all.short_, all.failed, all.worst);
  EXPECT_EQ(all.failed, 0) << all.first;
}

}  // namespace

#endif  // CL_HAVE_MPFR
