// Unit1: the parameter dialog and the center-line tool.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/FormView.h"
#include "tool/EndpointTable.h"

class TForm1 {
 public:
  // exeFullName: the running executable's full name; the program folder and
  // the settings file (same base name, ".dat") derive from it.
  TForm1(plat::FormView& view, std::u16string exeFullName);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The handlers, bound for the toolkit.
  plat::FormEvents Events();

  void FormShow();
  void Button1Click();
  void Button2Click();
  void FormClose();

  void OpenDatFile();
  void SaveDatFile();
  void RunGaibuProc();

  std::unique_ptr<TJGdata> JG;
  // The center line's vertices moved to where both curves are equally far;
  // off by default. Set before the dialog is shown.
  bool equidistant = false;

 private:
  friend struct TForm1Access;  // tests reach the private steps

  std::u16string DatFile;  // settings file: the executable's name with ".dat"
  bool OKflag = false;     // OK passed every check; the run happens at close
  int Fmx = 50;            // dialog left and top, screen pixels
  int Fmy = 50;
  double distA = 100.0;  // division distance of curve 1 and 2
  double distB = 100.0;
  int chA = 0;  // division mode: 0 by distance, 1 by count
  int chB = 0;
  int bunA = 32;  // division count of curve 1 and 2
  int bunB = 32;
  int pn = 0;                  // entries in use in pnt
  std::vector<TPntField> pnt;  // endpoint table; pairs of ends, grown by 500
  double LenA = 0.0;           // measured length of curve 1 and 2
  double LenB = 0.0;

  // Where each chain continues, found by coordinates; built with the table.
  PntIndex pntIndex;
  // An elliptic arc costs thousands of steps to measure. The run walks the
  // chains measured at start-up again, entering each arc at the same entry
  // from the same point, and takes its length from here.
  struct MeasuredArc {
    double x = 0.0;  // the point the arc was entered from
    double y = 0.0;
    double length = 0.0;
    bool known = false;
  };
  std::vector<MeasuredArc> arcLengths;  // per arc entry, from firstArcEntry on
  int firstArcEntry = 0;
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
  std::vector<Walk> walks;
  int flagState = 0;  // 0: all available; every other walk's end has its own
  int flagStates = 0;
  int walkAt = -1;               // the walk going on, in walks
  bool replaying = false;        // it repeats a kept walk
  std::size_t replayedUpTo = 0;  // entries of it taken so far

  void CollectEndPoints();
  double MeasureCurve(double x, double y);
  void ResetPntFlags();
  void DivideCurve(int& cnt, std::vector<TPntField2>& pts, double x, double y, double dist, int hi,
                   double& ex, double& ey);
  double ElementLength(int a, double x, double y);
  int StartWalk(double x, double y);
  int FollowChain(const TPntField& chain, int a, double& x, double& y);

  plat::FormView& view_;
  std::u16string exeFullName_;
  std::u16string progDir_;  // folder of the executable, with its separator
};
