// A dialog without a screen.
#include "platform/HeadlessFormView.h"

#include <utility>

namespace plat {

namespace {

std::size_t Index(Ctl c) { return static_cast<std::size_t>(c); }

}  // namespace

HeadlessFormView::HeadlessFormView(HeadlessSink sink) : sink_(std::move(sink)) {
  // The dialog as designed.
  text_[Index(Ctl::LabelB1)] = u"長さ：";
  text_[Index(Ctl::LabelC1)] = u"長さ：";
  selected_[Index(Ctl::RadioButton1)] = true;
  selected_[Index(Ctl::RadioButton3)] = true;
}

void HeadlessFormView::Bind(FormEvents events) { events_ = std::move(events); }

void HeadlessFormView::Show() {
  if (shown_) return;
  shown_ = true;
  open_ = true;
  if (events_.onShow) events_.onShow();
}

void HeadlessFormView::PressOk() {
  if (open_ && !closing_ && events_.onOk) events_.onOk();
}

void HeadlessFormView::PressCancel() {
  if (open_ && !closing_ && events_.onCancel) events_.onCancel();
}

void HeadlessFormView::CloseBox() { Close(); }

bool HeadlessFormView::IsOpen() const { return open_; }

void HeadlessFormView::SetText(Ctl c, const std::u16string& text) {
  text_[Index(c)] = text;
  if (c == Ctl::LabelM && sink_.status) sink_.status(text);
}

std::u16string HeadlessFormView::GetText(Ctl c) const { return text_[Index(c)]; }

void HeadlessFormView::Select(Ctl radio) {
  const Ctl other = Partner(radio);
  if (other == radio) return;
  selected_[Index(radio)] = true;
  selected_[Index(other)] = false;
}

bool HeadlessFormView::IsSelected(Ctl radio) const { return selected_[Index(radio)]; }

void HeadlessFormView::FocusOn(Ctl c) {
  if (sink_.focus) sink_.focus(c);
}

void HeadlessFormView::ShowMessage(const std::u16string& text) {
  if (sink_.message) sink_.message(text);
}

void HeadlessFormView::Close() {
  if (!open_ || closing_) return;
  closing_ = true;
  if (events_.onClose) events_.onClose();
  closing_ = false;
  open_ = false;
}

void HeadlessFormView::MoveTo(int left, int top) {
  left_ = left;
  top_ = top;
}

void HeadlessFormView::GetPosition(int& left, int& top) const {
  left = left_;
  top = top_;
}

}  // namespace plat
