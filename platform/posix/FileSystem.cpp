// Whole files on POSIX. Names are UTF-16 inside the program and bytes on disk.
#include "platform/FileSystem.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/Codepage.h"

namespace plat {

namespace {

// The name as the file system takes it; false for a name it cannot take
// (empty, with a NUL that would cut it short, or with a lone surrogate that
// stands for no byte: either would name another file). See NativePath.h.
bool NativeName(const std::u16string& path, std::string& name) {
  if (path.empty() || path.find(u'\0') != std::u16string::npos) return false;
  return Utf16ToEscapedBytes(path, name);
}

bool WriteAll(const std::u16string& path, int fd, const char* p, std::size_t n) {
  while (n > 0) {
    if (FileStepFails(FileStep::Write, path)) return false;
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Creates a new file in the target's folder (ending in '/', or empty for
// the working folder) that no one else is using; -1 when the folder
// refuses. The name is short, so that a target whose name is near the
// length limit still gets one.
int CreateTemporary(const std::string& folder, mode_t mode, std::string& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + TempFileName(static_cast<unsigned long>(getpid()), counter++);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool ProcessRunning(unsigned long pid) {
  // Beyond pid_t a number names no process (and a negative one would name
  // a group).
  if (pid == 0 || pid > 0x7FFFFFFFu) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes the stale temporary files of earlier writes from the folder.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  const time_t now = time(nullptr);
  while (const dirent* e = readdir(d)) {
    unsigned long pid = 0;
    if (!ParseTempFileName(e->d_name, pid)) continue;
    const std::string name = folder + e->d_name;
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!ProcessRunning(pid) || now - st.st_mtime >= kStaleTempSeconds) stale.push_back(name);
  }
  closedir(d);
  for (const std::string& name : stale) unlink(name.c_str());
}

// Write-protected: no write permission for anyone, or none for this
// process (by its effective ids).
bool ReadOnly(const std::string& name, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0;
}

// The replacement takes the old file's owner and group where this process
// may give them, and its permissions; false when the permissions cannot be
// set (the new file must not be more open than the old one).
bool TakeOver(int fd, const struct stat& old) {
  struct stat now {};
  if (fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid) {
    (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  return fchmod(fd, old.st_mode & 0777) == 0;
}

}  // namespace

namespace {

// Opens a file to read; ok tells whether it is a plain file whose size
// went into st. -1 when it cannot be opened.
int OpenToRead(const std::u16string& path, struct stat& st, bool& ok) {
  ok = false;
  std::string name;
  if (!NativeName(path, name) || FileStepFails(FileStep::Read, path)) return -1;
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return fd;
}

}  // namespace

bool ReadFileBytes(const std::u16string& path, Bytes& out) {
  out.clear();
  struct stat st {};
  bool ok = false;
  const int fd = OpenToRead(path, st, ok);
  if (fd < 0) return false;
  if (ok) {
    // Read to the end whatever the size said: the file may change meanwhile.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
      if (have == out.size()) out.resize(out.size() * 2);
      const ssize_t r = read(fd, out.data() + have, out.size() - have);
      if (r < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      if (r == 0) break;
      have += static_cast<std::size_t>(r);
    }
    out.resize(ok ? have : 0);
  }
  close(fd);
  return ok;
}

bool ReadFileChunks(const std::u16string& path, void (*take)(void* context, std::string_view bytes),
                    void* context) {
  struct stat st {};
  bool ok = false;
  const int fd = OpenToRead(path, st, ok);
  if (fd < 0) return false;
  if (ok) {
    const std::unique_ptr<char[]> buffer(new char[kReadChunk]);
    for (;;) {
      const ssize_t r = read(fd, buffer.get(), kReadChunk);
      if (r < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      if (r == 0) break;
      take(context, std::string_view(buffer.get(), static_cast<std::size_t>(r)));
    }
  }
  close(fd);
  return ok;
}

bool WriteFileReplace(const std::u16string& path, std::string_view bytes) {
  std::string target;
  if (!NativeName(path, target)) return false;
  struct stat old {};
  const bool replacing = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing && ReadOnly(target, old)) return false;
  const std::string folder = target.substr(0, target.rfind('/') + 1);
  RemoveStaleTemporaries(folder);
  std::string temp;
  if (FileStepFails(FileStep::Create, path)) return false;
  // Private until it has the old file's permissions; a new file gets the
  // usual ones.
  const int fd = CreateTemporary(folder, replacing ? 0600 : 0666, temp);
  if (fd < 0) return false;
  // The data reaches the disk before the new name does, so a crash leaves
  // either the old file or the new one.
  bool ok = WriteAll(path, fd, bytes.data(), bytes.size()) && (!replacing || TakeOver(fd, old)) &&
            !FileStepFails(FileStep::Flush, path) && fsync(fd) == 0;
  ok = close(fd) == 0 && !FileStepFails(FileStep::Close, path) && ok;
  ok = ok && !FileStepFails(FileStep::Rename, path) && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool FileExists(const std::u16string& path) {
  std::string name;
  if (!NativeName(path, name)) return false;
  struct stat st {};
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(const std::u16string& path) {
  std::string name;
  if (!NativeName(path, name) || FileStepFails(FileStep::Remove, path)) return false;
  struct stat st {};
  if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ReadOnly(name, st)) return false;
  return unlink(name.c_str()) == 0;
}

}  // namespace plat
