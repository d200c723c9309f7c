// The one tolerance of the drawing's geometry.
#pragma once

// Coordinates closer than this are one point, and a length or radius at or
// below it is none: far below anything drawn in millimetres, yet wider than
// the rounding noise of ends that were computed.
inline constexpr double kTolerance = 1e-10;
