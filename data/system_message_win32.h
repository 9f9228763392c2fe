// The system's own (localised) words for a Win32 error code.
#pragma once

#include <string>

namespace helper {

// UTF-8, without the trailing line break, blanks and full stop, so that it
// reads as the last part of a sentence, followed by the code in brackets:
// "Access denied (5)"; only "(5)" when the system has no words for it.
std::string systemErrorText(unsigned long error);

}  // namespace helper
