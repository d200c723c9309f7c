// What many test files need: fixtures and fresh folders, whole files as
// bytes, CRLF-joined lines, loading exchange text from memory, the writer's
// buffered lines, and the command-line runner driven in-process; with
// tests/TempDir.h, temporary folders named by UTF-8 paths.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CenterlineCli.h"
#include "cli/SvgRender.h"
#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"
#include "tests/TempDir.h"
#include "tool/Equidistant.h"

namespace support {

namespace fs = std::filesystem;

// ------------------------------------------------------------ files

// An exchange-file fixture of the reader's tests, as the path the exchange
// object takes.
inline std::u16string ExchangeData(std::string_view name) {
  return fs::path(std::string(CL_TEST_DATA) + "/exchange/" + std::string(name)).u16string();
}

// An exchange-file fixture of the program's tests.
inline fs::path DataFile(const std::string& name) {
  return fs::path(CL_TEST_DATA) / "centerline" / name;
}

// The whole file in one read; empty when it cannot be read. Some files of
// the tests reach 100 MB.
inline std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::error_code ec;
  const bool regular = fs::is_regular_file(p, ec);
  std::string s(regular ? static_cast<std::size_t>(fs::file_size(p, ec)) : 0, '\0');
  in.read(s.data(), static_cast<std::streamsize>(s.size()));
  return s;
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Every line followed by CR LF, as the program writes its files.
inline std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// An empty folder under the build folder, named after the running test.
inline fs::path FreshFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const fs::path dir = fs::path(CL_BINARY_DIR) / "test-folders" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A program folder whose exchange file is a copy of the program fixture.
inline fs::path FolderWith(const std::string& fixture) {
  const fs::path dir = FreshFolder();
  fs::copy_file(DataFile(fixture), dir / "JWC_TEMP.TXT");
  return dir;
}

// ------------------------------------------------------------ the exchange object

// Loads text as an exchange file in UTF-8 (byte-order mark, lines joined by
// LF), as OpenTempFile loads a file's bytes; the store keeps what it held.
inline void LoadText(TJGdata& jg, std::u16string_view text) {
  jg.LoadFromBytes("\xEF\xBB\xBF" + plat::Utf16ToUtf8(text));
}

// The writer's buffered lines, as UTF-8 for readable failures.
inline std::vector<std::string> BufferedLines(const TJGdata& jg) {
  std::vector<std::string> out;
  for (int i = 0; i < jg.t_MemN; ++i) out.push_back(plat::Utf16ToUtf8(jg.t_Mem[i]));
  return out;
}

inline std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// ------------------------------------------------------------ the command line

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// A path as the drivers receive it in their arguments (the form of
// plat::CommandLineArguments).
inline std::string Arg(const fs::path& p) {
#ifdef _WIN32
  return plat::Utf16ToLooseUtf8(p.u16string());
#else
  return p.string();
#endif
}

// centerline-cli on a program folder, with --status when asked.
inline CliRun RunCli(const fs::path& dir, const std::vector<std::string>& actions,
                     bool status = false) {
  std::vector<std::string> args = {"--folder", Arg(dir)};
  if (status) args.push_back("--status");
  args.insert(args.end(), actions.begin(), actions.end());
  std::ostringstream out, err;
  const int rc = RunCenterlineCli(args, out, err);
  return {rc, out.str(), err.str()};
}

// ------------------------------------------------------------ deviations

// An answer's deviation from the middle of two traced curves, by the plain
// scan of every piece for every vertex: what MeasureDeviation must match.
inline LineDeviation PlainDeviation(const std::vector<ChainPiece>& c1,
                                    const std::vector<ChainPiece>& c2, const TJGdata& answer) {
  LineDeviation d;
  double sum = 0.0;
  for (const TPntField2& p : AnswerVertices(answer)) {
    const double dev = std::fabs(ChainDistance(c1, p.x, p.y) - ChainDistance(c2, p.x, p.y));
    d.worst = std::max(d.worst, dev);
    sum += dev;
    ++d.vertices;
  }
  d.mean = sum / d.vertices;
  return d;
}

// A straight piece of a traced chain, with its box, for tests that build
// chains by hand.
inline ChainPiece LinePiece(double x1, double y1, double x2, double y2) {
  ChainPiece c;
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  c.minx = std::min(x1, x2);
  c.maxx = std::max(x1, x2);
  c.miny = std::min(y1, y2);
  c.maxy = std::max(y1, y2);
  return c;
}

}  // namespace support
