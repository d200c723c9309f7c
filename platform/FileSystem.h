// Files as a whole: read, replace in one step, test, delete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/LargeMemory.h"

namespace plat {

bool ReadFileBytes(const std::u16string& path, Bytes& out);
// Reads the file to its end through one buffer of kReadChunk bytes, handing
// each piece read to take(context, bytes) in order; fails where
// ReadFileBytes fails (no such file, not a file, a read error), after
// handing over what was read before the fault.
constexpr std::size_t kReadChunk = std::size_t{1} << 16;
bool ReadFileChunks(const std::u16string& path, void (*take)(void* context, std::string_view bytes),
                    void* context);
// Writes to a temporary file in the target's folder and renames it over the
// target; on any failure the temporary file is removed and false returned.
// A target that is read-only (see below) is not replaced: false, the file
// untouched. A replaced file keeps its permissions: on POSIX its mode and,
// where the process may give them, its owner and group; on Windows its
// hidden, system and not-indexed attributes. Before writing, the temporary
// files that an earlier writer left in the folder are removed (below).
bool WriteFileReplace(const std::u16string& path, std::string_view bytes);
bool FileExists(const std::u16string& path);  // a folder is not a file
// Deletes a file. A read-only file is kept (false), as Windows keeps it.
bool RemoveFile(const std::u16string& path);
// Read-only: on Windows the file's read-only attribute; on POSIX a file
// without any write permission, or one this process may not write. Root
// may write any file, but one marked read-only stays so for it too, as the
// attribute does for Windows' administrators.

// The temporary files of WriteFileReplace: ".~cl<process id>_<number>.tmp"
// beside the target. One is stale when no process of its id runs, or when
// it has not been written for kStaleTempSeconds (the id may have been
// reused; a write takes seconds); a regular file of exactly that form that
// is stale is removed by the next replacing write into its folder, and
// nothing else is.
constexpr long kStaleTempSeconds = 600;
std::string TempFileName(unsigned long pid, unsigned n);
// The process id of a name of that form (1 to 2^32 - 1, written without a
// leading zero); false for any other name.
bool ParseTempFileName(std::string_view name, unsigned long& pid);

// Fault injection for tests. When a hook is set, it is asked before each
// step below; true makes that step fail as if the system had refused it.
// `path` is the file the caller named (for the steps on the temporary file,
// its target). No hook is set in production.
enum class FileStep {
  Read,    // opening a file to read it
  Create,  // creating the temporary file beside the target
  Write,   // each write into the temporary file
  Flush,   // forcing its data to the disk
  Close,   // closing it
  Rename,  // moving it over the target
  Remove,  // deleting a file
};
using FileFaultHook = bool (*)(FileStep step, const std::u16string& path);
void SetFileFaultHook(FileFaultHook hook);  // nullptr: no faults
bool FileStepFails(FileStep step, const std::u16string& path);

}  // namespace plat
