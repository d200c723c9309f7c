// The rules that the store builders and the command writer share (and the
// text words they share with the reader): which input is refused, which is
// mended, and what a degenerate solid becomes.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "helpers/MyFunc.h"
#include "helpers/Tolerance.h"

namespace jww {

// Two points coincide when they are closer than the tolerance on each axis.
inline bool Coincide(double xa, double ya, double xb, double yb) {
  return std::fabs(xa - xb) < kTolerance && std::fabs(ya - yb) < kTolerance;
}

inline bool NearZero(double v) { return std::fabs(v) <= kTolerance; }

// A radius at or below the tolerance draws nothing.
inline bool NoRadius(double r) { return r <= kTolerance; }

// A text without direction (both components near zero) has no place.
inline bool NoDirection(double x2, double y2) { return NearZero(x2) && NearZero(y2); }

// A text counts as empty when nothing visible remains of it.
inline bool IsBlank(std::u16string_view s) { return StripSpaces(s).empty(); }

// An annulus needs a radius, a flattening and an inner radius clearly
// inside the outer one.
inline bool IsDegenerateRing(double r, double h, double ri) {
  return NoRadius(r) || ri <= kTolerance || ri >= r - kTolerance || NearZero(h);
}

// A triangle with two coinciding corners has no area.
inline bool IsDegenerateSolid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  return Coincide(x1, y1, x2, y2) || Coincide(x2, y2, x3, y3) || Coincide(x3, y3, x1, y1);
}

// The corners a four-point solid keeps: all four; none when opposite corners
// coincide; the three left when neighbouring ones do. The first matching
// test decides.
struct SolidCorners {
  int n = 0;
  double x[4] = {}, y[4] = {};
};

inline SolidCorners ReduceSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                                 double x4, double y4) {
  int without = -1;  // 0-based index of the corner left out
  if (Coincide(x1, y1, x2, y2)) {
    without = 1;
  } else if (Coincide(x3, y3, x1, y1)) {
    return {};
  } else if (Coincide(x4, y4, x1, y1)) {
    without = 3;
  } else if (Coincide(x3, y3, x2, y2)) {
    without = 2;
  } else if (Coincide(x4, y4, x2, y2)) {
    return {};
  } else if (Coincide(x4, y4, x3, y3)) {
    without = 3;
  }
  const double xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
  SolidCorners c;
  for (int k = 0; k < 4; ++k) {
    if (k == without) continue;
    c.x[c.n] = xs[k];
    c.y[c.n] = ys[k];
    ++c.n;
  }
  return c;
}

// Codes a solid circle ("sc") and a solid ellipse ("se") accept.
inline bool IsSolidCCode(int cod) { return cod == 0 || cod == 5 || cod == 100 || cod == -1; }
inline bool IsSolidDCode(int cod) { return cod == 0 || cod == 100; }

// Mark codes run from -7 to 11; any other is the default mark -3. A mark
// of no size takes size 1.
inline int MarkCode(int cod) { return cod < -7 || cod > 11 ? -3 : cod; }
inline double MarkSize(double bai) { return NearZero(bai) ? 1.0 : bai; }

// Width -1 is the host's current width; anything outside 0..30000 is 0.
inline int Width(const TJGdata& jg, int wid) {
  if (wid == -1) wid = jg.CurWid;
  return wid < 0 || wid > 30000 ? 0 : wid;
}

// The attribute marks an entity carries: bits 1, 2, 4, 8 and 16 ("z1" to
// "z5"); bit 8 only counts without bit 16, and any other bit not at all.
inline int AttrBits(int att) {
  return (att & (1 | 2 | 4 | 16)) | ((att & 8) != 0 && (att & 16) == 0 ? 8 : 0);
}

// The cc value runs from 0 to 8; any other is 0.
inline int TextCode(int mbs) { return mbs < 0 || mbs > 8 ? 0 : mbs; }

// A solid colour is a packed RGB value; anything outside is black. Each
// part of an RGB triple outside 0..255 counts as 0.
inline int SolidColour(int col) { return col < 0 || col > 0xFFFFFF ? 0 : col; }
inline int SolidColour(int r, int g, int b) {
  auto byte = [](int v) { return v < 0 || v > 255 ? 0 : v; };
  return byte(r) + 256 * byte(g) + 65536 * byte(b);
}

// An empty font name and "<>" mean the host's current font.
inline const std::u16string& FontOrCurrent(const TJGdata& jg, const std::u16string& fnt) {
  return fnt.empty() || fnt == u"<>" ? jg.CurFont : fnt;
}

// A text size outside 0..10 means the host's current one, which brings its
// own free size and colour when it is the free size 0.
inline void TextSize(const TJGdata& jg, int& mjs, double& mw, double& mh, double& md, int& col) {
  if (mjs >= 0 && mjs <= 10) return;
  mjs = jg.CurMjs;
  if (mjs == 0) {
    mw = jg.CurMjsW;
    mh = jg.CurMjsH;
    md = jg.CurMjsD;
    col = jg.CurMjsC;
  }
}

// The words of the ten text kinds, by kind number.
inline constexpr std::u16string_view kTextWords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                     u"cp", u"ct", u"ck", u"cz", u"c2"};

// Any kind number outside 0..9 is kind 0.
inline int TextKind(int no) { return no < 0 || no > 9 ? 0 : no; }

// The kind of a text line's word, or -1.
inline int TextKindOf(std::u16string_view word) {
  for (int k = 0; k < 10; ++k) {
    if (word == kTextWords[k]) return k;
  }
  return -1;
}

// A dimension's length text: the length rounded half up at the tenth
// decimal place. The builders round in doubles and the writer in extended
// precision, as their steps are named; the two differ only for a length all
// but exactly halfway between two steps.
inline std::u16string DimLengthText(double x1, double y1, double x2, double y2) {
  const double d = Distance(x1, y1, x2, y2);
  return FloatToText(std::trunc(d / 1e-10 + 0.5) * 1e-10);
}

inline std::u16string DimLengthTextExtended(double x1, double y1, double x2, double y2) {
  // Extended precision keeps a length just below a half from being pushed
  // over it by the rounding of the division.
  const long double d = Distance(x1, y1, x2, y2);
  const long double r = std::trunc(d / 1e-10L + 0.5L) * 1e-10L;
  return FloatToText(static_cast<double>(r));
}

}  // namespace jww
