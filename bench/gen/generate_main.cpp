// bench-generate KIND N SEED DIR [PARTS]: writes a made-up program folder.
//   curves    two road edges of N segments among N other elements
//   elliptic  two chains of N tilted elliptic arcs among N other arcs
//   tricky    N elements made to trip the tracing, random settings
//   large     about N lines of every kind, UTF-8 with byte-order mark
//   large-ansi  the same in the ANSI code page
//   copies | two-colours | far-chain  piles of coincident ends, N elements
//   crowd     two crowds of N distinct ends within 1e-11 of each other
//   short     about N short lines, UTF-8 without byte-order mark
//   short-ansi  the same in the ANSI code page
//   arc-calls N calls of each elliptic-arc function for exchange-script,
//             written to DIR/arcs.script
// DIR/JWC_TEMP.TXT is the exchange file; for curves and elliptic the
// settings file DIR/centerline-cli.dat divides both curves into PARTS equal
// parts (default 100000), for tricky it holds the random settings.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench/gen/Selection.h"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::cerr << "usage: bench-generate curves|elliptic|tricky|large|large-ansi|copies|two-colours|"
                 "far-chain|crowd|short|short-ansi|arc-calls N SEED DIR "
                 "[PARTS]\n";
    return 2;
  }
  const std::string kind = argv[1];
  const int n = std::atoi(argv[2]);
  const std::uint64_t seed = std::strtoull(argv[3], nullptr, 10);
  const std::string dir = argv[4];
  gen::Settings settings;
  settings.chA = settings.chB = 1;
  settings.bunA = settings.bunB = argc == 6 ? std::atoi(argv[5]) : 100000;

  std::string file;
  bool withSettings = true;
  if (kind == "curves") {
    file = gen::WithBom(gen::CurveSelection(n, seed));
  } else if (kind == "elliptic") {
    file = gen::WithBom(gen::EllipticSelection(n, seed));
  } else if (kind == "tricky") {
    file = gen::WithBom(gen::TrickySelection(n, seed, settings));
  } else if (kind == "copies" || kind == "two-colours" || kind == "far-chain" || kind == "crowd") {
    file = gen::PileUpSelection(kind, n);
  } else if (kind == "short" || kind == "short-ansi") {
    const std::string text = gen::ShortLineFile(n, seed);
    file = kind == "short" ? text : gen::ToAnsi(text);
    withSettings = false;
  } else if (kind == "arc-calls") {
    std::filesystem::create_directories(dir);
    return gen::WriteFile(dir + "/arcs.script", gen::ArcCallScript(n, seed)) ? 0 : 1;
  } else if (kind == "large" || kind == "large-ansi") {
    const std::string text = gen::LargeExchangeFile(n, seed);
    file = kind == "large" ? gen::WithBom(text) : gen::ToAnsi(text);
    withSettings = false;
  } else {
    std::cerr << "bench-generate: unknown kind " << kind << "\n";
    return 2;
  }
  std::filesystem::create_directories(dir);
  bool ok = gen::WriteFile(dir + "/JWC_TEMP.TXT", file);
  if (withSettings)
    ok = ok && gen::WriteFile(dir + "/centerline-cli.dat", gen::SettingsFile(settings));
  if (!ok) {
    std::cerr << "bench-generate: cannot write into " << dir << "\n";
    return 1;
  }
  return 0;
}
