/*
 * Finds the per-user data folder and the executable's folder on POSIX, throwing Refused with
 * Doing::finding when the environment or the system gives no answer.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "file_io.h"
#include "folders.h"

namespace helper {

std::filesystem::path userDataFolder() {
    // A relative or empty XDG_DATA_HOME is passed over, and HOME is used instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw Refused(Refusal(Why::homeNotSet).doing(Doing::finding).file("~/.local/share"));
    return std::filesystem::path(home) / ".local" / "share";
}

std::filesystem::path programFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw Refused(Refusal(Why::systemError).doing(Doing::finding).file("/proc/self/exe").because(error.message()));
    }
    // The added slash gives the trailing separator that folder paths must end with.
    return executable.parent_path().native() + "/";
}

}  // namespace helper
