// Draws the contents of exchange files as an SVG picture: the host's
// selection in its display colours, and the program's answer over it in a
// highlight, on a white sheet with a scale bar and the indicated points.
#pragma once

#include <string>

class TJGdata;

// Either object may be null (nothing drawn from it). The answer's own
// colours are ignored: every answer entity is drawn in the highlight.
std::string RenderSvg(const TJGdata* selection, const TJGdata* answer);
