// Unit1: the parameter dialog and the center-line tool.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/Toolkit.h"

// One entry of the endpoint table.
struct TPntField {
  double x = 0.0;
  double y = 0.0;
  int t1 = 0;  // 0 line, 1 arc
  int t2 = 0;  // 0 the element's first end, 1 its second end
  int n = 0;   // index in EntLine or EntArc
  int lgrp = 0;
  int lay = 0;
  int col = 0;
  int ltp = 0;
  bool fl = false;  // available: not yet walked by a curve
};

// One division point.
struct TPntField2 {
  double x = 0.0;
  double y = 0.0;
};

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

  void CollectEndPoints();
  double MeasureCurve(double x, double y);
  void ResetPntFlags();
  void DivideCurve(int& cnt, std::vector<TPntField2>& pts, double x, double y, double dist, int hi,
                   double& ex, double& ey);

  plat::FormView& view_;
  std::u16string exeFullName_;
  std::u16string progDir_;  // folder of the executable, with its separator
};
