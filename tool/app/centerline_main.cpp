// Program entry of the dialog program: one dialog, shown until it closes.
#include <windows.h>

#include "platform/ExePath.h"
#include "platform/win32/Win32FormView.h"
#include "resource.h"
#include "tool/Unit1.h"
#include "tool/app/ProgramOptions.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  plat::Win32FormView view(u"mk27－２曲線の中心線", IDI_CENTERLINE);
  const std::u16string exe = plat::ExecutableFullName();
  TForm1 form(view, exe);
  // The options file beside the program may turn the equidistant line and
  // the report on.
  const ProgramOptions options = ReadProgramOptions(exe);
  form.equidistant = options.equidistant;
  if (options.report) form.reportFile = ReportFileBeside(exe);
  return view.Run(form.Events()) ? 0 : 1;
}
