// Running brindlemark-cli as a process, as a user would.
#pragma once

#include <filesystem>

#include "child_process.h"
#include "folders.h"

namespace testing_support {

// The built program, found from this test executable's folder.
inline std::filesystem::path cliProgram() {
    return std::filesystem::weakly_canonical(helper::programFolder() / BRINDLEMARK_CLI_RELATIVE);
}

}  // namespace testing_support
