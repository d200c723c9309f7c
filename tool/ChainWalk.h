// The tool's walks along chains of the endpoint table: measuring a curve and
// dividing it from an indicated point, with the memo that lets the run repeat
// the walks of start-up without searching or measuring again.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "tool/ChainPiece.h"
#include "tool/EndpointTable.h"

class TJGdata;

class ChainWalk {
 public:
  // Where a walk stands, for the dialog's status line.
  enum class Step { Start, Chain, Done };

  // Fills the endpoint table from the drawing, all entries available. The
  // drawing must outlive the walk.
  explicit ChainWalk(const TJGdata& jg, std::function<void(Step)> report = {});

  // Length of the chain that starts nearest (x, y); its entries are walked.
  // 0 when nothing is available.
  double Measure(double x, double y);
  // Every entry available again.
  void ResetFlags();
  // Division points every `dist` along the chain that starts nearest (x, y):
  // at most hi + 1 of them into pts, their number in cnt, the chain's end in
  // (ex, ey).
  void Divide(int& cnt, std::vector<TPntField2>& pts, double x, double y, double dist, int hi,
              double& ex, double& ey);

  // The walk that ran last (-1 before any, and after a walk that found no
  // start) and the pieces of a walk, the first one from its indicated point
  // snapped onto it: for measuring distances to the chain.
  int LastWalk() const { return walkAt; }
  std::vector<ChainPiece> Pieces(int walk) const;

  // The endpoint table: its entries in use and the whole of it.
  int Count() const { return pn; }
  const std::vector<TPntField>& Table() const { return pnt; }
  // Entries walked since the flags were last reset.
  int Walked() const;
  // Without its index the table is searched by the plain scan.
  void DropIndex() { pntIndex = {}; }

 private:
  // An elliptic arc costs thousands of steps to measure. The run walks the
  // chains measured at start-up again, entering each arc at the same entry
  // from the same point, and takes its length from here.
  struct MeasuredArc {
    double x = 0.0;  // the point the arc was entered from
    double y = 0.0;
    double length = 0.0;
    bool known = false;
  };
  // The run walks the chains of start-up again from the same flags and the
  // same indicated points, so the same entries come out: each walk is kept
  // with the state of the flags it began from, and a walk that begins as a
  // kept one did takes its entries from there instead of searching for them.
  struct Walk {
    int fromState = 0;  // flagState when the walk began
    double x = 0.0;     // the indicated point it began at
    double y = 0.0;
    std::vector<int> entries;  // every entry the walk entered, in order
    int toState = 0;           // flagState when it ended
  };

  double ElementLength(int a, double x, double y);
  int StartWalk(double x, double y);
  int FollowChain(const TPntField& chain, int a, double& x, double& y);
  void Report(Step s) const {
    if (report_) report_(s);
  }

  const TJGdata& jg_;
  std::function<void(Step)> report_;
  int pn = 0;                  // entries in use in pnt
  std::vector<TPntField> pnt;  // endpoint table; pairs of ends, grown by 500
  // Where each chain continues, found by coordinates; built with the table.
  PntIndex pntIndex;
  std::vector<MeasuredArc> arcLengths;  // per arc entry, from firstArcEntry on
  int firstArcEntry = 0;
  std::vector<Walk> walks;
  int flagState = 0;  // 0: all available; every other walk's end has its own
  int flagStates = 0;
  int walkAt = -1;               // the walk going on, in walks
  bool replaying = false;        // it repeats a kept walk
  std::size_t replayedUpTo = 0;  // entries of it taken so far
};

// Both curves of the drawing traced from its indicated points 1 and 2, the
// second on the flags the first left, as start-up traces them: for
// measuring an answer against its selection. A curve without a start has
// no pieces.
void TraceCurves(const TJGdata& jg, std::vector<ChainPiece>& curve1,
                 std::vector<ChainPiece>& curve2);
