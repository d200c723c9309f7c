// Exchange files as the host writes them, made up for the benchmarks and for
// comparing the program's outputs before and after a change. Every generator
// is deterministic for a given seed.
#pragma once

#include <cstdint>
#include <string>

namespace gen {

// The eight values of the dialog's settings file.
struct Settings {
  double distA = 100.0;
  double distB = 100.0;
  int chA = 0;  // 0 by distance, 1 by count
  int chB = 0;
  int bunA = 32;
  int bunB = 32;
};

// Two road edges 6 m apart, n segments each, in shuffled order and random
// directions, among n other elements: lines in other colours, layers and
// line types (some through the edges' joints), arcs, circles, points and
// texts. Indicated points 1 and 2 lie beside the edges' first vertices.
std::string CurveSelection(int n, std::uint64_t seed);

// Two chains of `arcs` tilted elliptic arcs each, every arc joined by its
// start or its end at random, among `arcs` elliptic arcs in another colour.
std::string EllipticSelection(int arcs, std::uint64_t seed);

// A small selection made to trip the tracing: shared and near-coincident
// ends (5e-11 and 2e-10 apart), junctions, indicated points at equal
// distance from several ends, circular, elliptic, closed and flat arcs,
// zero-length lines and mixed attributes. Fills random division settings.
std::string TrickySelection(int elements, std::uint64_t seed, Settings& settings);

// About `lines` lines of every kind the host writes (bare lines, polyline
// groups, arcs, circles, texts with Japanese, points, marks, dimensions,
// solids, attribute and layer lines), as UTF-8 without byte-order mark.
std::string LargeExchangeFile(int lines, std::uint64_t seed);

// Piles of coincident ends, n elements: "copies" (n copies of one line),
// "two-colours" (the same, alternating two colours), "far-chain" (two
// parallel chains of n unit segments beyond 2^40 in shuffled order and
// directions), "crowd" (two crowds of n distinct ends within 1e-11 of each
// other, the ends of n short lines each). Indicated points at the curves'
// starts. Empty for another
// kind.
std::string PileUpSelection(const std::string& kind, int n);

// About `lines` short lines as a drawing of many small pieces holds them:
// mostly bare lines of four numbers with up to three decimals, a colour
// change every tenth line, some arcs and texts; as UTF-8 without byte-order
// mark (ToAnsi gives the ANSI code page).
std::string ShortLineFile(int lines, std::uint64_t seed);

// Calls of EllipseArcLength and EllipseArcPointAt on random arcs, circular
// and elliptic, as a script for exchange-script.
std::string ArcCallScript(int calls, std::uint64_t seed);

// UTF-8 text with the byte-order mark, as a UTF-8 exchange file begins.
std::string WithBom(const std::string& utf8);
// UTF-8 text converted to the ANSI code page, without a mark.
std::string ToAnsi(const std::string& utf8);

std::string SettingsFile(const Settings& s);

// Writes the bytes; false when the file cannot be written.
bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace gen
