// Bytes as the program folder: an exchange file and, after the marker
// "\0DAT\0", a settings file. The dialog starts, OK is pressed, and a
// refused OK is followed by the close box. Either both files stay byte for
// byte as they were, or the exchange file holds a complete answer and the
// settings file eight new lines.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CenterlineCli.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

int CountLines(const std::string& s) {
  int n = 0;
  for (std::size_t p = 0; (p = s.find("\r\n", p)) != std::string::npos; p += 2) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::fs::path dir = fuzz::Scratch() / "folder";
  const fuzz::fs::path exchangeFile = dir / "JWC_TEMP.TXT";
  const fuzz::fs::path settingsFile = dir / "centerline-cli.dat";
  fuzz::fs::remove_all(dir);
  fuzz::fs::create_directories(dir);

  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string_view marker("\0DAT\0", 5);
  const std::size_t cut = in.find(marker);
  const std::string exchange(in.substr(0, cut));
  fuzz::WriteBytes(exchangeFile, exchange.data(), exchange.size());
  const bool haveSettings = cut != std::string_view::npos;
  std::string settings;
  if (haveSettings) {
    settings = in.substr(cut + marker.size());
    fuzz::WriteBytes(settingsFile, settings.data(), settings.size());
  }

  std::ostringstream out, err;
  const int status = RunCenterlineCli({"--folder", dir.string(), "ok", "close"}, out, err);
  fuzz::Check(status == 0 || status == 1, "an exit status other than 0 and 1");
  fuzz::Check(err.str().empty(), "something on standard error");

  const std::string after = fuzz::ReadBytes(exchangeFile);
  const bool settingsThere = fuzz::fs::exists(settingsFile);
  if (status == 1) {
    fuzz::Check(after == exchange, "a refused OK changed the exchange file");
    fuzz::Check(settingsThere == haveSettings, "a refused OK created or removed the settings");
    if (haveSettings) {
      fuzz::Check(fuzz::ReadBytes(settingsFile) == settings, "a refused OK changed the settings");
    }
  } else {
    const bool utf8 = exchange.starts_with("\xEF\xBB\xBF");
    fuzz::Check(after.starts_with("\xEF\xBB\xBF") == utf8, "the answer changed its encoding");
    fuzz::Check(EndsWith(after, "\r\n#\r\n"), "the answer does not end its polyline");
    // "bz" and the host's five attributes, "pl", one segment per pair of
    // points (each list holds at most 100000 parts and 12 spare entries),
    // "#".
    fuzz::Check(CountLines(after) <= 6 + 1 + 100012 + 1, "more segments than the lists hold");
    const std::string saved = fuzz::ReadBytes(settingsFile);
    fuzz::Check(
        saved.starts_with("\xEF\xBB\xBF") && CountLines(saved) == 8 && EndsWith(saved, "\r\n"),
        "the settings are not eight lines");
  }
  std::size_t names = 0;
  for ([[maybe_unused]] const auto& e : fuzz::fs::directory_iterator(dir)) ++names;
  fuzz::Check(names == (settingsThere ? 2u : 1u), "a file was left in the folder");
  return 0;
}
