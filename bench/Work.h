// Shared by the benchmarks: generated inputs in a scratch folder (made on
// first use and kept between runs) and the dialog on them.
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
