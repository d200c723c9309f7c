// Sending the whole entity store back to the host, entity by entity, each
// with the attribute commands it needs and with optional overrides that
// apply to every entity at once.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "helpers/MyFunc.h"
#include "platform/LargeMemory.h"

namespace {

// The held curve lines ordered by curve number, each curve's lines kept in
// store order (they were held in that order): a stable sort by the number in
// two passes of 16 bits, so that a million lines cost two linear passes.
void SortByCurve(std::vector<std::pair<int, int>>& lines) {
  if (lines.size() < 4096) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return;
  }
  std::vector<std::pair<int, int>> tmp(lines.size());
  std::vector<std::size_t> start(65537);
  for (int shift = 0; shift < 32; shift += 16) {
    std::fill(start.begin(), start.end(), 0);
    for (const auto& l : lines)
      ++start[((static_cast<std::uint32_t>(l.first) >> shift) & 0xFFFF) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (const auto& l : lines)
      tmp[start[(static_cast<std::uint32_t>(l.first) >> shift) & 0xFFFF]++] = l;
    lines.swap(tmp);
  }
}

// Room in the output buffer for about this many lines in all, so that it
// grows without copies: an eighth more and a block of 1000 lines for the
// attribute commands among and after them (room never written to is never
// touched), in the buffer's blocks of 1000 lines.
void ReserveOutput(TJGdata& jg, std::size_t lines) {
  const std::size_t room = (lines + lines / 8 + 1999) / 1000 * 1000;
  if (jg.t_Mem.capacity() >= room) return;
  jg.t_Mem.reserve(room);
  // Large pages where the system has them: one fault per 2 MB of string
  // objects instead of one per 4 KB.
  plat::AdviseLarge(jg.t_Mem.data(), jg.t_Mem.capacity() * sizeof(std::u16string));
}

// Layer group and layer overrides count only when they name a valid number.
int PickLayer(int over, int stored) { return over >= 0 && over <= 15 ? over : stored; }

// Every other override keeps the stored value with -1 alone.
int Pick(int over, int stored) { return over == -1 ? stored : over; }

// Entries of the order table actually held; never more than the table has.
int Held(const TJGdata& jg) { return std::min<int>(jg.EntN, static_cast<int>(jg.EntNo.size())); }

// The entry names an element its kind holds. The reader and the adders keep
// this; an entry a caller appended by hand with SetEntNo may not, and is
// passed over like a block insertion instead of read past its array.
template <class V>
bool Within(const V& arr, int count, int no) {
  return no >= 0 && no < count && static_cast<std::size_t>(no) < arr.size();
}

bool Names(const TJGdata& jg, const TJwwEntNo& en) {
  switch (en.yn) {
    case kEntLine:
      return Within(jg.EntLine, jg.EntLineN, en.no);
    case kEntCirc:
      return Within(jg.EntCirc, jg.EntCircN, en.no);
    case kEntArc:
      return Within(jg.EntArc, jg.EntArcN, en.no);
    case kEntText:
      return Within(jg.EntText, jg.EntTextN, en.no);
    case kEntPnt:
      return Within(jg.EntPnt, jg.EntPntN, en.no);
    case kEntMark:
      return Within(jg.EntMark, jg.EntMarkN, en.no);
    case kEntDim:
      return Within(jg.EntDim, jg.EntDimN, en.no);
    case kEntSld2:
      return Within(jg.EntSld2, jg.EntSld2N, en.no);
    case kEntSld3:
      return Within(jg.EntSld3, jg.EntSld3N, en.no);
    case kEntSld4:
      return Within(jg.EntSld4, jg.EntSld4N, en.no);
    case kEntSldC:
      return Within(jg.EntSldC, jg.EntSldCN, en.no);
    case kEntSldE:
      return Within(jg.EntSldE, jg.EntSldEN, en.no);
    case kEntSldO:
      return Within(jg.EntSldO, jg.EntSldON, en.no);
    case kEntSldG:
      return Within(jg.EntSldG, jg.EntSldGN, en.no);
    default:  // block insertions and unknown kinds are never sent
      return false;
  }
}

void SendLayer(TJGdata& jg, const TJwwEntAttr& at, int a1, int a2) {
  jg.S_LGrp(PickLayer(a1, at.LGrp));
  jg.S_Lay(PickLayer(a2, at.Lay));
}

// Colour, line type and width of lines, circles, arcs and dimension lines.
void SendPen(TJGdata& jg, const TJwwEntAttr& at, int a3, int a4, int a5) {
  jg.S_Col(Pick(a3, at.Col), 0);
  jg.S_Ltp(Pick(a4, at.Ltp), 0);
  jg.S_Wid(Pick(a5, at.Wid));
}

// Text size, cc value and font of a text. An override colour can only be
// carried by the free-size form.
void SendTextStyle(TJGdata& jg, const TJwwEntText& t, int a6, int a7) {
  if (a6 == -1) {
    jg.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    jg.S_Mjs(0, t.mw, t.mh, t.md, a6, 0);
  }
  jg.S_Mbs(Pick(a7, t.cc));
  jg.S_Font(t.fo);
}

// Colour of a solid: colour 10 carries a packed RGB value, any other colour
// is a plain line colour.
void SendSolidColour(TJGdata& jg, const TJwwEntAttr& at, int color, int a3, int a8) {
  if (a3 == -1) {
    if (at.Col == 10) {
      jg.S_SCol(color);
    } else {
      jg.S_Col(at.Col, 0);
    }
  } else if (a3 == 10) {
    jg.S_SCol(a8);
  } else {
    jg.S_Col(a3, 0);
  }
}

}  // namespace

void TJGdata::SendEntLine(int no, int a1, int a2, int a3, int a4, int a5, int, int, int) {
  const TJwwEntLine& e = EntLine[no];
  SendLayer(*this, e.att, a1, a2);
  SendPen(*this, e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::SendEntCirc(int no, int a1, int a2, int a3, int a4, int a5, int, int, int) {
  const TJwwEntCircle& e = EntCirc[no];
  SendLayer(*this, e.att, a1, a2);
  SendPen(*this, e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::SendEntArc(int no, int a1, int a2, int a3, int a4, int a5, int, int, int) {
  const TJwwEntArc& e = EntArc[no];
  SendLayer(*this, e.att, a1, a2);
  SendPen(*this, e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::SendEntText(int no, int a1, int a2, int, int, int, int a6, int a7, int) {
  const TJwwEntText& e = EntText[no];
  SendLayer(*this, e.att, a1, a2);
  SendTextStyle(*this, e, a6, a7);
  S_Attr(e.att.Attr);
  S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::SendEntPnt(int no, int a1, int a2, int a3, int, int a5, int, int, int) {
  const TJwwEntPnt& e = EntPnt[no];
  SendLayer(*this, e.att, a1, a2);
  S_PCol(Pick(a3, e.att.Col), 0);
  S_Wid(Pick(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Ten(e.px, e.py);
}

void TJGdata::SendEntMark(int no, int a1, int a2, int a3, int, int a5, int, int, int) {
  const TJwwEntMark& e = EntMark[no];
  SendLayer(*this, e.att, a1, a2);
  S_PCol(Pick(a3, e.att.Col), 0);
  S_Wid(Pick(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::SendEntDim(int no, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int) {
  const TJwwEntDim& e = EntDim[no];
  SendLayer(*this, e.att, a1, a2);
  SendPen(*this, e.lin.att, a3, a4, a5);
  SendTextStyle(*this, e.txt, a6, a7);
  S_Attr(e.att.Attr);
  S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::SendEntSld2(int no, int a1, int a2, int a3, int, int a5, int, int, int a8) {
  const TJwwEntSld2& e = EntSld2[no];
  SendLayer(*this, e.att, a1, a2);
  SendSolidColour(*this, e.att, e.Color, a3, a8);
  S_Wid(Pick(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::SendEntSld3(int no, int a1, int a2, int a3, int, int, int, int, int a8) {
  const TJwwEntSld3& e = EntSld3[no];
  SendLayer(*this, e.att, a1, a2);
  SendSolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void TJGdata::SendEntSld4(int no, int a1, int a2, int a3, int, int, int, int, int a8) {
  const TJwwEntSld4& e = EntSld4[no];
  SendLayer(*this, e.att, a1, a2);
  SendSolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

void TJGdata::SendEntSldC(int no, int a1, int a2, int a3, int, int, int, int, int a8) {
  const TJwwEntSldC& e = EntSldC[no];
  SendLayer(*this, e.att, a1, a2);
  SendSolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::SendEntSldE(int no, int a1, int a2, int a3, int, int a5, int, int, int a8) {
  const TJwwEntSldC& e = EntSldE[no];
  SendLayer(*this, e.att, a1, a2);
  SendSolidColour(*this, e.att, e.Color, a3, a8);
  S_Wid(Pick(a5, e.att.Wid));
  S_Attr(e.att.Attr);
  S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::SendEntSldO(int no, int a1, int a2, int a3, int, int, int, int, int a8) {
  const TJwwEntSldD& e = EntSldO[no];
  SendLayer(*this, e.att, a1, a2);
  SendSolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

void TJGdata::SendEntSldG(int no, int a1, int a2, int a3, int, int, int, int, int a8) {
  const TJwwEntSldD& e = EntSldG[no];
  SendLayer(*this, e.att, a1, a2);
  SendSolidColour(*this, e.att, e.Color, a3, a8);
  S_Attr(e.att.Attr);
  S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
}

bool TJGdata::SendEntPLine(int no, int p, int& crv, int a1, int a2, int a3, int a4, int a5, int,
                           int, int) {
  const TJwwEntLine& e = EntLine[no];
  SendLayer(*this, e.att, a1, a2);
  SendPen(*this, e.att, a3, a4, a5);
  if (e.CrvNo > 0 && e.CrvNo != crv) {
    S_PLineStart();
    crv = e.CrvNo;
  }
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
  // The block stays open while the next position holds a line of the same curve.
  if (crv > 0 && p >= -1 && p < Held(*this) - 1) {
    const TJwwEntNo& next = EntNo[p + 1];
    if (next.yn == kEntLine && EntLine[next.no].CrvNo == crv) return true;
  }
  if (crv > 0) S_PLineEnd();
  crv = 0;
  return false;
}

void TJGdata::SendEntry(int i, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  if (!Names(*this, EntNo[i])) return;
  const int no = EntNo[i].no;
  switch (EntNo[i].yn) {
    case kEntLine:
      SendEntLine(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntCirc:
      SendEntCirc(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntArc:
      SendEntArc(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntText:
      SendEntText(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntPnt:
      SendEntPnt(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntMark:
      SendEntMark(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntDim:
      SendEntDim(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntSld2:
      SendEntSld2(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntSld3:
      SendEntSld3(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntSld4:
      SendEntSld4(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntSldC:
      SendEntSldC(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntSldE:
      SendEntSldE(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntSldO:
      SendEntSldO(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    case kEntSldG:
      SendEntSldG(no, a1, a2, a3, a4, a5, a6, a7, a8);
      break;
    default:  // block insertions and unknown kinds are not sent
      break;
  }
}

void TJGdata::S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  if (Zusun) SendMem(u"bz");
  const int n = Held(*this);
  for (int i = 0; i < n; ++i) {
    if (i % 100 == 0 && EscapePressed()) {
      StopJwwGaibu();
      break;
    }
    SendEntry(i, a1, a2, a3, a4, a5, a6, a7, a8);
  }
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void TJGdata::S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  if (Zusun) SendMem(u"bz");
  const int n = Held(*this);
  int crv = 0;
  int maxCrv = 0;
  bool stopped = false;
  // Lines of polyline groups, held back for the second pass as
  // (curve number, position). Room for every line of the store is reserved:
  // pages beyond the lines held are never touched, and the list is never
  // copied as it grows.
  std::vector<std::pair<int, int>> curveLines;
  curveLines.reserve(static_cast<std::size_t>(std::max(0, std::min(n, EntLineN))));
  // The reader numbers curves in store order, so the held lines are nearly
  // always in order already and need no sort.
  bool ordered = true;

  for (int i = 0; i < n; ++i) {
    if (i % 100 == 0 && EscapePressed()) {
      stopped = true;
      break;
    }
    const TJwwEntNo& en = EntNo[i];
    if (en.yn != kEntLine) {
      SendEntry(i, a1, a2, a3, a4, a5, a6, a7, a8);
      continue;
    }
    if (!Names(*this, en)) continue;
    const int c = EntLine[en.no].CrvNo;
    if (c > 0) {
      maxCrv = std::max(maxCrv, c);
      ordered = ordered && (curveLines.empty() || curveLines.back().first <= c);
      curveLines.emplace_back(c, i);
    } else {
      SendEntPLine(en.no, i, crv, a1, a2, a3, a4, a5, a6, a7, a8);
    }
  }

  if (!stopped && maxCrv > 0) {
    // One block per curve number, its lines in store order. Sorting the held
    // lines once replaces a scan of the whole table for every curve. Escape
    // is polled once per curve number that has lines: numbers without lines
    // write nothing, and a single line of a huge number must not cost
    // billions of polls.
    if (!ordered) SortByCurve(curveLines);
    // Each held line writes its line (attribute commands only where they
    // change), each curve a block's start and end: the output's room is
    // made once rather than in copies as it grows.
    std::size_t blocks = 0;
    for (std::size_t j = 0; j < curveLines.size(); ++j)
      blocks += j == 0 || curveLines[j].first != curveLines[j - 1].first;
    ReserveOutput(*this, static_cast<std::size_t>(t_MemN) + curveLines.size() + 2 * blocks);
    for (std::size_t j = 0; j < curveLines.size();) {
      if (EscapePressed()) {
        stopped = true;
        break;
      }
      crv = 0;
      const int k = curveLines[j].first;
      for (; j < curveLines.size() && curveLines[j].first == k; ++j) {
        const bool last = j + 1 == curveLines.size() || curveLines[j + 1].first != k;
        // Handing over the position just before the curve's next line makes
        // that line the one that keeps the block open.
        const int p = last ? n : curveLines[j + 1].second - 1;
        SendEntPLine(EntNo[curveLines[j].second].no, p, crv, a1, a2, a3, a4, a5, a6, a7, a8);
      }
    }
  }

  if (stopped) StopJwwGaibu();
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}
