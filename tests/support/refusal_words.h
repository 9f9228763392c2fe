// The words of a refusal in the tests: the English reason, as the command
// line prints it after the file.
#pragma once

#include <string>

#include "refusal.h"
#include "refusal_texts.h"

namespace testing_support {

inline std::string englishReason(const helper::Refusal& refusal) {
    return edits::reasonText(refusal, edits::Language::english);
}
inline std::string englishReason(const helper::Refused& refused) { return englishReason(refused.refusal()); }

// The whole refusal on one line, "cannot open FILE: reason".
inline std::string englishText(const helper::Refused& refused) {
    return edits::refusalText(refused.refusal(), edits::Language::english);
}

}  // namespace testing_support
