// brindlemark-cli: list, apply and diff of a family's actions, and inspect of a
// collision file. The commands live in the cli library; this only brings the
// command line in as UTF-8 and hands their text to the console.
#include <exception>
#include <string>
#include <vector>

#include "commands.h"
#include "console.h"
#include "console_output.h"
#include "file_io.h"
#include "folders.h"
#include "language.h"
#include "refusal_texts.h"

#ifdef _WIN32
#include "utf16_win32.h"
#endif

namespace {

int run(const std::vector<std::string>& args) {
    const cli::Language language = cli::userLanguage();
    cli::ConsoleOutput output;
    int code;
    try {
        code = cli::runCli(args, helper::programFolder(), output, language);
    } catch (const helper::Refused& error) {  // the program's folder cannot be found
        output.err("brindlemark-cli" + std::string(cli::inLanguage(language, "：", ": ")) +
                   edits::refusalText(error.refusal(), language) + "\n");
        code = cli::exitError;
    }
    if (!output.finish()) {
        cli::writeStandardError(cli::inLanguage(language, "brindlemark-cli：无法写入标准输出\n",
                                                "brindlemark-cli: cannot write to standard output\n"));
        return cli::exitError;
    }
    return code;
}

}  // namespace

#ifdef _WIN32
// Arguments arrive as UTF-16 (linked with -municode), whatever the code page.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(helper::narrow(argv[i]));
    return run(args);
}
#else
int main(int argc, char** argv) { return run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
