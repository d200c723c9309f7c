// The three programs as the shell runs them: what only their main functions
// decide (arguments, the script file, standard output that cannot be
// written). Linux only: the tests start the built programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/TestSupport.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

using support::DataFile;
using support::FolderWith;
using support::FreshFolder;
using support::ReadBytes;
using support::WriteBytes;
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
TEST(Drivers, StartedByTheShell) { GTEST_SKIP() << "starts the Linux programs"; }
#else
struct ShellRun {
  int status;
  std::string err;
};

// The command under sh, in the test's folder; its standard error kept.
ShellRun Shell(const fs::path& dir, const std::string& command) {
  const fs::path err = dir / "stderr.txt";
  const std::string line = "cd '" + dir.string() + "' && " + command + " 2>'" + err.string() + "'";
  const int raw = std::system(line.c_str());
  ShellRun r{-1, ReadBytes(err)};
  if (WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
  fs::remove(err);
  return r;
}

std::string Program(const char* name) {
  return "'" + std::string(CL_BINARY_DIR) + "/" + name + "'";
}

// Standard output that cannot be written is an error, never a quiet success:
// /dev/full takes nothing.
TEST(Drivers, LostStandardOutputIsAnError) {
  const fs::path dir = FolderWith("parallel.txt");
  WriteBytes(dir / "dump.script", "dump\n");
  const std::string script = Program("exchange-script"), cli = Program("centerline-cli"),
                    render = Program("exchange-render");
  const struct {
    std::string command;
    int status;
    const char* err;
  } cases[] = {
      {script + " --version", 1, "exchange-script: cannot write to standard output\n"},
      {script + " dump.script", 1, "exchange-script: cannot write to standard output\n"},
      {"printf 'fn\\tIntToText\\t1\\n' | " + script, 1,
       "exchange-script: cannot write to standard output\n"},
      {cli + " --version", 3, "centerline-cli: cannot write to standard output\n"},
      {cli + " --folder . show", 3, "centerline-cli: cannot write to standard output\n"},
      {render + " JWC_TEMP.TXT", 1, "exchange-render: cannot write to standard output\n"},
      {render + " --no-png JWC_TEMP.TXT -o picture.svg", 1,
       "exchange-render: cannot write to standard output\n"},
  };
  for (const auto& c : cases) {
    const ShellRun r = Shell(dir, c.command + " >/dev/full");
    EXPECT_EQ(r.status, c.status) << c.command;
    EXPECT_EQ(r.err, c.err) << c.command;
    // The same command with somewhere to write succeeds.
    EXPECT_LE(Shell(dir, c.command + " >/dev/null").status, 1) << c.command;
  }
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), ReadBytes(DataFile("parallel.txt")));
}

// A script that is no readable file is refused before anything runs, as a
// missing one is; a byte-order mark before the first call is passed over.
TEST(Drivers, ScriptFileThatCannotBeRead) {
  const fs::path dir = FreshFolder();
  fs::create_directory(dir / "folder");
  WriteBytes(dir / "unreadable.script", "fn\tIntToText\t1\n");
  fs::permissions(dir / "unreadable.script", fs::perms::none);
  WriteBytes(dir / "marked.script",
             "\xEF\xBB\xBF"
             "fn\tIntToText\t7\n");
  const std::string script = Program("exchange-script");
  const struct {
    std::string command;
    int status;
    std::string err;
  } cases[] = {
      {script + " folder", 2, "exchange-script: cannot open folder\n"},
      {script + " missing.script", 2, "exchange-script: cannot open missing.script\n"},
      {script + " < folder", 2, "exchange-script: cannot read standard input\n"},
      {script + " marked.script >/dev/null", 0, ""},
  };
  const bool root = Shell(dir, "cat unreadable.script >/dev/null").status == 0;
  for (const auto& c : cases) {
    const ShellRun r = Shell(dir, c.command);
    EXPECT_EQ(r.status, c.status) << c.command;
    EXPECT_EQ(r.err, c.err) << c.command;
  }
  // Only where permissions hold (not for the superuser).
  if (!root) {
    const ShellRun r = Shell(dir, script + " unreadable.script");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "exchange-script: cannot open unreadable.script\n");
  }
}

// exchange-render says why it draws no PNG beside the SVG.
TEST(Drivers, RenderSaysWhyThereIsNoPng) {
  const fs::path dir = FolderWith("parallel.txt");
  const std::string render = Program("exchange-render");
  const ShellRun none =
      Shell(dir, "PATH=/nonexistent " + render + " JWC_TEMP.TXT -o p.svg >/dev/null");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.err,
            "exchange-render: no PNG: no converter (rsvg-convert or ImageMagick's convert) is "
            "installed\n");
  EXPECT_TRUE(fs::exists(dir / "p.svg"));
  EXPECT_FALSE(fs::exists(dir / "p.png"));
  // Asked for none: nothing said.
  const ShellRun asked = Shell(dir, render + " --no-png JWC_TEMP.TXT -o q.svg >/dev/null");
  EXPECT_EQ(asked.status, 0);
  EXPECT_EQ(asked.err, "");
}

#endif

}  // namespace
