// Failing file steps: whichever read, write, flush, close, rename or delete
// fails, the exchange file ends up as the host wrote it, as the complete
// answer, or absent (when its save failed), and the settings file as the old
// one or the complete new one. No temporary file is left behind, and an
// answer that was not written is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/CenterlineCli.h"
#include "exchange/JwwGaibu.h"
#include "platform/FileSystem.h"
#include "tests/TestSupport.h"

using plat::FileStep;
using support::Crlf;
using support::DataFile;
using support::FolderWith;
using support::ReadBytes;
using support::WriteBytes;
namespace fs = std::filesystem;

namespace {

enum class Target { Exchange, Settings, Other };

Target TargetOf(const std::u16string& path) {
  auto endsWith = [&](std::u16string_view s) {
    return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
  };
  if (endsWith(u"JWC_TEMP.TXT")) return Target::Exchange;
  if (endsWith(u".dat")) return Target::Settings;
  return Target::Other;
}

// The nth call (1-based) of a step on one file.
struct Fault {
  FileStep step;
  Target target;
  int nth;
  bool operator<(const Fault& o) const {
    return std::tie(step, target, nth) < std::tie(o.step, o.target, o.nth);
  }
};

const char* StepName(FileStep s) {
  switch (s) {
    case FileStep::Read:
      return "read";
    case FileStep::Create:
      return "create";
    case FileStep::Write:
      return "write";
    case FileStep::Flush:
      return "flush";
    case FileStep::Close:
      return "close";
    case FileStep::Rename:
      return "rename";
    case FileStep::Remove:
      return "remove";
  }
  return "?";
}

std::string Describe(const std::vector<Fault>& faults) {
  std::string s;
  for (const Fault& f : faults) {
    s += std::string(StepName(f.step)) +
         (f.target == Target::Exchange ? " exchange" : " settings") + " #" + std::to_string(f.nth) +
         "; ";
  }
  return s.empty() ? "no fault" : s;
}

// Records every step in order and fails the chosen ones. The hook is a plain
// function, so its state lives here; one injector is active at a time.
struct Injector {
  std::vector<Fault> seen;
  std::set<Fault> failing;

  static Injector*& Active() {
    static Injector* active = nullptr;
    return active;
  }
  static bool Hook(FileStep step, const std::u16string& path) {
    Injector& in = *Active();
    const Target t = TargetOf(path);
    int nth = 1;
    for (const Fault& f : in.seen) nth += f.step == step && f.target == t;
    in.seen.push_back({step, t, nth});
    return in.failing.count({step, t, nth}) > 0;
  }

  explicit Injector(const std::vector<Fault>& fail) : failing(fail.begin(), fail.end()) {
    Active() = this;
    plat::SetFileFaultHook(&Hook);
  }
  ~Injector() {
    plat::SetFileFaultHook(nullptr);
    Active() = nullptr;
  }
  Injector(const Injector&) = delete;
  Injector& operator=(const Injector&) = delete;
};

// Parallel lines divided at 25 (the same run as the command-line tests).
const std::string kAnswer = Crlf({"lg2", "ly5", "lc3", "lt2", "lw4", "pl", "0 5 25 5", "25 5 50 5",
                                  "50 5 75 5", "75 5 100 5", "#"});
// The defaults, in a form the program never writes, so that a rewritten file
// is told apart; reading it or falling back to the defaults is the same.
const std::string kOldSettings = "50\n50\n100\n100\n0\n0\n32\n32\n";
const std::string kNewSettings =
    "\xEF\xBB\xBF" + Crlf({"50", "50", "25", "25", "0", "0", "32", "32"});

enum class Exchange { Original, Answer, Absent };
enum class Settings { Old, New };

struct RunResult {
  int status = -1;
  std::string out;  // what centerline-cli printed
  std::vector<Fault> seen;
  std::string exchange;  // kAbsent when there is none
  std::string settings;
  std::vector<std::string> names;  // everything in the folder, sorted
};

const char* const kAbsent =
    "\x01"
    "absent";

RunResult RunWithFaults(const std::vector<Fault>& faults, std::vector<std::string> actions) {
  const fs::path dir = FolderWith("parallel.txt");
  WriteBytes(dir / "centerline-cli.dat", kOldSettings);
  RunResult r;
  {
    Injector in(faults);
    std::vector<std::string> args = {"--folder", dir.string()};
    args.insert(args.end(), actions.begin(), actions.end());
    std::ostringstream out, err;
    r.status = RunCenterlineCli(args, out, err);
    r.out = out.str();
    r.seen = in.seen;
  }
  r.exchange = fs::exists(dir / "JWC_TEMP.TXT") ? ReadBytes(dir / "JWC_TEMP.TXT") : kAbsent;
  r.settings = ReadBytes(dir / "centerline-cli.dat");
  for (const auto& e : fs::directory_iterator(dir)) r.names.push_back(e.path().filename().string());
  std::sort(r.names.begin(), r.names.end());
  return r;
}

void ExpectFiles(const RunResult& r, Exchange ex, Settings st, const std::string& what) {
  const std::string original = ReadBytes(DataFile("parallel.txt"));
  const std::string wantEx = ex == Exchange::Original ? original
                             : ex == Exchange::Answer ? kAnswer
                                                      : kAbsent;
  EXPECT_EQ(r.exchange, wantEx) << what;
  EXPECT_EQ(r.settings, st == Settings::Old ? kOldSettings : kNewSettings) << what;
  std::vector<std::string> names = {"centerline-cli.dat"};
  if (ex != Exchange::Absent) names.push_back("JWC_TEMP.TXT");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(r.names, names) << what << ": nothing else is left in the folder";
}

const std::vector<std::string> kOk = {"edit1=25", "edit2=25", "ok"};
const char* const kNotWritten =
    "message: JWC_TEMP.TXTに書き込めませんでした。フォルダに書き込めるか確認して下さい。\n";

// An accepted OK ends with status 0 and says nothing when its answer was
// written; otherwise it reports the answer unwritten and ends with 1.
void ExpectReport(const RunResult& r, bool written, const std::string& what) {
  EXPECT_EQ(r.status, written ? 0 : 1) << what;
  EXPECT_EQ(r.out, written ? "" : kNotWritten) << what;
}

TEST(FileFaults, WithoutFaultsOkWritesBothAndCancelNeither) {
  const RunResult ok = RunWithFaults({}, kOk);
  ExpectFiles(ok, Exchange::Answer, Settings::New, "ok");
  ExpectReport(ok, true, "ok");
  // Both files are read, and both saves take every step.
  for (const FileStep s : {FileStep::Read, FileStep::Create, FileStep::Write, FileStep::Flush,
                           FileStep::Close, FileStep::Rename}) {
    for (const Target t : {Target::Exchange, Target::Settings}) {
      EXPECT_EQ(std::count_if(ok.seen.begin(), ok.seen.end(),
                              [&](const Fault& f) { return f.step == s && f.target == t; }),
                1)
          << StepName(s);
    }
  }
  ExpectFiles(RunWithFaults({}, {"edit1=25", "edit2=25", "cancel"}), Exchange::Original,
              Settings::Old, "cancel");
}

// Each step of a run fails in turn, alone.
TEST(FileFaults, EachStepFailingAloneLeavesNoPartialFile) {
  const std::vector<Fault> steps = RunWithFaults({}, kOk).seen;
  ASSERT_FALSE(steps.empty());
  for (const Fault& f : steps) {
    Exchange ex = Exchange::Answer;
    Settings st = Settings::New;
    if (f.target == Target::Exchange) {
      // Unread, nothing is measured and OK is refused; unsaved, it is deleted.
      ex = f.step == FileStep::Read ? Exchange::Original : Exchange::Absent;
      if (f.step == FileStep::Read) st = Settings::Old;
    } else if (f.step != FileStep::Read) {
      st = Settings::Old;  // unreadable settings give the defaults, the same values
    }
    const RunResult r = RunWithFaults({f}, kOk);
    ExpectFiles(r, ex, st, Describe({f}));
    // Unread, the exchange file gives nothing to measure: OK is refused.
    if (f.target != Target::Exchange || f.step != FileStep::Read) {
      ExpectReport(r, ex == Exchange::Answer, Describe({f}));
    }
  }
}

// A failed save that cannot delete its target either leaves the host's file.
TEST(FileFaults, FailedSaveAndFailedDelete) {
  const struct {
    std::vector<Fault> faults;
    Exchange ex;
    Settings st;
  } cases[] = {
      {{{FileStep::Write, Target::Exchange, 1}, {FileStep::Remove, Target::Exchange, 1}},
       Exchange::Original,
       Settings::New},
      {{{FileStep::Rename, Target::Exchange, 1}, {FileStep::Remove, Target::Exchange, 1}},
       Exchange::Original,
       Settings::New},
      // a folder that refuses new files and deletions
      {{{FileStep::Create, Target::Exchange, 1},
        {FileStep::Remove, Target::Exchange, 1},
        {FileStep::Create, Target::Settings, 1},
        {FileStep::Remove, Target::Settings, 1}},
       Exchange::Original,
       Settings::Old},
      {{{FileStep::Flush, Target::Exchange, 1}, {FileStep::Close, Target::Settings, 1}},
       Exchange::Absent,
       Settings::Old},
  };
  for (const auto& c : cases) {
    const RunResult r = RunWithFaults(c.faults, kOk);
    ExpectFiles(r, c.ex, c.st, Describe(c.faults));
    ExpectReport(r, false, Describe(c.faults));
  }
}

// The save's result says which of the two the file is.
TEST(FileFaults, SaveReportsWhatItLeft) {
  const fs::path dir = support::FreshFolder();
  const fs::path file = dir / "JWC_TEMP.TXT";
  const std::u16string name = file.u16string();
  for (const FileStep s :
       {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Close, FileStep::Rename}) {
    for (const bool removeFails : {false, true}) {
      WriteBytes(file, "host\r\n");
      TJGdata jg;
      jg.SendMem(u"pl");
      jg.SendMem(u"#");
      std::vector<Fault> faults = {{s, Target::Exchange, 1}};
      if (removeFails) faults.push_back({FileStep::Remove, Target::Exchange, 1});
      bool saved = true;
      {
        Injector in(faults);
        saved = jg.SaveTempFile(name);
      }
      const std::string what = Describe(faults);
      EXPECT_FALSE(saved) << what;
      if (removeFails) {
        EXPECT_EQ(ReadBytes(file), "host\r\n") << what;
      } else {
        EXPECT_FALSE(fs::exists(file)) << what;
      }
      EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()),
                removeFails ? 1 : 0)
          << what;
    }
  }
  TJGdata jg;
  jg.SendMem(u"pl");
  EXPECT_TRUE(jg.SaveTempFile(name));
  EXPECT_EQ(ReadBytes(file), "pl\r\n");
}

}  // namespace
