// Regional number separators from the environment's LC_NUMERIC, read into a
// private locale object so that the process's global locale never changes.
#include "platform/Regional.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Codepage.h"

namespace plat {

namespace {

// The locale's text for a separator, in the locale's own character set.
std::u16string Decode(const char* text, const char* codeset) {
  const std::string_view bytes(text);
  bool ascii = true;
  for (const char c : bytes) ascii &= static_cast<unsigned char>(c) < 0x80;
  if (ascii || std::strcmp(codeset, "UTF-8") == 0) return Utf8ToUtf16(bytes);

  const char* wide = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
  const iconv_t cd = iconv_open(wide, codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::u16string out(bytes.size(), u'\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* o = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size() * 2;
  const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return {};
  out.resize(out.size() - outLeft / 2);
  return out;
}

// The LC_NUMERIC locale's name as the C library resolves it from the
// environment.
const char* NumericLocaleName() {
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') return v;
  }
  return "C";
}

NumberSeparators Read() {
  NumberSeparators sep{u".", u""};
  // The character set belongs to LC_CTYPE: take it from the same locale, so
  // that a separator such as a narrow no-break space decodes correctly.
  const locale_t loc =
      newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, NumericLocaleName(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return sep;  // unknown locale: keep C
  const char* codeset = nl_langinfo_l(CODESET, loc);
  std::u16string dec = Decode(nl_langinfo_l(RADIXCHAR, loc), codeset);
  if (!dec.empty()) sep.decimal = std::move(dec);
  sep.thousands = Decode(nl_langinfo_l(THOUSEP, loc), codeset);
  freelocale(loc);
  return sep;
}

}  // namespace

const NumberSeparators& RegionalSeparators() {
  static const NumberSeparators sep = Read();
  return sep;
}

}  // namespace plat
