#include "file_io.h"

#include <vector>

#include "file_io_platform.h"

namespace helper {

std::string pathText(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

void createFolders(const std::filesystem::path& path) {
    // The missing levels, from the deepest up: the common case, an existing
    // folder, costs one look. Whatever stands in the way of a level (a file
    // where a folder must go) makes its creation fail with the system's reason.
    std::vector<std::filesystem::path> missing;
    std::filesystem::path level = path.has_filename() ? path : path.parent_path();
    while (!level.empty() && platform::pathKind(level) == platform::PathKind::absent) {
        missing.push_back(level);
        const std::filesystem::path parent = level.parent_path();
        if (parent == level) break;
        level = parent;
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) platform::makeFolder(*folder);
}

bool somethingAt(const std::filesystem::path& path) {
    try {
        return platform::pathKind(path) != platform::PathKind::absent;
    } catch (const Refused&) {
        return true;  // what is there cannot be told; reading it says why
    }
}

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace helper
