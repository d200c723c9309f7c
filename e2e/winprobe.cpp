// Looks at the running dialog program from outside, as a user's tools would:
// finds the dialog or its message box by caption and prints what it shows,
// one "name: value" line each, in UTF-8.
//
//   winprobe show          the dialog: frame, layout check, Tab order, focus
//                          (and the focused box's selection), window state,
//                          then the controls' texts as centerline-cli prints them
//   winprobe message       the message box in front of the dialog
//   winprobe status        the status label while the start-up works (below)
//   winprobe point NAME    screen point at the middle of a control (or
//                          "closebox", "minbox", "caption"), for the mouse
//   winprobe resources EXE the program file's icon, manifest and version
//
// Each waits up to 20 s for its window; exit status 1 when it never came.
// The dialog appears while its start-up still works: show and point wait
// until it answers.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t kTitle[] = L"mk27－２曲線の中心線";

// The dialog's controls: designer name, parent, window class, place and
// size inside the parent. Labels size themselves to their text, so only
// their place is checked.
struct Expected {
  const wchar_t* name;
  const wchar_t* parent;  // nullptr: the form
  const wchar_t* cls;
  int x, y, w, h;
  bool sized;
};

const Expected kLayout[] = {
    {L"Panel1", nullptr, L"CenterlinePanel", 0, 0, 320, 293, true},
    {L"Panel2", nullptr, L"CenterlinePanel", 0, 293, 320, 41, true},
    {L"Label1", L"Panel1", L"Static", 8, 8, 285, 16, false},
    {L"Label2", L"Panel1", L"Static", 32, 32, 139, 16, false},
    {L"Label3", L"Panel1", L"Static", 32, 48, 267, 16, false},
    {L"Label4", L"Panel1", L"Static", 32, 72, 219, 16, false},
    {L"Label5", L"Panel1", L"Static", 32, 88, 262, 16, false},
    {L"Label6", L"Panel1", L"Static", 32, 104, 247, 16, false},
    {L"LabelM", L"Panel1", L"Static", 1, 276, 318, 16, true},
    {L"GroupBox1", L"Panel1", L"Button", 8, 128, 305, 70, true},
    {L"GroupBox2", L"Panel1", L"Button", 8, 204, 305, 69, true},
    {L"LabelB1", L"GroupBox1", L"Static", 8, 16, 33, 16, false},
    {L"RadioButton1", L"GroupBox1", L"Button", 8, 38, 81, 17, true},
    {L"Edit1", L"GroupBox1", L"Edit", 95, 32, 65, 24, true},
    {L"LabelB2", L"GroupBox1", L"Static", 166, 36, 44, 16, false},
    {L"RadioButton2", L"GroupBox1", L"Button", 224, 12, 73, 17, true},
    {L"Edit3", L"GroupBox1", L"Edit", 240, 32, 57, 24, true},
    {L"LabelC1", L"GroupBox2", L"Static", 8, 16, 33, 16, false},
    {L"RadioButton3", L"GroupBox2", L"Button", 8, 38, 81, 17, true},
    {L"Edit2", L"GroupBox2", L"Edit", 95, 32, 65, 24, true},
    {L"LabelC2", L"GroupBox2", L"Static", 167, 36, 45, 16, false},
    {L"RadioButton4", L"GroupBox2", L"Button", 224, 12, 73, 17, true},
    {L"Edit4", L"GroupBox2", L"Edit", 240, 32, 57, 24, true},
    {L"Button1", L"Panel2", L"Button", 4, 4, 85, 35, true},
    {L"Button2", L"Panel2", L"Button", 100, 4, 130, 35, true},
};

constexpr int kCount = sizeof kLayout / sizeof kLayout[0];

// What the fixed captions must read.
const wchar_t* const kCaptions[][2] = {
    {L"Label1", L"◆２つの曲線の中心線（らしき線）を作図します。"},
    {L"Label2", L"曲線の分割点を想定し"},
    {L"Label3", L"分割点同士を結ぶ線の中点を結んでいきます"},
    {L"Label4", L"曲線は同一のレイヤ・線色・線種での"},
    {L"Label5", L"端点同士が同一で連続する線であるとします"},
    {L"Label6", L"指示した開始点からスタートする線とします"},
    {L"GroupBox1", L"◆第１曲線(&1)"},
    {L"GroupBox2", L"◆第２曲線(&2)"},
    {L"RadioButton1", L"分割距離"},
    {L"RadioButton2", L"分割数"},
    {L"RadioButton3", L"分割距離"},
    {L"RadioButton4", L"分割数"},
    {L"Button1", L"ＯＫ (&Y)"},
    {L"Button2", L"キャンセル (&N)"},
};

void Print(const std::wstring& line) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), out.data(), n,
                      nullptr, nullptr);
  out += '\n';
  fwrite(out.data(), 1, out.size(), stdout);
  fflush(stdout);
}

// The text of a window of another process: asked with WM_GETTEXT, since
// GetWindowText does not ask a control of another process.
std::wstring TextOf(HWND h) {
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &len)) return L"";
  std::vector<wchar_t> buf(len + 1);
  DWORD_PTR got = 0;
  SendMessageTimeoutW(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()),
                      SMTO_ABORTIFHUNG, 5000, &got);
  return std::wstring(buf.data(), got);
}

std::wstring ClassOf(HWND h) {
  wchar_t buf[64] = {};
  GetClassNameW(h, buf, 64);
  return buf;
}

struct Found {
  HWND dialog = nullptr;
  HWND box = nullptr;  // a message box owned by the dialog
};

BOOL CALLBACK CollectTopLevel(HWND h, LPARAM lp) {
  auto* f = reinterpret_cast<Found*>(lp);
  if (!IsWindowVisible(h) || ClassOf(h) != L"#32770") return TRUE;
  wchar_t title[128] = {};
  GetWindowTextW(h, title, 128);
  if (std::wstring(title) != kTitle) return TRUE;
  if (GetWindow(h, GW_OWNER)) {
    f->box = h;
  } else {
    f->dialog = h;
  }
  return TRUE;
}

Found Look() {
  Found f;
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&f));
  return f;
}

Found WaitFor(bool box) {
  for (int i = 0; i < 200; ++i) {
    const Found f = Look();
    if (f.dialog && (!box || f.box)) return f;
    Sleep(100);
  }
  return Look();
}

// Waits until the dialog's thread takes messages again: its start-up is over.
void Settle(HWND dialog) {
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &ignored);
}

// The text the system keeps for a window of another process: read without
// a message, so even while that process is busy.
std::wstring StoredText(HWND h) {
  wchar_t buf[256] = {};
  GetWindowTextW(h, buf, 256);
  return buf;
}

RECT PlaceIn(HWND h, HWND parent) {
  RECT r;
  GetWindowRect(h, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Finds every control of the table by its parent, class and place.
void Resolve(HWND dialog, HWND (&hwnd)[kCount]) {
  for (int i = 0; i < kCount; ++i) {
    const Expected& e = kLayout[i];
    HWND parent = dialog;
    if (e.parent) {
      parent = nullptr;
      for (int k = 0; k < i; ++k) {
        if (std::wstring(kLayout[k].name) == e.parent) parent = hwnd[k];
      }
    }
    hwnd[i] = nullptr;
    if (!parent) continue;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      const RECT r = PlaceIn(c, parent);
      if (ClassOf(c) == e.cls && r.left == e.x && r.top == e.y) {
        hwnd[i] = c;
        break;
      }
    }
  }
}

int IndexOf(const wchar_t* name) {
  for (int i = 0; i < kCount; ++i) {
    if (std::wstring(kLayout[i].name) == name) return i;
  }
  return -1;
}

std::wstring NameOf(HWND h, const HWND (&hwnd)[kCount]) {
  for (int i = 0; i < kCount; ++i) {
    if (hwnd[i] && hwnd[i] == h) return kLayout[i].name;
  }
  return h ? L"(other)" : L"(none)";
}

int Show() {
  const HWND dlg = WaitFor(false).dialog;
  if (!dlg) {
    Print(L"error: no dialog");
    return 1;
  }
  Settle(dlg);
  wchar_t title[128] = {};
  GetWindowTextW(dlg, title, 128);
  Print(std::wstring(L"caption: ") + title);
  RECT wr, cr;
  GetWindowRect(dlg, &wr);
  GetClientRect(dlg, &cr);
  Print(L"position: " + std::to_wstring(wr.left) + L" " + std::to_wstring(wr.top));
  Print(L"window: " + std::to_wstring(wr.left) + L" " + std::to_wstring(wr.top) + L" " +
        std::to_wstring(wr.right - wr.left) + L" " + std::to_wstring(wr.bottom - wr.top));
  Print(L"client: " + std::to_wstring(cr.right) + L" " + std::to_wstring(cr.bottom));
  const LONG style = GetWindowLongW(dlg, GWL_STYLE);
  const LONG ex = GetWindowLongW(dlg, GWL_EXSTYLE);
  Print(std::wstring(L"frame: ") + ((style & WS_THICKFRAME) ? L"sizeable" : L"fixed") +
        ((style & WS_SYSMENU) ? L" sysmenu" : L"") +
        ((style & WS_MINIMIZEBOX) ? L" minimize" : L"") +
        ((style & WS_MAXIMIZEBOX) ? L" maximize" : L"") +
        ((ex & WS_EX_APPWINDOW) ? L" taskbar" : L""));

  HWND hwnd[kCount];
  Resolve(dlg, hwnd);
  bool ok = true;
  for (int i = 0; i < kCount; ++i) {
    const Expected& e = kLayout[i];
    if (!hwnd[i]) {
      Print(std::wstring(L"layout: ") + e.name + L" missing");
      ok = false;
      continue;
    }
    const RECT r = PlaceIn(hwnd[i], GetParent(hwnd[i]));
    if (e.sized && (r.right - r.left != e.w || r.bottom - r.top != e.h)) {
      Print(std::wstring(L"layout: ") + e.name + L" is " + std::to_wstring(r.right - r.left) +
            L"x" + std::to_wstring(r.bottom - r.top));
      ok = false;
    }
    // A label is as wide as its text: past its parent's edge the text is cut.
    RECT pc;
    GetClientRect(GetParent(hwnd[i]), &pc);
    if (!e.sized && r.right > pc.right) {
      Print(std::wstring(L"layout: ") + e.name + L" ends at " + std::to_wstring(r.right) +
            L", past its parent's " + std::to_wstring(pc.right));
      ok = false;
    }
  }
  for (const auto& c : kCaptions) {
    const int i = IndexOf(c[0]);
    if (i >= 0 && hwnd[i] && TextOf(hwnd[i]) != c[1]) {
      Print(std::wstring(L"layout: ") + c[0] + L" reads " + TextOf(hwnd[i]));
      ok = false;
    }
  }
  if (ok) Print(L"layout: ok");

  std::wstring order = L"taborder:";
  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  HWND t = first;
  for (int n = 0; t && n < 30; ++n) {
    order += L" " + NameOf(t, hwnd);
    t = GetNextDlgTabItem(dlg, t, FALSE);
    if (t == first) break;
  }
  Print(order);
  GUITHREADINFO gti = {};
  gti.cbSize = sizeof gti;
  GetGUIThreadInfo(GetWindowThreadProcessId(dlg, nullptr), &gti);
  Print(L"focus: " + NameOf(gti.hwndFocus, hwnd));
  // The selected part of the focused edit box: where typing goes.
  if (gti.hwndFocus && ClassOf(gti.hwndFocus) == L"Edit") {
    DWORD_PTR sel = 0;
    SendMessageTimeoutW(gti.hwndFocus, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &sel);
    Print(L"selection: " + std::to_wstring(LOWORD(sel)) + L" " + std::to_wstring(HIWORD(sel)));
  }
  Print(std::wstring(L"state: ") + (IsIconic(dlg) ? L"minimized" : L"normal") +
        (GetForegroundWindow() == dlg ? L" active" : L" inactive"));

  for (const wchar_t* name : {L"LabelM", L"LabelB1", L"LabelB2", L"LabelC1", L"LabelC2", L"Edit1",
                              L"Edit2", L"Edit3", L"Edit4"}) {
    const int i = IndexOf(name);
    Print(std::wstring(name) + L": " + (hwnd[i] ? TextOf(hwnd[i]) : L""));
  }
  for (const wchar_t* name : {L"RadioButton1", L"RadioButton2", L"RadioButton3", L"RadioButton4"}) {
    const int i = IndexOf(name);
    DWORD_PTR state = 0;
    if (hwnd[i]) SendMessageTimeoutW(hwnd[i], BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
    Print(std::wstring(name) + L": " + (state == BST_CHECKED ? L"1" : L"0"));
  }
  return 0;
}

// The resources of the program file: icon, manifest and version texts.
int Resources(const std::wstring& exe) {
  const HMODULE m = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!m) {
    Print(L"error: cannot open " + exe);
    return 1;
  }
  Print(std::wstring(L"icon: ") +
        (FindResourceW(m, MAKEINTRESOURCEW(1), RT_GROUP_ICON) ? L"1" : L"0"));
  if (const HRSRC r = FindResourceW(m, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    const auto* p = static_cast<const char*>(LockResource(LoadResource(m, r)));
    const std::string text(p, SizeofResource(m, r));
    for (const char* key :
         {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
          "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">false<",
          "level=\"asInvoker\""}) {
      const std::string k(key);
      Print(L"manifest: " + std::wstring(k.begin(), k.end()) +
            (text.find(k) != std::string::npos ? L" yes" : L" no"));
    }
  } else {
    Print(L"manifest: none");
  }
  FreeLibrary(m);
  // The version information: the numbers, then the texts of each language.
  DWORD dummy = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &dummy);
  std::vector<char> info(size);
  if (!size || !GetFileVersionInfoW(exe.c_str(), 0, size, info.data())) {
    Print(L"version: none");
    return 0;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) && fixed) {
    auto quad = [](DWORD ms, DWORD ls) {
      return std::to_wstring(HIWORD(ms)) + L"." + std::to_wstring(LOWORD(ms)) + L"." +
             std::to_wstring(HIWORD(ls)) + L"." + std::to_wstring(LOWORD(ls));
    };
    Print(L"version: file " + quad(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    Print(L"version: product " + quad(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
  }
  for (const wchar_t* block : {L"041104B0", L"040904B0"}) {
    for (const wchar_t* key : {L"FileDescription", L"FileVersion", L"ProductVersion"}) {
      wchar_t* text = nullptr;
      const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + key;
      const bool has =
          VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &len);
      Print(std::wstring(L"version: ") + block + L" " + key + L" " + (has ? text : L"(none)"));
    }
  }
  return 0;
}

// The screen's colour at a point of the dialog's client area, as #RRGGBB.
std::wstring ScreenColour(HWND dlg, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(dlg, &p);
  const HDC dc = GetDC(nullptr);
  const COLORREF c = GetPixel(dc, p.x, p.y);
  ReleaseDC(nullptr, dc);
  wchar_t text[16];
  wsprintfW(text, L"#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Whether the window's place on the screen shows text: dark pixels.
bool InkOnScreen(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  const int w = r.right - r.left, height = r.bottom - r.top;
  if (w <= 0 || height <= 0) return false;
  const HDC screen = GetDC(nullptr);
  const HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  bool ink = false;
  const auto* p = static_cast<const DWORD*>(bits);
  for (int i = 0; p && i < w * height && !ink; ++i) {
    ink = ((p[i] >> 16) & 255) + ((p[i] >> 8) & 255) + (p[i] & 255) < 200;
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ink;
}

// The status label from the dialog's appearance until curve 1's length is
// shown (up to 120 s): "status: TEXT" for each text it is seen to show,
// "painted: #RRGGBB" when it first shows one (the form's colour on the
// screen right of the buttons: the dialog was painted before the work),
// "ink: yes" once the label is seen drawn on the screen while it shows a
// text ("ink: no" when it never was), then "lengths: TEXT".
int Status() {
  const HWND dlg = WaitFor(false).dialog;
  if (!dlg) {
    Print(L"error: no dialog");
    return 1;
  }
  HWND hwnd[kCount];
  Resolve(dlg, hwnd);
  const HWND label = hwnd[IndexOf(L"LabelM")];
  const HWND length = hwnd[IndexOf(L"LabelB1")];
  if (!label || !length) {
    Print(L"error: no status label");
    return 1;
  }
  std::wstring last = L"\x1";
  bool painted = false, ink = false;
  for (int i = 0; i < 12000; ++i) {
    const std::wstring text = StoredText(label);
    if (text != last) Print(L"status: " + text);
    last = text;
    if (!painted && !text.empty()) {
      Print(L"painted: " + ScreenColour(dlg, 310, 300));
      painted = true;
    }
    if (!ink && !text.empty() && InkOnScreen(label)) {
      Print(L"ink: yes");
      ink = true;
    }
    const std::wstring shown = StoredText(length);
    if (shown.find_first_of(L"0123456789") != std::wstring::npos) {
      if (!ink) Print(L"ink: no");
      Print(L"lengths: " + shown);
      return 0;
    }
    Sleep(10);
  }
  Print(L"error: the lengths never showed");
  return 1;
}

int Message() {
  const Found f = WaitFor(true);
  if (!f.box) {
    Print(L"error: no message box");
    return 1;
  }
  wchar_t title[128] = {};
  GetWindowTextW(f.box, title, 128);
  Print(std::wstring(L"caption: ") + title);
  for (HWND c = GetWindow(f.box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const std::wstring text = TextOf(c);
    if (text.empty()) continue;
    Print((ClassOf(c) == L"Button" ? L"button: " : L"text: ") + text);
  }
  return 0;
}

int Point(const std::wstring& name) {
  const HWND dlg = WaitFor(false).dialog;
  if (!dlg) {
    Print(L"error: no dialog");
    return 1;
  }
  Settle(dlg);
  if (name == L"closebox" || name == L"minbox" || name == L"caption") {
    // Walk the caption row from the right until the part answers.
    const LRESULT want = name == L"closebox" ? HTCLOSE
                         : name == L"minbox" ? HTMINBUTTON
                                             : HTCAPTION;
    RECT wr;
    GetWindowRect(dlg, &wr);
    const int y = wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = wr.right - 1; x > wr.left; --x) {
      DWORD_PTR hit = 0;
      SendMessageTimeoutW(dlg, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &hit);
      if (static_cast<LRESULT>(hit) == want) {
        Print(std::to_wstring(want == HTCAPTION ? (wr.left + x) / 2 : x - 6) + L" " +
              std::to_wstring(y));
        return 0;
      }
    }
    Print(L"error: no " + name);
    return 1;
  }
  HWND hwnd[kCount];
  Resolve(dlg, hwnd);
  const int i = IndexOf(name.c_str());
  if (i < 0 || !hwnd[i]) {
    Print(L"error: no control " + name);
    return 1;
  }
  RECT r;
  GetWindowRect(hwnd[i], &r);
  Print(std::to_wstring((r.left + r.right) / 2) + L" " + std::to_wstring((r.top + r.bottom) / 2));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  const std::wstring cmd = argc > 1 ? argv[1] : L"";
  if (cmd == L"show") return Show();
  if (cmd == L"message") return Message();
  if (cmd == L"status") return Status();
  if (cmd == L"point" && argc > 2) return Point(argv[2]);
  if (cmd == L"resources" && argc > 2) return Resources(argv[2]);
  Print(L"usage: winprobe show | message | status | point NAME | resources EXE");
  return 2;
}
