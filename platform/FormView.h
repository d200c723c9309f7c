// The screen side of the parameter dialog. The form's logic is written once
// against this interface; a headless implementation serves the command-line
// driver and the tests, a Win32 one the Windows program.
#pragma once

#include <functional>
#include <string>

namespace plat {

// The controls the form's logic touches, by their designer names.
enum class Ctl {
  LabelM,
  LabelB1,
  LabelB2,
  LabelC1,
  LabelC2,
  Edit1,
  Edit2,
  Edit3,
  Edit4,
  RadioButton1,
  RadioButton2,
  RadioButton3,
  RadioButton4,
  Button1,
  Button2,
};

const char* CtlName(Ctl c);  // "Edit1" ...

// The other radio button of the same group box (RadioButton1 and 2 choose
// curve 1's mode, 3 and 4 curve 2's). A control that is no radio button has
// no partner and gives itself, so that selecting it changes nothing.
Ctl Partner(Ctl c);

// The handlers the toolkit calls. onClose runs for every way of closing
// (OK, Cancel, Escape, the close box), before the dialog goes away.
struct FormEvents {
  std::function<void()> onShow;
  std::function<void()> onOk;      // Button1
  std::function<void()> onCancel;  // Button2
  std::function<void()> onClose;
};

class FormView {
 public:
  virtual ~FormView() = default;
  // Labels and edit boxes. Setting LabelM repaints it at once.
  virtual void SetText(Ctl c, const std::u16string& text) = 0;
  virtual std::u16string GetText(Ctl c) const = 0;
  // Radio buttons: selecting one clears its partner in the same group box.
  virtual void Select(Ctl radio) = 0;
  virtual bool IsSelected(Ctl radio) const = 0;
  virtual void FocusOn(Ctl c) = 0;
  // Modal message box with one OK button, captioned with the application title.
  virtual void ShowMessage(const std::u16string& text) = 0;
  // Closes the dialog: onClose runs, then the dialog ends.
  virtual void Close() = 0;
  virtual void MoveTo(int left, int top) = 0;
  virtual void GetPosition(int& left, int& top) const = 0;
};

}  // namespace plat
