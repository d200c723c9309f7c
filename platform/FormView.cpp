// Designer names of the dialog's controls and the pairs of radio buttons.
#include "platform/FormView.h"

namespace plat {

const char* CtlName(Ctl c) {
  // In the order of the enumeration.
  static const char* const kNames[] = {
      "LabelM",       "LabelB1",      "LabelB2",      "LabelC1", "LabelC2",
      "Edit1",        "Edit2",        "Edit3",        "Edit4",   "RadioButton1",
      "RadioButton2", "RadioButton3", "RadioButton4", "Button1", "Button2",
  };
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(Ctl::Button2) + 1);
  return kNames[static_cast<int>(c)];
}

Ctl Partner(Ctl c) {
  switch (c) {
    case Ctl::RadioButton1:
      return Ctl::RadioButton2;
    case Ctl::RadioButton2:
      return Ctl::RadioButton1;
    case Ctl::RadioButton3:
      return Ctl::RadioButton4;
    case Ctl::RadioButton4:
      return Ctl::RadioButton3;
    default:
      return c;
  }
}

}  // namespace plat
