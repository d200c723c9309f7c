// Shared by the fuzz targets: a scratch folder of the process's own, whole
// files, and the invariants of the exchange object's store.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwKinds.h"

namespace fuzz {

namespace fs = std::filesystem;

// Stops the run with a message; libFuzzer saves the input that got here.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// A folder for this process alone, in memory where the system offers it;
// removed when the process ends.
inline const fs::path& Scratch() {
  static const fs::path dir = [] {
    std::error_code ec;
    fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    fs::path d = base / ("centerline-fuzz-" + std::to_string(getpid()));
    fs::remove_all(d, ec);
    fs::create_directories(d);
    std::atexit([] {
      std::error_code e;
      fs::remove_all(Scratch(), e);
    });
    return d;
  }();
  return dir;
}

inline void WriteBytes(const fs::path& p, const char* data, std::size_t n) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(n));
  Check(out.good(), "writing a scratch file");
}

inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every kind's array is as long as the smallest multiple of 1000 that holds
// its count; the order table names each stored element once, in order.
inline void CheckStore(const TJGdata& jg) {
  long long total = 0;
  jww::ForEachKind([&](const auto& k) {
    const int count = jg.*k.count;
    Check(count >= 0, "a negative count");
    Check((jg.*k.array).size() == (static_cast<std::size_t>(count) + 999) / 1000 * 1000,
          "an array's length is not its count rounded up to 1000");
    total += count;
  });
  Check(jg.EntN == total, "EntN is not the sum of the counts");
  Check(jg.EntNo.size() == (static_cast<std::size_t>(jg.EntN) + 999) / 1000 * 1000,
        "the order table's length is not EntN rounded up to 1000");
  std::vector<int> next(jww::kKindCount + 1, 0);
  for (int i = 0; i < jg.EntN; ++i) {
    const TJwwEntNo& e = jg.EntNo[i];
    Check(e.yn >= 1 && e.yn <= jww::kKindCount, "an order entry of no kind");
    Check(e.no == next[e.yn]++, "an order entry out of sequence");
  }
  Check(jg.IPoints.size() == 100 && jg.LGrpStat.size() == 16 && jg.LGrpName.size() == 16 &&
            jg.LayStat.size() == 256 && jg.LayName.size() == 256,
        "a table changed its length");
}

}  // namespace fuzz
