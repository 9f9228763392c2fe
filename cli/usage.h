// What `--help` prints, for the program and for each command, in the user's
// language.
#pragma once

#include <string_view>

#include "language.h"

namespace cli {

enum class Command { none, list, apply, diff, inspect };

std::string_view usage(Command command, Language language);

}  // namespace cli
