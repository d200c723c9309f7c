// The parameter dialog as a native Win32 window. The form's logic drives it
// through plat::FormView only; no window handle leaves this module.
#pragma once

#include <windows.h>

#include <string>

#include "platform/FormView.h"

namespace plat {

class Win32FormView final : public FormView {
 public:
  // title: the caption of the dialog and of its message boxes; iconId: the
  // program icon's resource number (0: none).
  Win32FormView(std::u16string title, int iconId);
  ~Win32FormView() override;
  Win32FormView(const Win32FormView&) = delete;
  Win32FormView& operator=(const Win32FormView&) = delete;

  // Creates the dialog hidden, lets onShow fill it, and runs the message
  // loop until the dialog has closed. The dialog appears when onShow first
  // sets the status label (so it is on screen while the start-up works), or
  // after onShow at the latest. False when the window could not be created.
  bool Run(const FormEvents& events);

  void SetText(Ctl c, const std::u16string& text) override;
  std::u16string GetText(Ctl c) const override;
  void Select(Ctl radio) override;
  bool IsSelected(Ctl radio) const override;
  void FocusOn(Ctl c) override;
  void ShowMessage(const std::u16string& text) override;
  void Close() override;
  void MoveTo(int left, int top) override;
  void GetPosition(int& left, int& top) const override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  INT_PTR OnMessage(UINT msg, WPARAM wp);
  void CreateControls();
  void Reveal();
  void OnCommand(int id, int code);
  bool RadioArrowKey(const MSG& msg);
  bool GroupAccelerator(const MSG& msg);
  Ctl BoxOfMode(int group) const;
  void SaveFocus();
  bool RestoreFocus();
  HWND Handle(Ctl c) const;

  std::u16string title_;
  int iconId_;
  FormEvents events_;
  HWND dlg_ = nullptr;
  HWND ctl_[static_cast<int>(Ctl::Button2) + 1] = {};
  HFONT font_ = nullptr;
  HBRUSH green_ = nullptr;
  HICON iconBig_ = nullptr;
  HICON iconSmall_ = nullptr;
  HWND savedFocus_ = nullptr;  // the control that had the focus when the dialog lost it
  bool closing_ = false;
  bool done_ = false;
};

}  // namespace plat
