// The words of every refusal (helper::Refusal), in Chinese and in English:
// the one catalogue. The window always speaks Chinese; the command line the
// user's language.
#pragma once

#include <string>
#include <string_view>

#include "refusal.h"

namespace edits {

enum class Language { chinese, english };

// The reason alone, as the window shows it under the file's path:
// "位置 3677：记录数 66 放不下：需要 14322 字节，只剩 5315 字节". The system's
// own words, where the system refused, come last.
std::string reasonText(const helper::Refusal& refusal, Language language);

// The whole refusal on one line, as the command line prints it: what was
// being done to which file, then the reason ("cannot open /x/wp00.col: No
// such file or directory"); a cell of a list is named by its file, line and
// column ("edits.csv:7: 动作值: not a number").
std::string refusalText(const helper::Refusal& refusal, Language language);

// A text quoted in the language's quotation marks.
std::string quoted(std::string_view text, Language language);

}  // namespace edits
