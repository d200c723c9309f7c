// Peak memory against the exchange file's size. Each measurement runs in a
// child process of its own, whose peak resident set the parent reads when it
// ends; a child that loads an empty file gives the floor that is subtracted.
// Counters: file_MB, peak_MB (above the floor) and per_byte, the peak per
// byte of the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "platform/HeadlessFormView.h"
#include "tool/Unit1.h"

namespace {

namespace fs = std::filesystem;

// The peak resident set, in bytes, of a child process that runs `work`.
double ChildPeak(const std::function<void()>& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage ru{};
  if (pid < 0 || wait4(pid, &status, 0, &ru) != pid) return -1;
  return static_cast<double>(ru.ru_maxrss) * 1024.0;
}

fs::path Folder(const std::string& name) {
  const fs::path dir = fs::path(CL_BENCH_WORK) / "memory" / name;
  fs::create_directories(dir);
  return dir;
}

// `head`, then `line` repeated until the file holds `mb` megabytes.
fs::path MakeFile(const std::string& name, const std::string& head, const std::string& line,
                  int mb) {
  const fs::path p = Folder(name) / "JWC_TEMP.TXT";
  const std::size_t size = static_cast<std::size_t>(mb) << 20;
  if (fs::exists(p) && fs::file_size(p) >= size) return p;
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << head;
  std::string block;
  while (block.size() < (1u << 20)) block += line;
  for (std::size_t n = head.size(); n < size; n += block.size()) out << block;
  return p;
}

void Load(const fs::path& p) {
  TJGdata jg;
  jg.OpenTempFile(p.u16string());
  benchmark::DoNotOptimize(jg.EntN);
}

double Floor() {
  static const double floor = [] {
    const fs::path empty = Folder("empty") / "JWC_TEMP.TXT";
    std::ofstream(empty, std::ios::binary | std::ios::trunc).flush();
    return ChildPeak([&] { Load(empty); });
  }();
  return floor;
}

struct Shape {
  const char* name;
  std::string_view head;
  std::string_view line;
};

// The lines that cost most memory for their bytes, one kind per file.
const Shape kShapes[] = {
    {"empty lines", "", "\n"},
    {"bare lines", "", "0 0 1 0\n"},
    {"points", "", "pt 0 0\n"},
    {"texts", "", "ch 0 0 0 0 x\n"},
    {"dimensions", "", "msg\ncs 0 0 0 0 x\n"},
    {"four-point solids", "", "sl 0 0 1 0 1 1 0 1\n"},
    {"UTF-8 texts", "\xEF\xBB\xBF", "ch 0 0 0 0 \xE3\x81\x82\n"},
    {"UTF-16 empty lines", "\xFF\xFE", std::string_view("\n\0", 2)},
};

void BM_LoadPeak(benchmark::State& state) {
  const Shape& s = kShapes[state.range(0)];
  const int mb = static_cast<int>(state.range(1));
  const fs::path p = MakeFile(std::to_string(state.range(0)) + "-" + std::to_string(mb),
                              std::string(s.head), std::string(s.line), mb);
  const double size = static_cast<double>(fs::file_size(p));
  double peak = 0;
  for (auto _ : state) peak = ChildPeak([&] { Load(p); }) - Floor();
  state.counters["file_MB"] = size / (1 << 20);
  state.counters["peak_MB"] = peak / (1 << 20);
  state.counters["per_byte"] = peak / size;
  state.SetLabel(s.name);
}
BENCHMARK(BM_LoadPeak)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {4, 16}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The whole program on two parallel lines 1,000,000 long, divided at the
// smallest distance OK accepts (100000 parts), against Cancel on the same
// file: what the run itself adds.
void BM_RunAtPartLimit(benchmark::State& state) {
  const fs::path dir = Folder("part-limit");
  auto dialog = [&](bool ok) {
    std::ofstream(dir / "JWC_TEMP.TXT", std::ios::binary | std::ios::trunc)
        << "0 0 1000000 0\n0 10 1000000 10\nhp1 0 0\nhp2 0 10\n";
    plat::HeadlessFormView view;
    TForm1 form(view, (dir / "centerline").u16string());
    view.Bind(form.Events());
    view.Show();
    view.SetText(plat::Ctl::Edit1, u"10");
    view.SetText(plat::Ctl::Edit2, u"10");
    if (ok) view.PressOk();
    view.CloseBox();
  };
  double added = 0, answer = 0;
  for (auto _ : state) {
    const double run = ChildPeak([&] { dialog(true); });
    answer = static_cast<double>(fs::file_size(dir / "JWC_TEMP.TXT"));
    added = run - ChildPeak([&] { dialog(false); });
  }
  state.counters["run_MB"] = added / (1 << 20);
  state.counters["answer_MB"] = answer / (1 << 20);
}
BENCHMARK(BM_RunAtPartLimit)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
