// The section report: the written line's vertices measured against the two
// traced curves through one piece index per curve. Consecutive vertices lie
// close together, so each query starts from where the last one's answer lay.
#include "tool/SectionReport.h"

#include <cmath>
#include <limits>

#include "exchange/JwwRules.h"
#include "helpers/MyFunc.h"
#include "platform/Codepage.h"
#include "platform/FileSystem.h"
#include "tool/PieceDistance.h"
#include "tool/PieceIndex.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Spreadsheet headings, as the drawings' own terms name them.
const char16_t* const kHeadings =
    u"追加距離,中心線X,中心線Y,幅,第１曲線X,第１曲線Y,第２曲線X,第２曲線Y";

// A sum of many lengths, its rounding carried along (Neumaier), so that the
// last station of a long line is right to the digits written.
struct Station {
  double sum = 0.0, carry = 0.0;
  void Add(double v) {
    const double t = sum + v;
    carry += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
    sum = t;
  }
  double Value() const { return sum + carry; }
};

}  // namespace

std::vector<SectionRow> SectionRows(const std::vector<TPntField2>& vertices,
                                    const std::vector<ChainPiece>& curve1,
                                    const std::vector<ChainPiece>& curve2) {
  const PieceIndex index1(curve1), index2(curve2);
  PieceIndex::Hint near1, near2;
  std::vector<SectionRow> rows;
  rows.reserve(vertices.size());
  auto row = [&](double x, double y, double station) {
    SectionRow r;
    r.station = station;
    r.x = x;
    r.y = y;
    const ChainPoint p1 = index1.Nearest(x, y, near1);
    const ChainPoint p2 = index2.Nearest(x, y, near2);
    const bool on1 = p1.piece < curve1.size(), on2 = p2.piece < curve2.size();
    r.width = on1 && on2 ? p1.on.dist + p2.on.dist : kNaN;
    r.x1 = on1 ? p1.on.x : kNaN;
    r.y1 = on1 ? p1.on.y : kNaN;
    r.x2 = on2 ? p2.on.x : kNaN;
    r.y2 = on2 ? p2.on.y : kNaN;
    rows.push_back(r);
  };
  Station station;
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    const TPntField2 a = vertices[i - 1], b = vertices[i];
    // The writer's own test: a segment it leaves out makes no row.
    if (jww::Coincide(a.x, a.y, b.x, b.y)) continue;
    if (rows.empty()) row(a.x, a.y, 0.0);
    station.Add(Distance(a.x, a.y, b.x, b.y));
    row(b.x, b.y, station.Value());
  }
  return rows;
}

std::string SectionReportText(const std::vector<SectionRow>& rows) {
  std::string text = "\xEF\xBB\xBF" + plat::Utf16ToUtf8(kHeadings) + "\r\n";
  // A row's numbers take about 130 bytes.
  text.reserve(text.size() + rows.size() * 136);
  for (const SectionRow& r : rows) {
    const double values[] = {r.station, r.x, r.y, r.width, r.x1, r.y1, r.x2, r.y2};
    char line[8 * 32];  // FloatToText writes at most 22 characters, all ASCII
    std::size_t n = 0;
    for (double v : values) {
      if (n > 0) line[n++] = ',';
      for (char16_t c : FloatToText(v)) line[n++] = static_cast<char>(c);
    }
    line[n++] = '\r';
    line[n++] = '\n';
    text.append(line, n);
  }
  return text;
}

bool WriteSectionReport(const std::u16string& path, const std::vector<TPntField2>& vertices,
                        const std::vector<ChainPiece>& curve1,
                        const std::vector<ChainPiece>& curve2) {
  return plat::WriteFileReplace(path, SectionReportText(SectionRows(vertices, curve1, curve2)));
}
