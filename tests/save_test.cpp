// Saving on a real file system: a replaced file keeps its permissions, a
// read-only file or folder is left as it was and the unwritten answer is
// reported, and the temporary files of writers that are gone are swept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "helpers/MyFunc.h"
#include "platform/FileSystem.h"
#include "tests/TestSupport.h"

using support::CliRun;
using support::Crlf;
using support::DataFile;
using support::FolderWith;
using support::FreshFolder;
using support::ReadBytes;
using support::RunCli;
using support::WriteBytes;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kOk = {"edit1=25", "edit2=25", "ok"};
const std::string kAnswer = Crlf({"lg2", "ly5", "lc3", "lt2", "lw4", "pl", "0 5 25 5", "25 5 50 5",
                                  "50 5 75 5", "75 5 100 5", "#"});
const std::string kNewSettings =
    "\xEF\xBB\xBF" + Crlf({"50", "50", "25", "25", "0", "0", "32", "32"});
// The defaults in a form the program never writes.
const std::string kOldSettings = "50\n50\n100\n100\n0\n0\n32\n32\n";
const char* const kNotWritten =
    "message: JWC_TEMP.TXTに書き込めませんでした。フォルダに書き込めるか確認して下さい。\n";

const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned long ThisProcess() {
#ifdef _WIN32
  return static_cast<unsigned long>(_getpid());
#else
  return static_cast<unsigned long>(getpid());
#endif
}

// A read-only exchange file is neither replaced nor deleted: the host finds
// its selection as after Cancel and draws nothing, and the user is told.
// The settings file is saved as usual.
TEST(Saving, ReadOnlyExchangeFileIsKeptAndReported) {
  const fs::path dir = FolderWith("parallel.txt");
  fs::permissions(dir / "JWC_TEMP.TXT", kReadOnly);
  const CliRun r = RunCli(dir, kOk);
  fs::permissions(dir / "JWC_TEMP.TXT", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kNotWritten);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), ReadBytes(DataFile("parallel.txt")));
  EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"), kNewSettings);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"JWC_TEMP.TXT", "centerline-cli.dat"}));
}

// A read-only settings file stays as it was, silently; the answer is written.
TEST(Saving, ReadOnlySettingsFileStays) {
  const fs::path dir = FolderWith("parallel.txt");
  WriteBytes(dir / "centerline-cli.dat", kOldSettings);
  fs::permissions(dir / "centerline-cli.dat", kReadOnly);
  const CliRun r = RunCli(dir, kOk);
  fs::permissions(dir / "centerline-cli.dat", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), kAnswer);
  EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"), kOldSettings);
}

// The file delete of the helpers keeps a read-only file, on every system.
TEST(Saving, DeleteKeepsReadOnlyFile) {
  const fs::path file = FreshFolder() / "file.txt";
  WriteBytes(file, "x");
  fs::permissions(file, kReadOnly);
  EXPECT_FALSE(DeleteFileSafe(file.u16string()));
  EXPECT_TRUE(fs::exists(file));
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(DeleteFileSafe(file.u16string()));
  EXPECT_FALSE(fs::exists(file));
}

#ifdef _WIN32

// Hidden, system and not-indexed marks stay on both replaced files.
TEST(Saving, ReplacedFilesKeepTheirAttributes) {
  const fs::path dir = FolderWith("parallel.txt");
  WriteBytes(dir / "centerline-cli.dat", kOldSettings);
  const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  for (const char* name : {"JWC_TEMP.TXT", "centerline-cli.dat"}) {
    ASSERT_TRUE(SetFileAttributesW((dir / name).c_str(), marks));
  }
  const CliRun r = RunCli(dir, kOk);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), kAnswer);
  EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"), kNewSettings);
  for (const char* name : {"JWC_TEMP.TXT", "centerline-cli.dat"}) {
    const DWORD attr = GetFileAttributesW((dir / name).c_str());
    EXPECT_EQ(attr & marks, marks) << name;
    SetFileAttributesW((dir / name).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

#else

// Both replaced files keep their permission bits, and, saved by root, their
// owner and group.
TEST(Saving, ReplacedFilesKeepTheirModeAndOwner) {
  const bool root = geteuid() == 0;
  for (const mode_t mode : {0600, 0640, 0604, 0666}) {
    const fs::path dir = FolderWith("parallel.txt");
    WriteBytes(dir / "centerline-cli.dat", kOldSettings);
    for (const char* name : {"JWC_TEMP.TXT", "centerline-cli.dat"}) {
      ASSERT_EQ(chmod((dir / name).c_str(), mode), 0);
      if (root) {
        ASSERT_EQ(chown((dir / name).c_str(), 65534, 65534), 0);
      }
    }
    struct stat before {};
    ASSERT_EQ(stat((dir / "JWC_TEMP.TXT").c_str(), &before), 0);
    const CliRun r = RunCli(dir, kOk);
    EXPECT_EQ(r.status, 0) << std::oct << mode;
    EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), kAnswer) << std::oct << mode;
    EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"), kNewSettings) << std::oct << mode;
    for (const char* name : {"JWC_TEMP.TXT", "centerline-cli.dat"}) {
      struct stat st {};
      ASSERT_EQ(stat((dir / name).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode) << name << " " << std::oct << mode;
      EXPECT_EQ(st.st_uid, before.st_uid) << name;
      EXPECT_EQ(st.st_gid, before.st_gid) << name;
    }
  }
}

// centerline-cli on dir as a user whom file permissions stop: this process
// when it is not root; otherwise a child process that has given up root for
// the user nobody. skip tells why it could not run.
struct Unprivileged {
  std::string skip;
  CliRun run;
};

constexpr uid_t kNobody = 65534;

Unprivileged RunCliUnprivileged(const fs::path& dir, const std::vector<std::string>& actions) {
  if (geteuid() != 0) return {"", RunCli(dir, actions)};
  int fds[2];
  if (pipe(fds) != 0) return {"no pipe for the unprivileged run", {}};
  const pid_t child = fork();
  if (child < 0) return {"no process for the unprivileged run", {}};
  if (child == 0) {
    close(fds[0]);
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(97);
    if (access(dir.c_str(), R_OK | X_OK) != 0) _exit(98);
    const CliRun r = RunCli(dir, actions);
    for (std::size_t done = 0; done < r.out.size();) {
      const ssize_t w = write(fds[1], r.out.data() + done, r.out.size() - done);
      if (w <= 0) _exit(96);
      done += static_cast<std::size_t>(w);
    }
    _exit(r.status);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(fds[0]);
  int st = 0;
  waitpid(child, &st, 0);
  const int code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  if (code == 97) return {"running as root, and the test cannot become the user nobody", {}};
  if (code == 98) return {"the user nobody cannot reach " + dir.string(), {}};
  if (code < 0 || code > 2)
    return {"the unprivileged run failed (" + std::to_string(code) + ")", {}};
  return {"", {code, out, ""}};
}

// A folder the user may not write to: neither file changes, nothing is left
// beside them, and the unwritten answer is reported.
TEST(Saving, ReadOnlyFolderKeepsBothFilesAndReports) {
  const fs::path dir = FolderWith("parallel.txt");
  WriteBytes(dir / "centerline-cli.dat", kOldSettings);
  // The files are the user's own: only the folder refuses.
  if (geteuid() == 0) {
    for (const char* name : {"JWC_TEMP.TXT", "centerline-cli.dat"}) {
      ASSERT_EQ(chown((dir / name).c_str(), kNobody, kNobody), 0);
    }
  }
  chmod(dir.c_str(), 0555);
  const Unprivileged u = RunCliUnprivileged(dir, kOk);
  chmod(dir.c_str(), 0755);
  if (!u.skip.empty()) GTEST_SKIP() << u.skip;
  EXPECT_EQ(u.run.status, 1);
  EXPECT_EQ(u.run.out, kNotWritten);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), ReadBytes(DataFile("parallel.txt")));
  EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"), kOldSettings);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"JWC_TEMP.TXT", "centerline-cli.dat"}));
}

// An exchange file of another user, which this one may read but not write,
// in a folder this one may write to: it is neither replaced nor deleted.
TEST(Saving, ExchangeFileOfAnotherUserIsKeptAndReported) {
  if (geteuid() != 0) GTEST_SKIP() << "giving the exchange file to another user needs root";
  const fs::path dir = FolderWith("parallel.txt");
  chmod((dir / "JWC_TEMP.TXT").c_str(), 0644);
  ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
  const Unprivileged u = RunCliUnprivileged(dir, kOk);
  if (!u.skip.empty()) GTEST_SKIP() << u.skip;
  EXPECT_EQ(u.run.status, 1);
  EXPECT_EQ(u.run.out, kNotWritten);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), ReadBytes(DataFile("parallel.txt")));
  EXPECT_EQ(ReadBytes(dir / "centerline-cli.dat"), kNewSettings);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"JWC_TEMP.TXT", "centerline-cli.dat"}));
}

#endif

TEST(Saving, TemporaryFileNames) {
  EXPECT_EQ(plat::TempFileName(1234, 7), ".~cl1234_7.tmp");
  const struct {
    const char* name;
    unsigned long pid;  // 0: not a temporary file's name
  } cases[] = {
      {".~cl1234_7.tmp", 1234},     {".~cl4294967295_0.tmp", 4294967295u},
      {".~cl4294967296_0.tmp", 0},  {".~cl0_1.tmp", 0},
      {".~cl01234_7.tmp", 0},       {".~cl1234_07.tmp", 0},
      {".~cl1234_.tmp", 0},         {".~cl_7.tmp", 0},
      {".~cl-1234_7.tmp", 0},       {".~cl+1234_7.tmp", 0},
      {".~cl1234_7.TMP", 0},        {".~cl1234_7.tmp.bak", 0},
      {"x.~cl1234_7.tmp", 0},       {".~cl1234_7_8.tmp", 0},
      {".~cl12345678901_7.tmp", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    unsigned long pid = 0;
    EXPECT_EQ(plat::ParseTempFileName(c.name, pid), c.pid != 0) << c.name;
    if (c.pid != 0) {
      EXPECT_EQ(pid, c.pid) << c.name;
    }
  }
}

// A save removes the temporary files that writers which are gone left in
// its folder, and nothing else.
TEST(Saving, StaleTemporaryFilesAreSwept) {
  const fs::path dir = FreshFolder();
  // No process has this id: beyond Linux's largest, and not a multiple of 4
  // as Windows' are.
  const unsigned long gone = 999999999;
  const unsigned long running = ThisProcess();
  const struct {
    std::string name;
    bool kept;
  } cases[] = {
      {plat::TempFileName(gone, 3), false},
      {plat::TempFileName(running, 90), true},   // its writer runs
      {plat::TempFileName(running, 91), false},  // made old below: the id may be reused
      {plat::TempFileName(gone, 4) + ".bak", true},
      {"x.~cl999999999_5.tmp", true},
      {".~cl999999997_3.TMP", true},
      {".~cl999999999.tmp", true},
      {".~clabc_3.tmp", true},
      {"JWC_TEMP.TXT.3b9ac9ff-0.tmp", true},
      {"~cl999999999_6.tmp", true},
      {"JWC_TEMP.TXT", true},
  };
  for (const auto& c : cases) WriteBytes(dir / c.name, "left over\r\n");
  fs::last_write_time(dir / plat::TempFileName(running, 91),
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  // A folder of the form is not a file.
  fs::create_directory(dir / plat::TempFileName(gone, 7));

  ASSERT_TRUE(plat::WriteFileReplace((dir / "JWC_TEMP.TXT").u16string(), "pl\r\n"));
  std::vector<std::string> want = {plat::TempFileName(gone, 7)};
  for (const auto& c : cases) {
    if (c.kept) want.push_back(c.name);
  }
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Names(dir), want);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), "pl\r\n");
}

}  // namespace
