// Names from a file shown in a terminal's tables. A name may hold the
// characters that reorder the text around them (a right-to-left override
// makes "exe.gnp" show as "png.exe"), so these bidirectional controls are
// shown as escapes instead ("\u202E"): U+061C, U+200E, U+200F, U+202A to
// U+202E and U+2066 to U+2069.
#pragma once

#include <string>

namespace cli {

// `text` (UTF-8) with each bidirectional control as "\u" and its four hex
// digits; every other byte as it is. A text without one is handed back as it
// is, not copied: a name may be megabytes long.
std::string withBidiControlsEscaped(std::string text);

}  // namespace cli
