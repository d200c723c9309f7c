// The widths and sections of a written center line: for each vertex of the
// polyline as the writer wrote it, its station along the line, the distance
// across to both traced curves (the width) and the two nearest points (the
// section's ends). Written as a CSV file a spreadsheet opens as it is.
#pragma once

#include <string>
#include <vector>

#include "tool/ChainPiece.h"
#include "tool/EndpointTable.h"

struct SectionRow {
  double station = 0.0;       // length along the written line from its start
  double x = 0.0, y = 0.0;    // the vertex
  double width = 0.0;         // distance to curve 1 plus distance to curve 2
  double x1 = 0.0, y1 = 0.0;  // the nearest point on curve 1
  double x2 = 0.0, y2 = 0.0;  // the nearest point on curve 2
};

// The rows of the polyline through `vertices` as S_Line writes it (a
// segment shorter than the tolerance in both x and y is left out): the start
// of the first segment written and the end of each one written, the station
// summing the written segments' lengths. Distances and nearest points are
// taken to the whole of each curve; a curve that gives none (no pieces, or
// none at a finite distance) leaves that row's width and point not numbers.
std::vector<SectionRow> SectionRows(const std::vector<TPntField2>& vertices,
                                    const std::vector<ChainPiece>& curve1,
                                    const std::vector<ChainPiece>& curve2);

// The report's file: UTF-8 with byte-order mark, the headings, then one line
// per row, numbers in FloatToText's form separated by commas, every line
// ended by CR LF.
std::string SectionReportText(const std::vector<SectionRow>& rows);

// Writes the report of that polyline to `path` through a temporary file that
// replaces the target in one step. False when it could not be written (the
// target is then as it was).
bool WriteSectionReport(const std::u16string& path, const std::vector<TPntField2>& vertices,
                        const std::vector<ChainPiece>& curve1,
                        const std::vector<ChainPiece>& curve2);
