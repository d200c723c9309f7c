// The equidistant center line: each vertex of the center line moved along
// its rung (the segment from a division point of curve 1 to the paired one
// of curve 2) to the point equally far from both traced chains.
#pragma once

#include <string>
#include <vector>

#include "tool/ChainPiece.h"
#include "tool/EndpointTable.h"
#include "tool/PieceDistance.h"

// For each rung i from on1[i] to on2[i], the point on it equally far from
// curve 1 and curve 2 (to 1e-12 of the rung's length); among several, the
// one nearest the rung's midpoint. A rung of no length, or one along which
// the difference of the distances never changes sign, keeps its midpoint.
std::vector<TPntField2> EquidistantVertices(const std::vector<ChainPiece>& curve1,
                                            const std::vector<ChainPiece>& curve2,
                                            const std::vector<TPntField2>& on1,
                                            const std::vector<TPntField2>& on2);
