// The options file, read through the platform's INI reading.
#include "tool/app/ProgramOptions.h"

#include "platform/IniFile.h"

namespace {

// The folder of a full file name, with its separator (empty: none).
std::u16string FolderOf(const std::u16string& path) {
  const std::size_t p = path.find_last_of(u"/\\");
  return p == std::u16string::npos ? u"" : path.substr(0, p + 1);
}

}  // namespace

ProgramOptions ReadProgramOptions(const std::u16string& exeFullName) {
  const std::u16string ini = FolderOf(exeFullName) + u"centerline.ini";
  ProgramOptions o;
  o.equidistant = plat::IniInt(ini, u"centerline", u"equidistant", 0) != 0;
  o.report = plat::IniInt(ini, u"centerline", u"report", 0) != 0;
  return o;
}

std::u16string ReportFileBeside(const std::u16string& exeFullName) {
  return FolderOf(exeFullName) + u"centerline-report.csv";
}
