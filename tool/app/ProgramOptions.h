// The Windows program's options file, centerline.ini beside the executable:
// what the dialog does not ask, read once before it is shown.
#pragma once

#include <string>

struct ProgramOptions {
  bool equidistant = false;  // [centerline] equidistant: the equidistant center line
  bool report = false;       // [centerline] report: the widths and sections as CSV
};

// The options of the program `exeFullName`: a key of section [centerline]
// turns its option on unless it is 0; without the file, the section or the
// key, the option stays off.
ProgramOptions ReadProgramOptions(const std::u16string& exeFullName);

// The report's file: centerline-report.csv in the program's folder.
std::u16string ReportFileBeside(const std::u16string& exeFullName);
