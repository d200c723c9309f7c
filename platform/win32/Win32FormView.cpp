// The parameter dialog built from plain Win32 controls. The form is a
// modeless dialog (so the dialog manager gives Tab, Enter, Escape and the
// accelerators) whose controls are created here at fixed pixel places for
// 96 dpi; panels and group boxes are parents of their controls, so they pass
// their children's notifications on to the form.
#include "platform/win32/Win32FormView.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <vector>

namespace plat {

namespace {

constexpr COLORREF kMoneyGreen = RGB(192, 220, 192);
constexpr int kClientWidth = 320;
constexpr int kClientHeight = 334;
constexpr int kFontHeight = 13;  // pixels, character height
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
constexpr wchar_t kPanelClass[] = L"CenterlinePanel";

enum class Kind { Panel, Label, CentredLabel, Group, Radio, Edit, Button, DefaultButton };

// Windows that are not reached through Ctl, by their place in the table.
enum Part { kPanel1, kPanel2, kGroupBox1, kGroupBox2, kNone = -1 };

struct Spec {
  int ctl;     // Ctl value, or -1
  int part;    // Part value, or kNone
  int parent;  // Part of the parent; kNone: the form
  Kind kind;
  int x, y, w, h;
  const wchar_t* caption;
};

constexpr int C(Ctl c) { return static_cast<int>(c); }

// In creation order, which is also the Tab order inside each parent.
const Spec kLayout[] = {
    {-1, kPanel1, kNone, Kind::Panel, 0, 0, 320, 293, L""},
    {-1, kNone, kPanel1, Kind::Label, 8, 8, 285, 16,
     L"◆２つの曲線の中心線（らしき線）を作図します。"},
    {-1, kNone, kPanel1, Kind::Label, 32, 32, 139, 16, L"曲線の分割点を想定し"},
    {-1, kNone, kPanel1, Kind::Label, 32, 48, 267, 16, L"分割点同士を結ぶ線の中点を結んでいきます"},
    {-1, kNone, kPanel1, Kind::Label, 32, 72, 219, 16, L"曲線は同一のレイヤ・線色・線種での"},
    {-1, kNone, kPanel1, Kind::Label, 32, 88, 262, 16, L"端点同士が同一で連続する線であるとします"},
    {-1, kNone, kPanel1, Kind::Label, 32, 104, 247, 16,
     L"指示した開始点からスタートする線とします"},
    {-1, kGroupBox1, kPanel1, Kind::Group, 8, 128, 305, 70, L"◆第１曲線(&1)"},
    {C(Ctl::LabelB1), kNone, kGroupBox1, Kind::Label, 8, 16, 33, 16, L"長さ："},
    {C(Ctl::RadioButton1), kNone, kGroupBox1, Kind::Radio, 8, 38, 81, 17, L"分割距離"},
    {C(Ctl::Edit1), kNone, kGroupBox1, Kind::Edit, 95, 32, 65, 24, L""},
    {C(Ctl::LabelB2), kNone, kGroupBox1, Kind::Label, 166, 36, 44, 16, L""},
    {C(Ctl::RadioButton2), kNone, kGroupBox1, Kind::Radio, 224, 12, 73, 17, L"分割数"},
    {C(Ctl::Edit3), kNone, kGroupBox1, Kind::Edit, 240, 32, 57, 24, L""},
    {-1, kGroupBox2, kPanel1, Kind::Group, 8, 204, 305, 69, L"◆第２曲線(&2)"},
    {C(Ctl::LabelC1), kNone, kGroupBox2, Kind::Label, 8, 16, 33, 16, L"長さ："},
    {C(Ctl::RadioButton3), kNone, kGroupBox2, Kind::Radio, 8, 38, 81, 17, L"分割距離"},
    {C(Ctl::Edit2), kNone, kGroupBox2, Kind::Edit, 95, 32, 65, 24, L""},
    {C(Ctl::LabelC2), kNone, kGroupBox2, Kind::Label, 167, 36, 45, 16, L""},
    {C(Ctl::RadioButton4), kNone, kGroupBox2, Kind::Radio, 224, 12, 73, 17, L"分割数"},
    {C(Ctl::Edit4), kNone, kGroupBox2, Kind::Edit, 240, 32, 57, 24, L""},
    {C(Ctl::LabelM), kNone, kPanel1, Kind::CentredLabel, 1, 276, 318, 16, L""},
    {-1, kPanel2, kNone, Kind::Panel, 0, 293, 320, 41, L""},
    {C(Ctl::Button1), kNone, kPanel2, Kind::DefaultButton, 4, 4, 85, 35, L"ＯＫ (&Y)"},
    {C(Ctl::Button2), kNone, kPanel2, Kind::Button, 100, 4, 130, 35, L"キャンセル (&N)"},
};

// Control ids: OK and Cancel carry the ids the dialog manager sends for
// Enter and Escape; the rest follow from their Ctl value.
int ControlId(int ctl) {
  if (ctl == C(Ctl::Button1)) return IDOK;
  if (ctl == C(Ctl::Button2)) return IDCANCEL;
  return 1000 + ctl;
}

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

bool IsRadio(Ctl c) { return Partner(c) != c; }

// Notifications and colour requests of the controls reach their own parent
// first; a panel or group box hands them to the form, which answers them.
bool ForwardsToForm(UINT msg) {
  return msg == WM_COMMAND || msg == WM_NOTIFY || msg == WM_CTLCOLORSTATIC ||
         msg == WM_CTLCOLORBTN || msg == WM_CTLCOLOREDIT;
}

void FillClient(HWND h, HDC dc, HBRUSH brush) {
  RECT r;
  GetClientRect(h, &r);
  if (brush) FillRect(dc, &r, brush);
}

LRESULT CALLBACK PanelProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (ForwardsToForm(msg)) return SendMessageW(GetAncestor(h, GA_ROOT), msg, wp, lp);
  if (msg == WM_ERASEBKGND) {
    const HDC dc = reinterpret_cast<HDC>(wp);
    FillClient(h, dc, reinterpret_cast<HBRUSH>(GetWindowLongPtrW(h, GWLP_USERDATA)));
    RECT r;
    GetClientRect(h, &r);
    DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
    return 1;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

LRESULT CALLBACK GroupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR brush) {
  if (ForwardsToForm(msg)) return SendMessageW(GetAncestor(h, GA_ROOT), msg, wp, lp);
  if (msg == WM_ERASEBKGND) {
    FillClient(h, reinterpret_cast<HDC>(wp), reinterpret_cast<HBRUSH>(brush));
    return 1;
  }
  return DefSubclassProc(h, msg, wp, lp);
}

bool RegisterPanelClass(HINSTANCE inst) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExW(inst, kPanelClass, &wc)) return true;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PanelProc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kPanelClass;
  return RegisterClassExW(&wc) != 0;
}

// A designer's label sizes itself to its text: the width follows the text,
// the height stays.
void FitLabelWidth(HWND h, HFONT font) {
  const int len = GetWindowTextLengthW(h);
  std::vector<wchar_t> text(static_cast<std::size_t>(len) + 1);
  GetWindowTextW(h, text.data(), len + 1);
  const HDC dc = GetDC(h);
  const HGDIOBJ old = SelectObject(dc, font);
  RECT r = {0, 0, 0, 0};
  DrawTextW(dc, text.data(), len, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  RECT wr;
  GetWindowRect(h, &wr);
  SetWindowPos(h, nullptr, 0, 0, r.right - r.left, wr.bottom - wr.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The modeless dialog's template: no controls, no caption yet; the size is
// set in pixels once the window exists.
struct alignas(4) EmptyTemplate {
  DLGTEMPLATE head;
  WORD menu = 0;
  WORD windowClass = 0;
  WORD title = 0;
};

}  // namespace

Win32FormView::Win32FormView(std::u16string title, int iconId)
    : title_(std::move(title)), iconId_(iconId) {}

Win32FormView::~Win32FormView() {
  if (dlg_) DestroyWindow(dlg_);
  if (font_) DeleteObject(font_);
  if (green_) DeleteObject(green_);
  if (iconBig_) DestroyIcon(iconBig_);
  if (iconSmall_) DestroyIcon(iconSmall_);
}

bool Win32FormView::Run(const FormEvents& events) {
  events_ = events;
  const HINSTANCE inst = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  if (!RegisterPanelClass(inst)) return false;
  green_ = CreateSolidBrush(kMoneyGreen);
  // Pixels at 96 dpi: the program declares itself unaware of the screen's
  // resolution, so the system scales the whole window on denser screens.
  font_ = CreateFontW(-kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
  if (iconId_ != 0) {
    iconBig_ =
        static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(iconId_), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    iconSmall_ = static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(iconId_), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
  }

  EmptyTemplate tpl = {};
  tpl.head.style = kFormStyle;
  tpl.head.dwExtendedStyle = kFormExStyle;
  dlg_ = CreateDialogIndirectParamW(inst, &tpl.head, nullptr, DialogProc,
                                    reinterpret_cast<LPARAM>(this));
  if (!dlg_) return false;

  if (events_.onShow) events_.onShow();
  if (!done_) {
    Reveal();
    // Typing goes at once into curve 1's box for the mode it was opened
    // with; the dialog manager chose its first Tab stop before the saved
    // modes were selected.
    FocusOn(BoxOfMode(1));
  }
  MSG msg;
  while (!done_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (RadioArrowKey(msg) || GroupAccelerator(msg)) continue;
    if (!IsDialogMessageW(dlg_, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

INT_PTR CALLBACK Win32FormView::DialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<Win32FormView*>(lp);
    SetWindowLongPtrW(h, DWLP_USER, lp);
    self->dlg_ = h;
    self->CreateControls();
    return TRUE;  // the dialog manager focuses the first Tab stop
  }
  auto* self = reinterpret_cast<Win32FormView*>(GetWindowLongPtrW(h, DWLP_USER));
  if (!self) return FALSE;
  return self->OnMessage(msg, wp);
}

INT_PTR Win32FormView::OnMessage(UINT msg, WPARAM wp) {
  switch (msg) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      const HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, kMoneyGreen);
      return reinterpret_cast<INT_PTR>(green_);
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return TRUE;
    // The focus comes back to where it was after the dialog has been
    // deactivated or minimised. A minimised window may keep the activation
    // but loses the focus, so it is also taken before minimising.
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        SaveFocus();
        return FALSE;
      }
      return HIWORD(wp) == 0 && RestoreFocus();
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_MINIMIZE) SaveFocus();
      return FALSE;
    case WM_SETFOCUS:  // the dialog itself, as when it is restored
      return RestoreFocus();
    case WM_CLOSE:  // the close box, Alt+F4, the system menu
      Close();
      return TRUE;
    case WM_NCDESTROY:
      SetWindowLongPtrW(dlg_, DWLP_USER, 0);
      dlg_ = nullptr;
      std::fill(std::begin(ctl_), std::end(ctl_), nullptr);
      savedFocus_ = nullptr;
      done_ = true;
      return FALSE;
    default:
      return FALSE;
  }
}

void Win32FormView::OnCommand(int id, int code) {
  if (code != BN_CLICKED || closing_) return;
  if (id == IDOK) {
    if (events_.onOk) events_.onOk();
  } else if (id == IDCANCEL) {
    if (events_.onCancel) events_.onCancel();
  } else {
    for (Ctl c : {Ctl::RadioButton1, Ctl::RadioButton2, Ctl::RadioButton3, Ctl::RadioButton4}) {
      if (id == ControlId(C(c))) Select(c);
    }
  }
}

void Win32FormView::CreateControls() {
  const HINSTANCE inst = GetModuleHandleW(nullptr);
  SetWindowTextW(dlg_, W(title_));
  if (iconBig_) SendMessageW(dlg_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconBig_));
  if (iconSmall_) {
    SendMessageW(dlg_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall_));
  }
  RECT r = {0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&r, kFormStyle, FALSE, kFormExStyle);
  SetWindowPos(dlg_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  HWND parts[4] = {};
  for (const Spec& s : kLayout) {
    const HWND parent = s.parent == kNone ? dlg_ : parts[s.parent];
    const wchar_t* cls = L"BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    switch (s.kind) {
      case Kind::Panel:
        cls = kPanelClass;
        style |= WS_CLIPCHILDREN;
        exStyle = WS_EX_CONTROLPARENT;
        break;
      case Kind::Label:
        cls = L"STATIC";
        style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
        break;
      case Kind::CentredLabel:
        cls = L"STATIC";
        style |= SS_CENTER | SS_NOPREFIX;
        break;
      case Kind::Group:
        style |= BS_GROUPBOX | WS_CLIPCHILDREN;
        exStyle = WS_EX_CONTROLPARENT;
        break;
      case Kind::Radio:
        // The button control keeps the Tab stop on the selected one.
        style |= BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP;
        break;
      case Kind::Edit:
        cls = L"EDIT";
        style |= ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case Kind::Button:
        style |= BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
        break;
      case Kind::DefaultButton:
        style |= BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP;
        break;
    }
    const int id = s.ctl >= 0 ? ControlId(s.ctl) : 2000 + static_cast<int>(&s - kLayout);
    const HWND h =
        CreateWindowExW(exStyle, cls, s.caption, style, s.x, s.y, s.w, s.h, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst, nullptr);
    if (!h) continue;
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (s.part != kNone) parts[s.part] = h;
    if (s.ctl >= 0) ctl_[s.ctl] = h;
    // Panels and group boxes paint their background with the form's brush.
    if (s.kind == Kind::Panel)
      SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(green_));
    if (s.kind == Kind::Group)
      SetWindowSubclass(h, GroupProc, 1, reinterpret_cast<DWORD_PTR>(green_));
    if (s.kind == Kind::Label) FitLabelWidth(h, font_);
    // Digits go straight into the boxes, never through the input method.
    if (s.kind == Kind::Edit) ImmAssociateContext(h, nullptr);
  }
  Select(Ctl::RadioButton1);
  Select(Ctl::RadioButton3);
  SendMessageW(dlg_, DM_SETDEFID, IDOK, 0);
}

// Only the selected radio button of a group box is a Tab stop; an arrow key
// on it selects and focuses its partner, as in any group of choices.
bool Win32FormView::RadioArrowKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  if (msg.wParam != VK_LEFT && msg.wParam != VK_RIGHT && msg.wParam != VK_UP &&
      msg.wParam != VK_DOWN) {
    return false;
  }
  for (Ctl c : {Ctl::RadioButton1, Ctl::RadioButton2, Ctl::RadioButton3, Ctl::RadioButton4}) {
    if (msg.hwnd == Handle(c)) {
      Select(Partner(c));
      FocusOn(Partner(c));
      return true;
    }
  }
  return false;
}

// The accelerators of the group boxes ("&1", "&2") move into the box, to the
// box of the curve's current mode, its text selected for typing over. The
// dialog manager alone would pass over the box's children to the control
// after the box.
bool Win32FormView::GroupAccelerator(const MSG& msg) {
  if (msg.message != WM_SYSCHAR && msg.message != WM_CHAR) return false;
  const int group = msg.wParam == L'1' ? 1 : msg.wParam == L'2' ? 2 : 0;
  if (group == 0) return false;
  // Without Alt a character is an accelerator only where it is not typed.
  if (msg.message == WM_CHAR &&
      (SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
       (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) {
    return false;
  }
  FocusOn(BoxOfMode(group));
  return true;
}

// The box that the selected mode of curve 1 or 2 reads: distance or count.
Ctl Win32FormView::BoxOfMode(int group) const {
  if (group == 1) return IsSelected(Ctl::RadioButton2) ? Ctl::Edit3 : Ctl::Edit1;
  return IsSelected(Ctl::RadioButton4) ? Ctl::Edit4 : Ctl::Edit2;
}

void Win32FormView::SaveFocus() {
  const HWND f = GetFocus();
  if (f && dlg_ && IsChild(dlg_, f)) savedFocus_ = f;
}

// Plain SetFocus, as the dialog manager does on activation: an edit box
// keeps the selection it had.
bool Win32FormView::RestoreFocus() {
  if (!dlg_ || IsIconic(dlg_) || !savedFocus_ || !IsWindow(savedFocus_) ||
      !IsChild(dlg_, savedFocus_)) {
    return false;
  }
  SetFocus(savedFocus_);
  return true;
}

HWND Win32FormView::Handle(Ctl c) const { return ctl_[C(c)]; }

// Shows the dialog and paints it whole at once, frame and controls: it may
// be followed by seconds of work without a return to the message loop.
void Win32FormView::Reveal() {
  if (!dlg_ || IsWindowVisible(dlg_)) return;
  ShowWindow(dlg_, SW_SHOW);
  SetForegroundWindow(dlg_);
  RedrawWindow(dlg_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32FormView::SetText(Ctl c, const std::u16string& text) {
  const HWND h = Handle(c);
  if (!h) return;
  SetWindowTextW(h, W(text));
  if (c == Ctl::LabelM) {
    // The work that follows runs without returning to the message loop, so
    // the label, and whatever else changed meanwhile (the boxes filled at
    // start-up), is painted now; a label may have drawn itself outside a
    // paint, which some systems show only at the next one. The start-up's
    // first status (after the dialog has been placed, before the exchange
    // file is read) is the moment the dialog itself appears.
    Reveal();
    InvalidateRect(h, nullptr, TRUE);
    RedrawWindow(dlg_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  } else if (c == Ctl::LabelB1 || c == Ctl::LabelB2 || c == Ctl::LabelC1 || c == Ctl::LabelC2) {
    FitLabelWidth(h, font_);
  }
}

std::u16string Win32FormView::GetText(Ctl c) const {
  const HWND h = Handle(c);
  if (!h) return {};
  const int len = GetWindowTextLengthW(h);
  std::u16string text(static_cast<std::size_t>(len) + 1, u'\0');
  const int got = GetWindowTextW(h, reinterpret_cast<wchar_t*>(text.data()), len + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

void Win32FormView::Select(Ctl radio) {
  if (!IsRadio(radio)) return;
  if (const HWND h = Handle(radio)) SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
  if (const HWND h = Handle(Partner(radio))) SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0);
}

bool Win32FormView::IsSelected(Ctl radio) const {
  const HWND h = IsRadio(radio) ? Handle(radio) : nullptr;
  return h && SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32FormView::FocusOn(Ctl c) {
  // Through the dialog manager, so that the default button and the
  // selection of an edit box's text follow the focus.
  if (const HWND h = Handle(c))
    SendMessageW(dlg_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(h), TRUE);
}

void Win32FormView::ShowMessage(const std::u16string& text) {
  MessageBoxW(dlg_, W(text), W(title_), MB_OK);
}

void Win32FormView::Close() {
  if (closing_ || !dlg_) return;
  closing_ = true;
  if (events_.onClose) events_.onClose();
  if (dlg_) DestroyWindow(dlg_);
}

void Win32FormView::MoveTo(int left, int top) {
  if (!dlg_) return;
  RECT r;
  GetWindowRect(dlg_, &r);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  const RECT want = {left, top, left + w, top + h};
  // A position saved on a screen that is no longer there would open the
  // dialog where nobody can reach it: bring it onto the nearest screen.
  if (!MonitorFromRect(&want, MONITOR_DEFAULTTONULL)) {
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(MonitorFromRect(&want, MONITOR_DEFAULTTONEAREST), &mi)) {
      const RECT& wa = mi.rcWork;
      left = std::max<int>(wa.left, std::min<int>(left, wa.right - w));
      top = std::max<int>(wa.top, std::min<int>(top, wa.bottom - h));
    }
  }
  SetWindowPos(dlg_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormView::GetPosition(int& left, int& top) const {
  left = 0;
  top = 0;
  if (!dlg_) return;
  RECT r;
  GetWindowRect(dlg_, &r);
  left = r.left;
  top = r.top;
}

}  // namespace plat
