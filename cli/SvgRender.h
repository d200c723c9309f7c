// Draws the contents of exchange files as an SVG picture: the host's
// selection in its display colours, and the program's answer over it in a
// highlight, on a white sheet with a scale bar and the indicated points.
#pragma once

#include <string>
#include <vector>

#include "tool/EndpointTable.h"

class TJGdata;

// Any object may be null (nothing drawn from it). The answer's own colours
// are ignored: every answer entity is drawn in the highlight; a second,
// equidistant answer is drawn beside it in blue, with a legend.
std::string RenderSvg(const TJGdata* selection, const TJGdata* answer,
                      const TJGdata* equidistant = nullptr);

// v with two decimals, as std::to_chars writes it in fixed notation into 64
// characters, except that a number that is not finite, or rounds to zero, is
// "0.00", and one too long for the 64 characters is "0".
void AppendFixed2(std::string& out, double v);

// The vertices of an answer's center line: the first line's start, then
// every line's end.
std::vector<TPntField2> AnswerVertices(const TJGdata& answer);

// How far the vertices of an answer are from the middle of the two curves
// traced in the selection: |d1 - d2| per vertex, in drawing units.
struct LineDeviation {
  double worst = 0.0;
  double mean = 0.0;
  int vertices = 0;
  long long measured = 0;  // distances to single pieces taken: the search's work
  int notFinite = 0;       // vertices whose |d1 - d2| is no finite number
};

// A deviation as exchange-render prints it: "worst |d1 - d2| W, mean M over
// N vertices". Geometry so far out that a distance overflows gives no number:
// such a value reads "not finite", never "nan" or "inf".
std::string DeviationText(const LineDeviation& d);
LineDeviation MeasureDeviation(const TJGdata& selection, const TJGdata& answer);

// The same for several answers against one tracing of the selection, in
// the answers' order.
std::vector<LineDeviation> MeasureDeviations(const TJGdata& selection,
                                             const std::vector<const TJGdata*>& answers);
