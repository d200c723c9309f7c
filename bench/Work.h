// Shared by the benchmarks: generated inputs in a scratch folder (made on
// first use and kept between runs) and access to the dialog's private steps.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/HeadlessFormView.h"
#include "tool/Unit1.h"

namespace work {

// Five repetitions, with their minimum beside the median: on a machine shared
// with other work, the least disturbed run shows what the code itself costs.
void Repeated(benchmark::internal::Benchmark* b);

// A program folder holding the curve selection of n segments per curve.
std::string CurveFolder(int n);
// A program folder holding two chains of `arcs` tilted elliptic arcs, set to
// divide each curve into 10000 parts.
std::string EllipticFolder(int arcs);
// An exchange file of 1,000,000 lines, UTF-8 with byte-order mark or ANSI.
std::string MillionLineFile(bool ansi);

// A program folder holding a pile-up of coincident ends (see
// gen::PileUpSelection), divided into 1000 parts each.
std::string PileUpFolder(const std::string& kind, int n);
// An exchange file of 1,000,000 short lines in the ANSI code page (or UTF-8
// without byte-order mark).
std::string ShortLineFile(bool ansi);

// Copies the exchange and settings files of one program folder to another.
void CopyFolder(const std::string& from, const std::string& to);

// The dialog on a program folder, shown: the exchange file is loaded and
// the start-up has run.
struct Dialog {
  explicit Dialog(const std::string& folder);
  plat::HeadlessFormView view;
  std::unique_ptr<TForm1> form;
};

}  // namespace work

// The steps of the dialog the benchmarks time one by one. Other benchmark
// files use this one too (a second definition would break the program).
struct TForm1Access {
  static void CollectEndPoints(TForm1& f) { f.CollectEndPoints(); }
  static double MeasureCurve(TForm1& f, double x, double y) { return f.MeasureCurve(x, y); }
  static void ResetPntFlags(TForm1& f) { f.ResetPntFlags(); }
  static void DivideCurve(TForm1& f, int& cnt, std::vector<TPntField2>& pts, double x, double y,
                          double dist, double& ex, double& ey) {
    f.DivideCurve(cnt, pts, x, y, dist, static_cast<int>(pts.size()) - 1, ex, ey);
  }
  // Without its index the table is searched by the plain scan.
  static void DropIndex(TForm1& f) { f.pntIndex = {}; }
  // The run on close, each curve divided into 1000 parts.
  static void Run(TForm1& f) {
    f.chA = f.chB = 1;
    f.bunA = f.bunB = 1000;
    f.RunGaibuProc();
  }
  // Entries walked by the curves since the flags were last reset.
  static int Walked(const TForm1& f) {
    int k = 0;
    for (int i = 0; i < f.pn; ++i) k += f.pnt[i].fl ? 0 : 1;
    return k;
  }
};
