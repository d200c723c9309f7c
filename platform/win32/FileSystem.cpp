// Whole-file reading and replacing, existence test and deletion on wide paths.
#include "platform/FileSystem.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace plat {

namespace {

const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// A name the system can take: not empty, and without a NUL, which would cut
// it short and name another file.
bool Usable(const std::u16string& path) {
  return !path.empty() && path.find(u'\0') == std::u16string::npos;
}

struct Handle {
  HANDLE h;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  bool Close() {
    const bool ok = CloseHandle(h) != 0;
    h = INVALID_HANDLE_VALUE;
    return ok;
  }
};

bool WriteAll(const std::u16string& path, HANDLE h, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (FileStepFails(FileStep::Write, path)) return false;
    const std::size_t left = bytes.size() - done;
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// The target's folder, with its separator; empty for the working folder.
std::u16string FolderOf(const std::u16string& path) {
  const std::size_t p = path.find_last_of(u"\\/:");
  return p == std::u16string::npos ? std::u16string() : path.substr(0, p + 1);
}

// Creates a new file in the folder that no other writer picks: process id
// and a running number.
HANDLE CreateTemporary(const std::u16string& folder, std::u16string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string tail = TempFileName(GetCurrentProcessId(), counter++);
    name = folder + std::u16string(tail.begin(), tail.end());
    const HANDLE h =
        CreateFileW(W(name), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

bool ProcessRunning(unsigned long pid) {
  if (pid == GetCurrentProcessId()) return true;
  const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  // Refused: it runs under another user.
  if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
  CloseHandle(h);
  return running;
}

// Removes the stale temporary files of earlier writes from the folder. One
// still open by its writer cannot be deleted and stays.
void RemoveStaleTemporaries(const std::u16string& folder) {
  WIN32_FIND_DATAW fd;
  const HANDLE find = FindFirstFileExW(W(folder + u".~cl*.tmp"), FindExInfoBasic, &fd,
                                       FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return;
  FILETIME nowTime;
  GetSystemTimeAsFileTime(&nowTime);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  const unsigned long long now = ticks(nowTime);
  std::vector<std::u16string> stale;
  do {
    std::string name;
    for (const wchar_t* c = fd.cFileName; *c; ++c) name += *c < 0x80 ? static_cast<char>(*c) : '?';
    unsigned long pid = 0;
    if (!ParseTempFileName(name, pid)) continue;
    if (fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    const unsigned long long written = ticks(fd.ftLastWriteTime);
    const bool old = now > written && (now - written) / 10000000 >= kStaleTempSeconds;
    if (old || !ProcessRunning(pid))
      stale.push_back(folder + std::u16string(name.begin(), name.end()));
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  for (const std::u16string& name : stale) DeleteFileW(W(name));
}

// The attributes a replacement takes over from the file it replaces; the
// archive mark is set, as on any file just written.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

bool ReadFileBytes(const std::u16string& path, Bytes& out) {
  out.clear();
  if (!Usable(path) || FileStepFails(FileStep::Read, path)) return false;
  Handle f{CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (f.h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(f.h, &size) || size.QuadPart < 0) return false;
  if (static_cast<unsigned long long>(size.QuadPart) > out.max_size()) return false;
  out.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < out.size()) {
    const std::size_t left = out.size() - done;
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!ReadFile(f.h, out.data() + done, chunk, &got, nullptr)) {
      out.clear();
      return false;
    }
    if (got == 0) break;  // the file shrank while being read
    done += got;
  }
  out.resize(done);
  return true;
}

bool ReadFileChunks(const std::u16string& path, void (*take)(void* context, std::string_view bytes),
                    void* context) {
  if (!Usable(path) || FileStepFails(FileStep::Read, path)) return false;
  Handle f{CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (f.h == INVALID_HANDLE_VALUE) return false;
  const std::unique_ptr<char[]> buffer(new char[kReadChunk]);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(f.h, buffer.get(), static_cast<DWORD>(kReadChunk), &got, nullptr)) return false;
    if (got == 0) return true;
    take(context, std::string_view(buffer.get(), got));
  }
}

bool WriteFileReplace(const std::u16string& path, std::string_view bytes) {
  if (!Usable(path)) return false;
  const DWORD old = GetFileAttributesW(W(path));
  const bool replacing = old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY);
  if (replacing && (old & FILE_ATTRIBUTE_READONLY)) return false;
  const std::u16string folder = FolderOf(path);
  RemoveStaleTemporaries(folder);
  if (FileStepFails(FileStep::Create, path)) return false;
  std::u16string tmp;
  Handle f{CreateTemporary(folder, tmp)};
  if (f.h == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(path, f.h, bytes) && !FileStepFails(FileStep::Flush, path) &&
            FlushFileBuffers(f.h) != 0;
  ok = f.Close() && !FileStepFails(FileStep::Close, path) && ok;
  if (ok && replacing) {
    SetFileAttributesW(W(tmp), (old & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE);
  }
  ok = ok && !FileStepFails(FileStep::Rename, path) &&
       MoveFileExW(W(tmp), W(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) DeleteFileW(W(tmp));
  return ok;
}

bool FileExists(const std::u16string& path) {
  if (!Usable(path)) return false;
  const DWORD attr = GetFileAttributesW(W(path));
  if (attr == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attr & FILE_ATTRIBUTE_REPARSE_POINT)) return !(attr & FILE_ATTRIBUTE_DIRECTORY);
  // A link: what counts is its target.
  Handle f{CreateFileW(W(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
  if (f.h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(f.h, &info)) return false;
  return !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The system keeps a read-only file.
bool RemoveFile(const std::u16string& path) {
  if (!Usable(path) || FileStepFails(FileStep::Remove, path)) return false;
  return DeleteFileW(W(path)) != 0;
}

}  // namespace plat
