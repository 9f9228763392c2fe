/*
 * Decides whether the command line speaks Chinese or English: from a --lang value, from the
 * system's user-interface language on Windows, and elsewhere from locale variables.
 */
#include "language.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace cli {

std::optional<Language> languageOfLocale(std::string_view locale) {
    if (locale.empty()) return std::nullopt;
    // Only "zh", in any case, alone or followed by '_', '-' or '.', counts as Chinese.
    // "zh_CN.UTF-8" and "ZH-tw" do; "zhx" and "C" give English.
    const bool chinese = locale.size() >= 2 && (locale[0] == 'z' || locale[0] == 'Z') &&
                         (locale[1] == 'h' || locale[1] == 'H') &&
                         (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.');
    return chinese ? Language::chinese : Language::english;
}

std::optional<Language> languageByName(std::string_view name) {
    if (name == "zh") return Language::chinese;
    if (name == "en") return Language::english;
    return std::nullopt;
}

Language userLanguage() {
#ifdef _WIN32
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? Language::chinese : Language::english;
#else
    // The order in which the C library looks for the language of messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An unset variable is treated as empty, which gives nothing, so the search goes on to the
        // next variable.
        const char* value = std::getenv(variable);
        if (const auto language = languageOfLocale(value ? value : "")) return *language;
    }
    return Language::english;
#endif
}

}  // namespace cli
