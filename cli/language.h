// The language the command line speaks: the user's, Chinese or English.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "refusal_texts.h"

namespace cli {

using edits::Language;

// Chinese when the user's language is Chinese, English otherwise. On
// Windows the user's language of the user interface; elsewhere the first of
// LC_ALL, LC_MESSAGES and LANG that is set ("zh_CN.UTF-8").
Language userLanguage();

// The language a locale name stands for: Chinese for "zh", "zh_CN.UTF-8",
// "zh-TW" and the like; English for any other that is set; nothing for an
// empty one.
std::optional<Language> languageOfLocale(std::string_view locale);

// The language of a --lang argument: "zh" or "en".
std::optional<Language> languageByName(std::string_view name);

// The text of the language.
inline std::string inLanguage(Language language, std::string_view chinese, std::string_view english) {
    return std::string(language == Language::chinese ? chinese : english);
}

}  // namespace cli
