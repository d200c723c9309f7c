// Unit1: the parameter dialog and the center-line tool.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/FormView.h"
#include "tool/ChainWalk.h"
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
  // Where the run writes the widths and sections of the line it wrote;
  // empty: no report. Set before the dialog is shown.
  std::u16string reportFile;

  // The settings as read from or to be written to the settings file.
  struct Settings {
    int Fmx, Fmy;
    double distA, distB;
    int chA, chB, bunA, bunB;
  };
  Settings CurrentSettings() const { return {Fmx, Fmy, distA, distB, chA, chB, bunA, bunB}; }
  // The walks of start-up and of the run; null before the dialog is shown.
  const ChainWalk* Chains() const { return walk_.get(); }
  // The run wrote its answer into the exchange file.
  bool AnswerWritten() const { return answerWritten_; }

 private:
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
  double LenA = 0.0;  // measured length of curve 1 and 2
  double LenB = 0.0;
  // The walks along the drawing's chains; made at start-up.
  std::unique_ptr<ChainWalk> walk_;
  bool answerWritten_ = false;

  void CollectEndPoints();
  double MeasureCurve(double x, double y);
  void ResetPntFlags();
  void DivideCurve(int& cnt, std::vector<TPntField2>& pts, double x, double y, double dist, int hi,
                   double& ex, double& ey);
  // The report of the line through `line` against the chains of the two
  // walks; a message when it cannot be written.
  void WriteReport(const std::vector<TPntField2>& line, int walk1, int walk2);

  plat::FormView& view_;
  std::u16string exeFullName_;
  std::u16string progDir_;  // folder of the executable, with its separator
};
