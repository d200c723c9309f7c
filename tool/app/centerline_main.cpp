// Program entry of the dialog program: one dialog, shown until it closes.
#include <windows.h>

#include "platform/ExePath.h"
#include "platform/win32/Win32FormView.h"
#include "resource.h"
#include "tool/Unit1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  plat::Win32FormView view(u"mk27－２曲線の中心線", IDI_CENTERLINE);
  TForm1 form(view, plat::ExecutableFullName());
  return view.Run(form.Events()) ? 0 : 1;
}
