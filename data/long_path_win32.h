// Paths that the system's file functions take at any length. Without help
// they stop at MAX_PATH (260 characters) on Windows before 10 and wherever
// long paths are not switched on for the machine, and an export adds about
// 70 characters to the program's folder; a path in the "\\?\" form goes to
// the file system as it stands, up to about 32,767 characters, everywhere.
#pragma once

#include <filesystem>
#include <string>

namespace helper {

// `path` for the W file functions: made absolute (from the current folder,
// as the system itself would) with its "." and ".." resolved, since the
// "\\?\" form passes names on unchanged, and then written as "\\?\C:\..." or
// "\\?\UNC\server\share\...". A path in the device namespace ("\\.\",
// "\\?\", as the system's own name NUL becomes) stays as it is, and so does
// one the system cannot make absolute: the call then fails with its reason.
std::wstring systemPath(const std::filesystem::path& path);

}  // namespace helper
