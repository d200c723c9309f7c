// Unit1: the parameter dialog and the center-line tool.
#include "tool/Unit1.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "helpers/MyFunc.h"
#include "helpers/Tolerance.h"
#include "platform/TextFile.h"
#include "tool/ChainWalk.h"
#include "tool/Equidistant.h"
#include "tool/SectionReport.h"

using plat::Ctl;

namespace {

// A division into more parts than this is refused.
constexpr int kMaxParts = 100000;

const char16_t* const kExchangeFile = u"JWC_TEMP.TXT";

const char16_t* const kStatusEndPoints = u"端点を検索中です";
const char16_t* const kStatusStart = u"分割開始点を検索中です";
const char16_t* const kStatusChain = u"連続線を検索中です";
const char16_t* const kStatusRun = u"処理中です";
const char16_t* const kStatusWrite = u"ファイル生成中です";

const char16_t* const kMsgNotMeasured =
    u"曲線の長さが計測されていません。キャンセルをして再選択して下さい。";
const char16_t* const kMsgDistA = u"第１曲線の分割距離を入力して下さい";
const char16_t* const kMsgDistB = u"第２曲線の分割距離を入力して下さい";
const char16_t* const kMsgCountA = u"第１曲線の分割数を入力して下さい";
const char16_t* const kMsgCountB = u"第２曲線の分割数を入力して下さい";
const char16_t* const kMsgTooSmallA = u"第１曲線の分割距離が小さすぎます";
const char16_t* const kMsgTooSmallB = u"第２曲線の分割距離が小さすぎます";
const char16_t* const kMsgNotWritten =
    u"JWC_TEMP.TXTに書き込めませんでした。フォルダに書き込めるか確認して下さい。";

const char16_t* const kLengthLabel = u"長さ：";

// Shown after the report's file name when it cannot be written.
const char16_t* const kMsgReportNotWritten =
    u"に書き込めませんでした。表計算ソフトで開いていないか、フォルダに書き込めるか確認して下さい。";

// Position just past the last path separator (0 when there is none).
std::size_t FolderEnd(const std::u16string& path) {
  const std::size_t p = path.find_last_of(u"/\\");
  return p == std::u16string::npos ? 0 : p + 1;
}

std::u16string WithExtension(const std::u16string& path, const std::u16string& ext) {
  const std::size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || dot < FolderEnd(path)) return path + ext;
  return path.substr(0, dot) + ext;
}

// The midpoint of two coordinates. Near the largest doubles their sum
// overflows; the halves are then added instead, which gives the same value
// whenever the sum is finite.
double Mid(double a, double b) {
  const double s = a + b;
  return std::isfinite(s) ? s / 2 : a / 2 + b / 2;
}

}  // namespace

TForm1::TForm1(plat::FormView& view, std::u16string exeFullName)
    : DatFile(WithExtension(exeFullName, u".dat")),
      view_(view),
      exeFullName_(std::move(exeFullName)) {}

TForm1::~TForm1() = default;

plat::FormEvents TForm1::Events() {
  plat::FormEvents ev;
  ev.onShow = [this] { FormShow(); };
  ev.onOk = [this] { Button1Click(); };
  ev.onCancel = [this] { Button2Click(); };
  ev.onClose = [this] { FormClose(); };
  return ev;
}

void TForm1::FormShow() {
  progDir_ = exeFullName_.substr(0, FolderEnd(exeFullName_));
  DatFile = WithExtension(exeFullName_, u".dat");
  OpenDatFile();
  view_.MoveTo(Fmx, Fmy);
  view_.SetText(Ctl::LabelM, u"");
  OKflag = false;

  JG = std::make_unique<TJGdata>();
  JG->OpenTempFile(progDir_ + kExchangeFile);
  // The reader used the writer's attribute fields.
  JG->S_Init();

  view_.SetText(Ctl::Edit1, FloatToText(distA));
  view_.SetText(Ctl::Edit2, FloatToText(distB));
  view_.SetText(Ctl::Edit3, IntToText(bunA));
  view_.SetText(Ctl::Edit4, IntToText(bunB));
  view_.Select(chA != 0 ? Ctl::RadioButton2 : Ctl::RadioButton1);
  view_.Select(chB != 0 ? Ctl::RadioButton4 : Ctl::RadioButton3);

  CollectEndPoints();
  // Flags are not reset in between: curve 2 cannot take what curve 1 took.
  // A curve whose indicated point the host did not send is not traced (from
  // (0, 0) it would start on whatever lies nearest the drawing's origin):
  // its length stays 0, so OK is refused, and the run never walks it.
  const TJwwIndPoint& p1 = JG->IPoints[1];
  const TJwwIndPoint& p2 = JG->IPoints[2];
  LenA = p1.flg ? MeasureCurve(p1.x, p1.y) : 0.0;
  LenB = p2.flg ? MeasureCurve(p2.x, p2.y) : 0.0;

  const std::u16string unit = JG->Zusun ? u"図寸mm" : u"実寸mm";
  view_.SetText(Ctl::LabelB1, kLengthLabel + FormatFixed(LenA, 3) + u" " + unit);
  view_.SetText(Ctl::LabelC1, kLengthLabel + FormatFixed(LenB, 3) + u" " + unit);
  view_.SetText(Ctl::LabelB2, unit);
  view_.SetText(Ctl::LabelC2, unit);
}

void TForm1::Button1Click() {
  if (!walk_ || walk_->Count() == 0 || LenA <= kTolerance || LenB <= kTolerance) {
    view_.ShowMessage(kMsgNotMeasured);
    return;
  }
  chA = view_.IsSelected(Ctl::RadioButton2) ? 1 : 0;
  chB = view_.IsSelected(Ctl::RadioButton4) ? 1 : 0;
  distA = std::fabs(ToFloat(view_.GetText(Ctl::Edit1)));
  distB = std::fabs(ToFloat(view_.GetText(Ctl::Edit2)));
  bunA = ToInt(view_.GetText(Ctl::Edit3));
  bunB = ToInt(view_.GetText(Ctl::Edit4));

  struct Check {
    bool fails;
    const char16_t* message;
    Ctl focus;
  };
  // A distance is tested only for a curve divided by distance, a count only
  // for one divided by count. The last two keep a tiny distance from asking
  // for more points than memory holds.
  const Check checks[] = {
      {chA == 0 && distA <= kTolerance, kMsgDistA, Ctl::Edit1},
      {chB == 0 && distB <= kTolerance, kMsgDistB, Ctl::Edit2},
      {chA == 1 && (bunA < 1 || bunA > kMaxParts), kMsgCountA, Ctl::Edit3},
      {chB == 1 && (bunB < 1 || bunB > kMaxParts), kMsgCountB, Ctl::Edit4},
      {chA == 0 && LenA / distA > kMaxParts, kMsgTooSmallA, Ctl::Edit1},
      {chB == 0 && LenB / distB > kMaxParts, kMsgTooSmallB, Ctl::Edit2},
  };
  for (const Check& c : checks) {
    if (c.fails) {
      view_.ShowMessage(c.message);
      view_.FocusOn(c.focus);
      return;
    }
  }
  OKflag = true;
  view_.Close();
}

void TForm1::Button2Click() {
  OKflag = false;
  view_.Close();
}

void TForm1::FormClose() {
  if (OKflag) {
    RunGaibuProc();
    view_.GetPosition(Fmx, Fmy);
    SaveDatFile();
  }
  // The walk refers to the drawing: it goes first.
  walk_.reset();
  JG.reset();
}

void TForm1::OpenDatFile() {
  Fmx = 50;
  Fmy = 50;
  distA = 100.0;
  distB = 100.0;
  chA = 0;
  chB = 0;
  bunA = 32;
  bunB = 32;
  if (!FileExistsSafe(DatFile)) return;
  std::vector<std::u16string> lines;
  plat::TextEncoding enc{};
  // The whole file is read (a file that cannot be read leaves every
  // default) but only the lines used are decoded.
  if (!plat::ReadTextLines(DatFile, lines, enc, 8)) return;
  // Lines present replace their defaults; lines after the eighth are ignored.
  const std::size_t n = lines.size();
  if (n > 0) Fmx = ToInt(lines[0]);
  if (n > 1) Fmy = ToInt(lines[1]);
  if (n > 2) distA = ToFloat(lines[2]);
  if (n > 3) distB = ToFloat(lines[3]);
  if (n > 4) chA = ToInt(lines[4]);
  if (n > 5) chB = ToInt(lines[5]);
  if (n > 6) bunA = ToInt(lines[6]);
  if (n > 7) bunB = ToInt(lines[7]);
}

void TForm1::SaveDatFile() {
  const std::u16string lines[] = {
      IntToText(Fmx), IntToText(Fmy), FloatToText(distA), FloatToText(distB),
      IntToText(chA), IntToText(chB), IntToText(bunA),    IntToText(bunB),
  };
  // Written through a temporary file: on failure the previous file stays.
  plat::WriteTextLines(DatFile, lines, std::size(lines), true);
}

void TForm1::CollectEndPoints() {
  view_.SetText(Ctl::LabelM, kStatusEndPoints);
  walk_ = std::make_unique<ChainWalk>(*JG, [this](ChainWalk::Step s) {
    view_.SetText(Ctl::LabelM, s == ChainWalk::Step::Start   ? kStatusStart
                               : s == ChainWalk::Step::Chain ? kStatusChain
                                                             : u"");
  });
  view_.SetText(Ctl::LabelM, u"");
}

double TForm1::MeasureCurve(double x, double y) { return walk_->Measure(x, y); }

void TForm1::ResetPntFlags() { walk_->ResetFlags(); }

void TForm1::DivideCurve(int& cnt, std::vector<TPntField2>& pts, double x, double y, double dist,
                         int hi, double& ex, double& ey) {
  walk_->Divide(cnt, pts, x, y, dist, hi, ex, ey);
}

void TForm1::RunGaibuProc() {
  if (chA != 0) {
    distA = LenA / bunA;
  } else if (distA >= LenA) {
    distA = LenA;
  }
  if (chB != 0) {
    distB = LenB / bunB;
  } else if (distB >= LenB) {
    distB = LenB;
  }
  view_.SetText(Ctl::LabelM, kStatusRun);
  ResetPntFlags();

  std::vector<TPntField2> listA(static_cast<std::size_t>(static_cast<int>(LenA / distA) + 12));
  std::vector<TPntField2> listB(static_cast<std::size_t>(static_cast<int>(LenB / distB) + 12));
  int cntA = 0, cntB = 0;
  double endAx = 0.0, endAy = 0.0, endBx = 0.0, endBy = 0.0;
  DivideCurve(cntA, listA, JG->IPoints[1].x, JG->IPoints[1].y, distA,
              static_cast<int>(listA.size()) - 1, endAx, endAy);
  const int walkA = walk_->LastWalk();
  DivideCurve(cntB, listB, JG->IPoints[2].x, JG->IPoints[2].y, distB,
              static_cast<int>(listB.size()) - 1, endBx, endBy);
  const int walkB = walk_->LastWalk();

  if (JG->Zusun) JG->SendMem(u"bz");
  JG->S_LGrp(JG->CurLGrp);
  JG->S_Lay(JG->CurLay);
  JG->S_Col(JG->CurCol, 0);
  JG->S_Ltp(JG->CurLtp, 0);
  JG->S_Wid(JG->CurWid);

  // Points are paired by index; the longer list's surplus is not used.
  const int m = std::min(cntA, cntB);
  // The equidistant line: each vertex moved along the segment between its
  // pair (the last one between the end points), on the chains just walked.
  std::vector<TPntField2> moved;
  if (equidistant && m > 0) {
    std::vector<TPntField2> on1(listA.begin(), listA.begin() + m);
    std::vector<TPntField2> on2(listB.begin(), listB.begin() + m);
    on1.push_back({endAx, endAy});
    on2.push_back({endBx, endBy});
    moved = EquidistantVertices(walk_->Pieces(walkA), walk_->Pieces(walk_->LastWalk()), on1, on2);
  }
  const double endX = moved.empty() ? Mid(endAx, endBx) : moved[m].x;
  const double endY = moved.empty() ? Mid(endAy, endBy) : moved[m].y;
  JG->S_PLineStart();
  double vx = endX, vy = endY;
  std::vector<TPntField2> line;  // every vertex sent, for the report
  const bool report = !reportFile.empty();
  for (int i = 0; i < m; ++i) {
    const double mx = moved.empty() ? Mid(listA[i].x, listB[i].x) : moved[i].x;
    const double my = moved.empty() ? Mid(listA[i].y, listB[i].y) : moved[i].y;
    if (i > 0) JG->S_Line(vx, vy, mx, my);
    if (report) line.push_back({mx, my});
    vx = mx;
    vy = my;
  }
  JG->S_Line(vx, vy, endX, endY);
  JG->S_PLineEnd();
  if (report) line.push_back({endX, endY});

  listA = {};
  listB = {};
  view_.SetText(Ctl::LabelM, kStatusWrite);
  // Unwritten, the file holds the host's selection or is gone, so the host
  // draws nothing: the user is told. The report belongs to a written answer
  // only.
  answerWritten_ = JG->SaveTempFile(progDir_ + kExchangeFile);
  if (!answerWritten_) {
    view_.ShowMessage(kMsgNotWritten);
  } else if (report) {
    WriteReport(line, walkA, walkB);
  }
}

void TForm1::WriteReport(const std::vector<TPntField2>& line, int walk1, int walk2) {
  auto pieces = [this](int w) { return w >= 0 ? walk_->Pieces(w) : std::vector<ChainPiece>{}; };
  if (WriteSectionReport(reportFile, line, pieces(walk1), pieces(walk2))) return;
  view_.ShowMessage(reportFile.substr(FolderEnd(reportFile)) + kMsgReportNotWritten);
}
