// The user's regional decimal and thousands separators.
#include "platform/Regional.h"

#include <windows.h>

namespace plat {

namespace {

std::u16string LocaleText(LCTYPE what, const char16_t* fallback) {
  wchar_t buf[16] = {};
  const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, what, buf, 16);
  if (n <= 0) return fallback;
  return std::u16string(reinterpret_cast<const char16_t*>(buf));
}

}  // namespace

const NumberSeparators& RegionalSeparators() {
  static const NumberSeparators seps{LocaleText(LOCALE_SDECIMAL, u"."),
                                     LocaleText(LOCALE_STHOUSAND, u"")};
  return seps;
}

}  // namespace plat
