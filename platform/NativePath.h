// Paths named on the command line or in the environment, as the file system
// holds them. Inside the program a path is UTF-16. POSIX names a file by
// bytes, which need not be UTF-8; Windows by UTF-16 units, which need not
// pair up. These conversions keep every byte and every unit, so that a path
// reaches the file system exactly as it was given, or is refused; it never
// names another file.
//
// POSIX: a byte that does not decode as UTF-8 stands for itself as U+DC00
// plus the byte (U+DC80..U+DCFF); the file functions turn it back into that
// byte, and refuse any other lone surrogate. Windows: arguments arrive as
// UTF-16 and travel as UTF-8 that writes a lone surrogate in the three-byte
// form of its value (Codepage.h has both pairs of conversions).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The arguments after the program's name, in the form PathFromArgument
// reads: POSIX, argv as it is; Windows, the wide command line.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// An environment variable's value in the same form; false when it is unset.
bool EnvironmentValue(const char* name, std::string& value);

// The path an argument names; false when it names no file this system can
// open as given (a NUL in it; on Windows, bytes that do not decode).
bool PathFromArgument(std::string_view arg, std::u16string& path);

// The path as the standard library's streams take it; false when the system
// cannot name it exactly (POSIX: a lone surrogate outside U+DC80..U+DCFF).
bool StreamPath(const std::u16string& path, std::filesystem::path& out);

}  // namespace plat
