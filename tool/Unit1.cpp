// Unit1: the parameter dialog and the center-line tool.
#include "tool/Unit1.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "helpers/Tolerance.h"
#include "platform/TextFile.h"
#include "tool/ChainTrace.h"
#include "tool/Equidistant.h"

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

const char16_t* const kLengthLabel = u"長さ：";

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

// The point turned back into the arc's untilted, unflattened frame, relative
// to the centre.
void ArcFrame(const TJwwEntArc& e, double x, double y, double& u, double& v) {
  RotatePoint(x, y, e.cx, e.cy, -e.ka, u, v);
  v = e.cy + (v - e.cy) / e.he;
  u -= e.cx;
  v -= e.cy;
}

// The midpoint of two coordinates. Near the largest doubles their sum
// overflows; the halves are then added instead, which gives the same value
// whenever the sum is finite.
double Mid(double a, double b) {
  const double s = a + b;
  return std::isfinite(s) ? s / 2 : a / 2 + b / 2;
}

int OtherEnd(const std::vector<TPntField>& pnt, int a) { return pnt[a].t2 == 0 ? a + 1 : a - 1; }

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Length of the element entered at entry a, from (x, y) to its far end.
double MeasureElement(const std::vector<TPntField>& pnt, const TJGdata& jg, int a, double x,
                      double y) {
  const TPntField& q = pnt[OtherEnd(pnt, a)];
  if (pnt[a].t1 == 0) return Distance(x, y, q.x, q.y);
  const TJwwEntArc& e = jg.EntArc[pnt[a].n];
  double u = 0.0, v = 0.0;
  ArcFrame(e, x, y, u, v);
  double from = AngleOfDeg(u, v);
  ArcFrame(e, q.x, q.y, u, v);
  double to = AngleOfDeg(u, v);
  // Entered at its end, the arc is walked clockwise back to its start.
  if (pnt[a].t2 == 1) SwapFloat(from, to);
  return EllipseArcLength(e.cx, e.cy, e.cr, e.he, from, to, e.ka);
}

}  // namespace

TForm1::TForm1(plat::FormView& view, std::u16string exeFullName)
    : view_(view), exeFullName_(std::move(exeFullName)) {}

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
  LenA = MeasureCurve(JG->IPoints[1].x, JG->IPoints[1].y);
  LenB = MeasureCurve(JG->IPoints[2].x, JG->IPoints[2].y);

  const std::u16string unit = JG->Zusun ? u"図寸mm" : u"実寸mm";
  view_.SetText(Ctl::LabelB1, kLengthLabel + FormatFixed(LenA, 3) + u" " + unit);
  view_.SetText(Ctl::LabelC1, kLengthLabel + FormatFixed(LenB, 3) + u" " + unit);
  view_.SetText(Ctl::LabelB2, unit);
  view_.SetText(Ctl::LabelC2, unit);
}

void TForm1::Button1Click() {
  if (pn == 0 || LenA <= kTolerance || LenB <= kTolerance) {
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
  JG.reset();
  pnt.clear();
  pnt.shrink_to_fit();
  pn = 0;
  pntIndex = {};
  arcLengths = {};
  walks = {};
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
  if (!plat::ReadTextLines(DatFile, lines, enc)) return;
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
  pn = 0;
  pnt.clear();
  // Room for every element at once; the entries are appended as they come,
  // and the length is rounded up to whole steps of 500 at the end, where
  // growing by 500 entries at a time would have left it.
  const std::size_t most = 2 * (static_cast<std::size_t>(std::max(JG->EntLineN, 0)) +
                                static_cast<std::size_t>(std::max(JG->EntArcN, 0)));
  pnt.reserve((most + 499) / 500 * 500);
  AppendEndPoints(*JG, pnt);
  pn = static_cast<int>(pnt.size());
  pnt.resize((static_cast<std::size_t>(pn) + 499) / 500 * 500);
  BuildPntIndex(pntIndex, pnt, pn);
  walks.clear();
  flagState = 0;
  flagStates = 0;
  // Lines come first; the arcs' entries follow.
  firstArcEntry = 2 * std::max(JG->EntLineN, 0);
  arcLengths.assign(static_cast<std::size_t>(pn - firstArcEntry), MeasuredArc{});
  view_.SetText(Ctl::LabelM, u"");
}

double TForm1::ElementLength(int a, double x, double y) {
  const std::size_t k = static_cast<std::size_t>(a - firstArcEntry);
  if (pnt[a].t1 == 0 || a < firstArcEntry || k >= arcLengths.size()) {
    return MeasureElement(pnt, *JG, a, x, y);
  }
  // Entered at the same entry from the same point (to the bit), the arc
  // measures what it measured before.
  MeasuredArc& m = arcLengths[k];
  if (!m.known || !SameBits(m.x, x) || !SameBits(m.y, y)) {
    m = {x, y, MeasureElement(pnt, *JG, a, x, y), true};
  }
  return m.length;
}

// The start entry for the indicated point (x, y), or -1 when none is
// available; a walk from it begins.
int TForm1::StartWalk(double x, double y) {
  for (std::size_t k = 0; k < walks.size(); ++k) {
    const Walk& w = walks[k];
    if (w.fromState == flagState && SameBits(w.x, x) && SameBits(w.y, y)) {
      walkAt = static_cast<int>(k);
      replaying = true;
      replayedUpTo = 1;
      return w.entries[0];
    }
  }
  const int a = ChooseStart(pnt, pn, x, y);
  if (a < 0) return -1;
  walks.push_back({flagState, x, y, {a}, 0});
  walkAt = static_cast<int>(walks.size()) - 1;
  replaying = false;
  return a;
}

// Marks the element of entry a walked, moves (x, y) to its far end and gives
// the entry the chain continues with, or -1.
int TForm1::FollowChain(const TPntField& chain, int a, double& x, double& y) {
  const int b = OtherEnd(pnt, a);
  pnt[a].fl = false;
  pnt[b].fl = false;
  x = pnt[b].x;
  y = pnt[b].y;
  Walk& w = walks[static_cast<std::size_t>(walkAt)];
  if (replaying) {
    const int next = replayedUpTo < w.entries.size() ? w.entries[replayedUpTo++] : -1;
    if (next < 0) flagState = w.toState;
    return next;
  }
  const int next = FindNext(pntIndex, pnt, pn, chain, x, y);
  if (next >= 0) {
    w.entries.push_back(next);
  } else {
    w.toState = ++flagStates;
    flagState = w.toState;
  }
  return next;
}

double TForm1::MeasureCurve(double x, double y) {
  if (pn == 0) return 0.0;
  view_.SetText(Ctl::LabelM, kStatusStart);
  int a = StartWalk(x, y);
  if (a < 0) return 0.0;
  const TPntField chain = pnt[a];
  SnapOntoElement(pnt, *JG, a, x, y);
  view_.SetText(Ctl::LabelM, kStatusChain);
  double sum = 0.0;
  while (a >= 0) {
    sum += ElementLength(a, x, y);
    a = FollowChain(chain, a, x, y);
  }
  view_.SetText(Ctl::LabelM, u"");
  // Coordinates so large that a distance overflows measure nothing.
  return std::isfinite(sum) ? sum : 0.0;
}

void TForm1::ResetPntFlags() {
  for (int i = 0; i < pn; ++i) pnt[i].fl = true;
  // Searches unlinked walked entries from the index; they are back.
  ResetPntIndex(pntIndex);
  flagState = 0;
}

void TForm1::DivideCurve(int& cnt, std::vector<TPntField2>& pts, double x, double y, double dist,
                         int hi, double& ex, double& ey) {
  ex = 0.0;
  ey = 0.0;
  cnt = 0;
  if (pn == 0) return;
  view_.SetText(Ctl::LabelM, kStatusStart);
  int a = StartWalk(x, y);
  if (a < 0) return;
  const TPntField chain = pnt[a];
  SnapOntoElement(pnt, *JG, a, x, y);

  // A full list takes no more points, but the walk still runs to the chain's
  // end so that the flags and the end point come out the same.
  const int last = std::min(hi, static_cast<int>(pts.size()) - 1);
  auto add = [&](double px, double py) {
    pts[cnt] = {px, py};
    ++cnt;
  };
  if (cnt <= last) add(x, y);

  view_.SetText(Ctl::LabelM, kStatusChain);
  double carried = 0.0;
  while (a >= 0) {
    const TPntField& q = pnt[OtherEnd(pnt, a)];
    const bool isLine = pnt[a].t1 == 0;
    double h = 0.0;
    double g = 0.0;    // direction of a line, radians
    double dir = 0.0;  // sweep of an arc, negative when walked backward
    if (isLine) {
      h = Distance(x, y, q.x, q.y);
      g = AngleOf(q.x - x, q.y - y);
    } else {
      const TJwwEntArc& e = JG->EntArc[pnt[a].n];
      h = ElementLength(a, x, y);
      dir = e.ea - e.sa;
      if (dir < 0) dir += 360.0;
      if (pnt[a].t2 == 1) dir = -dir;
    }
    double wx = x, wy = y;
    double p = carried;
    carried += h;
    // Once the list is full nothing depends on the distance carried. Without
    // this stop, an element far longer than the curve (arcs of negative
    // radius measure negative and can cancel it out) would be stepped
    // through distance by distance for hours.
    while (carried >= dist && cnt <= last) {
      const double step = dist - p;
      if (isLine) {
        wx = wx + step * CrCos(g);
        wy = wy + step * CrSin(g);
      } else {
        const TJwwEntArc& e = JG->EntArc[pnt[a].n];
        EllipseArcPointAt(wx, wy, dir, step, e.cx, e.cy, e.cr, e.he, e.sa, e.ea, e.ka, wx, wy);
      }
      add(wx, wy);
      carried -= dist;
      p = 0.0;
    }
    a = FollowChain(chain, a, x, y);
    ex = x;
    ey = y;
  }
  view_.SetText(Ctl::LabelM, u"");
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
  const int walkA = walkAt;
  DivideCurve(cntB, listB, JG->IPoints[2].x, JG->IPoints[2].y, distB,
              static_cast<int>(listB.size()) - 1, endBx, endBy);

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
    moved = EquidistantVertices(
        ChainPieces(pnt, *JG, walks[static_cast<std::size_t>(walkA)].entries, on1[0].x, on1[0].y),
        ChainPieces(pnt, *JG, walks[static_cast<std::size_t>(walkAt)].entries, on2[0].x, on2[0].y),
        on1, on2);
  }
  const double endX = moved.empty() ? Mid(endAx, endBx) : moved[m].x;
  const double endY = moved.empty() ? Mid(endAy, endBy) : moved[m].y;
  JG->S_PLineStart();
  double vx = endX, vy = endY;
  for (int i = 0; i < m; ++i) {
    const double mx = moved.empty() ? Mid(listA[i].x, listB[i].x) : moved[i].x;
    const double my = moved.empty() ? Mid(listA[i].y, listB[i].y) : moved[i].y;
    if (i > 0) JG->S_Line(vx, vy, mx, my);
    vx = mx;
    vy = my;
  }
  JG->S_Line(vx, vy, endX, endY);
  JG->S_PLineEnd();

  listA = {};
  listB = {};
  view_.SetText(Ctl::LabelM, kStatusWrite);
  JG->SaveTempFile(progDir_ + kExchangeFile);
}
