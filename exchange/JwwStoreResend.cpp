// Sending the whole entity store back to the host, entity by entity, each
// with the attribute commands it needs and with optional overrides that
// apply to every entity at once.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwKinds.h"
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

// The overrides of S_EntAll and S_EntAllp (a1 to a8), for every entity at
// once. -1 keeps the stored value; the layer group and layer keep it for
// anything outside 0 to 15.
struct Overrides {
  int lgrp;      // a1
  int lay;       // a2
  int col;       // a3: line, point and solid colour
  int ltp;       // a4
  int wid;       // a5
  int textCol;   // a6
  int textCode;  // a7: the cc value
  int solidRgb;  // a8: the packed colour of solids, read only when col is 10
};

// Layer group and layer overrides count only when they name a valid number.
int PickLayer(int over, int stored) { return over >= 0 && over <= 15 ? over : stored; }

// Every other override keeps the stored value with -1 alone.
int Pick(int over, int stored) { return over == -1 ? stored : over; }

// Entries of the order table actually held; never more than the table has.
int Held(const TJGdata& jg) { return std::min<int>(jg.EntN, static_cast<int>(jg.EntNo.size())); }

void SendLayer(TJGdata& jg, const TJwwEntAttr& at, const Overrides& ov) {
  jg.S_LGrp(PickLayer(ov.lgrp, at.LGrp));
  jg.S_Lay(PickLayer(ov.lay, at.Lay));
}

// Colour, line type and width of lines, circles, arcs and dimension lines.
void SendPen(TJGdata& jg, const TJwwEntAttr& at, const Overrides& ov) {
  jg.S_Col(Pick(ov.col, at.Col), 0);
  jg.S_Ltp(Pick(ov.ltp, at.Ltp), 0);
  jg.S_Wid(Pick(ov.wid, at.Wid));
}

// Colour and width of points and marks.
void SendPointPen(TJGdata& jg, const TJwwEntAttr& at, const Overrides& ov) {
  jg.S_PCol(Pick(ov.col, at.Col), 0);
  jg.S_Wid(Pick(ov.wid, at.Wid));
}

// Text size, cc value and font of a text. An override colour can only be
// carried by the free-size form.
void SendTextStyle(TJGdata& jg, const TJwwEntText& t, const Overrides& ov) {
  if (ov.textCol == -1) {
    jg.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    jg.S_Mjs(0, t.mw, t.mh, t.md, ov.textCol, 0);
  }
  jg.S_Mbs(Pick(ov.textCode, t.cc));
  jg.S_Font(t.fo);
}

// Layer and colour of a solid: colour 10 carries a packed RGB value, any
// other colour is a plain line colour.
template <class T>
void SendSolidStyle(TJGdata& jg, const T& e, const Overrides& ov) {
  SendLayer(jg, e.att, ov);
  if (ov.col == -1) {
    if (e.att.Col == 10) {
      jg.S_SCol(e.Color);
    } else {
      jg.S_Col(e.att.Col, 0);
    }
  } else if (ov.col == 10) {
    jg.S_SCol(ov.solidRgb);
  } else {
    jg.S_Col(ov.col, 0);
  }
}

// One stored entity with the attribute commands it needs, by its record
// (the kind tells apart the solids that share one).

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntLine>&, const TJwwEntLine& e,
             const Overrides& ov) {
  SendLayer(jg, e.att, ov);
  SendPen(jg, e.att, ov);
  jg.S_Attr(e.att.Attr);
  jg.S_Line(e.x1, e.y1, e.x2, e.y2);
}

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntCircle>&, const TJwwEntCircle& e,
             const Overrides& ov) {
  SendLayer(jg, e.att, ov);
  SendPen(jg, e.att, ov);
  jg.S_Attr(e.att.Attr);
  jg.S_Circle(e.cx, e.cy, e.cr);
}

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntArc>&, const TJwwEntArc& e, const Overrides& ov) {
  SendLayer(jg, e.att, ov);
  SendPen(jg, e.att, ov);
  jg.S_Attr(e.att.Attr);
  jg.S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntText>&, const TJwwEntText& e,
             const Overrides& ov) {
  SendLayer(jg, e.att, ov);
  SendTextStyle(jg, e, ov);
  jg.S_Attr(e.att.Attr);
  jg.S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntPnt>&, const TJwwEntPnt& e, const Overrides& ov) {
  SendLayer(jg, e.att, ov);
  SendPointPen(jg, e.att, ov);
  jg.S_Attr(e.att.Attr);
  jg.S_Ten(e.px, e.py);
}

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntMark>&, const TJwwEntMark& e,
             const Overrides& ov) {
  SendLayer(jg, e.att, ov);
  SendPointPen(jg, e.att, ov);
  jg.S_Attr(e.att.Attr);
  jg.S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntDim>&, const TJwwEntDim& e, const Overrides& ov) {
  SendLayer(jg, e.att, ov);
  SendPen(jg, e.lin.att, ov);
  SendTextStyle(jg, e.txt, ov);
  jg.S_Attr(e.att.Attr);
  jg.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2,
           e.txt.st);
}

// Block insertions are not sent, not even their attributes.
void SendEnt(TJGdata&, const jww::Kind<TJwwEntBlk>&, const TJwwEntBlk&, const Overrides&) {}

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntSld2>&, const TJwwEntSld2& e,
             const Overrides& ov) {
  SendSolidStyle(jg, e, ov);
  jg.S_Wid(Pick(ov.wid, e.att.Wid));
  jg.S_Attr(e.att.Attr);
  jg.S_Solid2(e.x1, e.y1, e.x2, e.y2);
}

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntSld3>&, const TJwwEntSld3& e,
             const Overrides& ov) {
  SendSolidStyle(jg, e, ov);
  jg.S_Attr(e.att.Attr);
  jg.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}

void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntSld4>&, const TJwwEntSld4& e,
             const Overrides& ov) {
  SendSolidStyle(jg, e, ov);
  jg.S_Attr(e.att.Attr);
  jg.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}

// "sc" and "se": only the ellipse carries a width.
void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntSldC>& k, const TJwwEntSldC& e,
             const Overrides& ov) {
  SendSolidStyle(jg, e, ov);
  if (k.code == kEntSldE) {
    jg.S_Wid(Pick(ov.wid, e.att.Wid));
    jg.S_Attr(e.att.Attr);
    jg.S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
  } else {
    jg.S_Attr(e.att.Attr);
    jg.S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
  }
}

// "so" and "sg".
void SendEnt(TJGdata& jg, const jww::Kind<TJwwEntSldD>& k, const TJwwEntSldD& e,
             const Overrides& ov) {
  SendSolidStyle(jg, e, ov);
  jg.S_Attr(e.att.Attr);
  if (k.code == kEntSldO) {
    jg.S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
  } else {
    jg.S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri);
  }
}

// The entity at position i of the order table; an entry that names no
// element of its kind is passed over.
void SendEntry(TJGdata& jg, int i, const Overrides& ov) {
  jww::VisitEntry(jg, jg.EntNo[i], [&](const auto& k, const auto& e) { SendEnt(jg, k, e, ov); });
}

// A line of a polyline block: p is the line's position in the order table,
// crv the curve number of the open block (0: none), updated here. Returns
// true while the block stays open for the next position.
bool SendEntPLine(TJGdata& jg, int no, int p, int& crv, const Overrides& ov) {
  const TJwwEntLine& e = jg.EntLine[no];
  SendLayer(jg, e.att, ov);
  SendPen(jg, e.att, ov);
  if (e.CrvNo > 0 && e.CrvNo != crv) {
    jg.S_PLineStart();
    crv = e.CrvNo;
  }
  jg.S_Attr(e.att.Attr);
  jg.S_Line(e.x1, e.y1, e.x2, e.y2);
  // The block stays open while the next position holds a line of the same curve.
  if (crv > 0 && p >= -1 && p < Held(jg) - 1) {
    const TJwwEntNo& next = jg.EntNo[p + 1];
    if (next.yn == kEntLine && jg.EntLine[next.no].CrvNo == crv) return true;
  }
  if (crv > 0) jg.S_PLineEnd();
  crv = 0;
  return false;
}

}  // namespace

void TJGdata::S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  const Overrides ov{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  const int n = Held(*this);
  for (int i = 0; i < n; ++i) {
    if (i % 100 == 0 && EscapePressed()) {
      StopJwwGaibu();
      break;
    }
    SendEntry(*this, i, ov);
  }
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void TJGdata::S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  const Overrides ov{a1, a2, a3, a4, a5, a6, a7, a8};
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
      SendEntry(*this, i, ov);
      continue;
    }
    if (!jww::Holds(*this, jww::KindOf<kEntLine>(), en.no)) continue;
    const int c = EntLine[en.no].CrvNo;
    if (c > 0) {
      maxCrv = std::max(maxCrv, c);
      ordered = ordered && (curveLines.empty() || curveLines.back().first <= c);
      curveLines.emplace_back(c, i);
    } else {
      SendEntPLine(*this, en.no, i, crv, ov);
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
        SendEntPLine(*this, EntNo[curveLines[j].second].no, p, crv, ov);
      }
    }
  }

  if (stopped) StopJwwGaibu();
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}
