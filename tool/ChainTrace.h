// The steps of tracing a curve that the tool and the equidistant line's
// measuring share: the endpoint table's entries of a drawing and snapping a
// point onto an entry's element.
#pragma once

#include <cstddef>
#include <vector>

#include "tool/EndpointTable.h"

class TJGdata;

// Appends the entries of the drawing's elements to `pnt`: both ends of every
// line, then of every arc, leaving out arcs too flat to snap onto and closed
// ones (no ends to join).
void AppendEndPoints(const TJGdata& jg, std::vector<TPntField>& pnt);

// The most entries AppendEndPoints appends: two ends an element.
std::size_t MostEndPoints(const TJGdata& jg);

// Moves (x, y) onto the infinite line or the full ellipse of entry a's
// element.
void SnapOntoElement(const std::vector<TPntField>& pnt, const TJGdata& jg, int a, double& x,
                     double& y);
