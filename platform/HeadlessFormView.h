// A dialog without a screen, for the command-line driver and the tests. It
// keeps the controls' state in memory and reports what a user would see:
// message boxes, moves of the focus and texts of the status label.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/FormView.h"

namespace plat {

struct HeadlessSink {
  std::function<void(const std::u16string&)> message;  // a message box was shown
  std::function<void(Ctl)> focus;                      // the focus moved to a control
  std::function<void(const std::u16string&)> status;   // the status label was set
};

class HeadlessFormView : public FormView {
 public:
  explicit HeadlessFormView(HeadlessSink sink = {});

  void Bind(FormEvents events);

  // What the user does. Nothing happens once the dialog has closed.
  void Show();         // the dialog appears: onShow runs
  void PressOk();      // Button1
  void PressCancel();  // Button2
  void CloseBox();     // the close box, or Escape
  bool IsOpen() const;

  void SetText(Ctl c, const std::u16string& text) override;
  std::u16string GetText(Ctl c) const override;
  void Select(Ctl radio) override;
  bool IsSelected(Ctl radio) const override;
  void FocusOn(Ctl c) override;
  void ShowMessage(const std::u16string& text) override;
  void Close() override;
  // There is no screen to keep the dialog on: the position stays as given.
  void MoveTo(int left, int top) override;
  void GetPosition(int& left, int& top) const override;

 private:
  static constexpr std::size_t kCtlCount = static_cast<std::size_t>(Ctl::Button2) + 1;

  HeadlessSink sink_;
  FormEvents events_;
  std::array<std::u16string, kCtlCount> text_;
  std::array<bool, kCtlCount> selected_{};
  int left_ = 0;
  int top_ = 0;
  bool shown_ = false;
  bool open_ = false;
  bool closing_ = false;
};

}  // namespace plat
