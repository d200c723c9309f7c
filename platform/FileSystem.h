// Files as a whole: read, replace in one step, test, delete.
#pragma once

#include <string>
#include <string_view>

namespace plat {

bool ReadFileBytes(const std::u16string& path, std::string& out);
// Writes to a temporary file in the target's folder and renames it over the
// target; on any failure the temporary file is removed and false returned.
bool WriteFileReplace(const std::u16string& path, std::string_view bytes);
bool FileExists(const std::u16string& path);  // a folder is not a file
bool RemoveFile(const std::u16string& path);

}  // namespace plat
