// The radio buttons' pairs, shared by both form views, and selection on the
// headless view.
#include <gtest/gtest.h>

#include <array>

#include "platform/FormView.h"
#include "platform/HeadlessFormView.h"

namespace {

using plat::Ctl;

// Checks the pairs 1-2 and 3-4 first as plat::Partner returns them, then by their effect on a
// view. The view tests compare all four states at once through Selection, so a select that
// disturbs the other pair fails too. The order here fixes which button each position in the
// expected arrays stands for.
constexpr std::array<Ctl, 4> kRadios = {Ctl::RadioButton1, Ctl::RadioButton2, Ctl::RadioButton3,
                                        Ctl::RadioButton4};

std::array<bool, 4> Selection(const plat::HeadlessFormView& v) {
  std::array<bool, 4> s{};
  for (std::size_t k = 0; k < kRadios.size(); ++k) s[k] = v.IsSelected(kRadios[k]);
  return s;
}

TEST(FormView, RadioButtonsPairWithinTheirGroupBoxAndNothingElseHasAPartner) {
  EXPECT_EQ(plat::Partner(Ctl::RadioButton1), Ctl::RadioButton2);
  EXPECT_EQ(plat::Partner(Ctl::RadioButton2), Ctl::RadioButton1);
  EXPECT_EQ(plat::Partner(Ctl::RadioButton3), Ctl::RadioButton4);
  EXPECT_EQ(plat::Partner(Ctl::RadioButton4), Ctl::RadioButton3);
  // Goes by enumerator value from 0 through Button2, so a control declared after Button2 would not
  // be checked. Having no partner means that Partner returns the control itself.
  for (int i = 0; i <= static_cast<int>(Ctl::Button2); ++i) {
    const Ctl c = static_cast<Ctl>(i);
    const bool radio = c == Ctl::RadioButton1 || c == Ctl::RadioButton2 || c == Ctl::RadioButton3 ||
                       c == Ctl::RadioButton4;
    if (!radio) {
      EXPECT_EQ(plat::Partner(c), c) << plat::CtlName(c);
    }
  }
}

TEST(FormView, HeadlessSelectClearsOnlyThePartner) {
  plat::HeadlessFormView v;
  // A new view starts with one button selected in each pair, 1 and 3.
  EXPECT_EQ(Selection(v), (std::array<bool, 4>{true, false, true, false}));
  v.Select(Ctl::RadioButton2);
  EXPECT_EQ(Selection(v), (std::array<bool, 4>{false, true, true, false}));
  v.Select(Ctl::RadioButton4);
  EXPECT_EQ(Selection(v), (std::array<bool, 4>{false, true, false, true}));
  v.Select(Ctl::RadioButton3);
  EXPECT_EQ(Selection(v), (std::array<bool, 4>{false, true, true, false}));
}

TEST(FormView, HeadlessSelectOfAControlThatIsNoRadioButtonChangesNothing) {
  for (Ctl c : {Ctl::LabelM, Ctl::Edit1, Ctl::Edit4, Ctl::Button1, Ctl::Button2}) {
    plat::HeadlessFormView v;
    // Moves the second pair off its starting state, so that a Select that reset the buttons would
    // be noticed.
    v.Select(Ctl::RadioButton4);
    v.Select(c);
    EXPECT_EQ(Selection(v), (std::array<bool, 4>{true, false, false, true})) << plat::CtlName(c);
    EXPECT_FALSE(v.IsSelected(c)) << plat::CtlName(c);
  }
}

}  // namespace
