#include "bench/Work.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "bench/gen/Selection.h"

namespace fs = std::filesystem;

namespace work {

namespace {

// The exchange file of a folder under the scratch folder, made once; later
// runs reuse it. The settings file is written every time.
std::string Generated(const std::string& folder, const std::function<std::string()>& make,
                      int parts) {
  const fs::path dir = fs::path(CL_BENCH_WORK) / folder;
  const fs::path file = dir / "JWC_TEMP.TXT";
  if (!fs::exists(file)) {
    fs::create_directories(dir);
    gen::WriteFile(file.string(), make());
  }
  if (parts > 0) {
    gen::Settings s;
    s.chA = s.chB = 1;
    s.bunA = s.bunB = parts;
    gen::WriteFile((dir / "centerline-cli.dat").string(), gen::SettingsFile(s));
  }
  return dir.string();
}

}  // namespace

void Repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

std::string CurveFolder(int n) {
  return Generated(
      "curves-" + std::to_string(n), [n] { return gen::WithBom(gen::CurveSelection(n, 1)); },
      100000);
}

std::string EllipticFolder(int arcs) {
  return Generated(
      "elliptic-" + std::to_string(arcs),
      [arcs] { return gen::WithBom(gen::EllipticSelection(arcs, 2)); }, 10000);
}

std::string MillionLineFile(bool ansi) {
  const std::string text_folder = ansi ? "million-ansi" : "million-utf8";
  const std::string dir = Generated(
      text_folder,
      [ansi] {
        const std::string text = gen::LargeExchangeFile(1000000, 3);
        return ansi ? gen::ToAnsi(text) : gen::WithBom(text);
      },
      0);
  return dir + "/JWC_TEMP.TXT";
}

std::string PileUpFolder(const std::string& kind, int n) {
  return Generated(
      kind + "-" + std::to_string(n), [&kind, n] { return gen::PileUpSelection(kind, n); }, 1000);
}

std::string ShortLineFile(bool ansi) {
  const std::string dir = Generated(
      ansi ? "short-ansi" : "short-utf8",
      [ansi] {
        const std::string text = gen::ShortLineFile(1000000, 5);
        return ansi ? gen::ToAnsi(text) : text;
      },
      0);
  return dir + "/JWC_TEMP.TXT";
}

void CopyFolder(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  for (const char* name : {"JWC_TEMP.TXT", "centerline-cli.dat"}) {
    fs::copy_file(fs::path(from) / name, fs::path(to) / name, fs::copy_options::overwrite_existing);
  }
}

Dialog::Dialog(const std::string& folder) {
  form = std::make_unique<TForm1>(view, (fs::path(folder) / "centerline-cli").u16string());
  view.Bind(form->Events());
  view.Show();
}

}  // namespace work
