// Whole files on POSIX. Names are UTF-16 inside the program and bytes on disk.
#include "platform/FileSystem.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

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

// Creates a new file in the target's folder that no one else is using; -1
// when the folder refuses. The name is short, so that a target whose name
// is near the length limit still gets one.
int CreateTemporary(const std::string& target, std::string& name) {
  static unsigned counter = 0;
  const std::string folder = target.substr(0, target.rfind('/') + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + ".~cl" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".tmp";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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
  std::string temp;
  if (FileStepFails(FileStep::Create, path)) return false;
  const int fd = CreateTemporary(target, temp);
  if (fd < 0) return false;
  // The data reaches the disk before the new name does, so a crash leaves
  // either the old file or the new one.
  bool ok = WriteAll(path, fd, bytes.data(), bytes.size()) &&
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
  return unlink(name.c_str()) == 0;
}

}  // namespace plat
