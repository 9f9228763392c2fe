// What `diff` prints of the differences between a pair of files and the templates.
#pragma once

#include <string>

#include "differences.h"
#include "language.h"

namespace cli {

// One line per changed field (aligned), one per run of other changed bytes and
// per changed length, then a count.
std::string differencesText(const edits::Differences& differences, Language language);

}  // namespace cli
