/*
 * Runs one command line of brindlemark-cli and turns every failure into text on the error stream
 * and an exit code. runCli first takes out every --lang, then hands the rest to Run::command,
 * which dispatches on the first word to list, apply, diff or inspect. Each of these reads its
 * options with parseArguments and then calls the edits and helper functions that do the work. A
 * malformed command line throws UsageError, which runCli prints with a pointer to the command's
 * help. A Refused is printed as its refusal text, and any other exception as its own message.
 */
#include "commands.h"

#include <optional>
#include <string_view>

#include "apply_edits.h"
#include "brindlemark_version.h"
#include "collision_check.h"
#include "differences.h"
#include "differences_text.h"
#include "family_files.h"
#include "file_io.h"
#include "folders.h"
#include "inspection.h"
#include "listing.h"
#include "refusal_texts.h"
#include "staging.h"
#include "usage.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

using helper::Refusal;
using helper::Refused;
using helper::Why;

// Prefixes every error line and the --version output.
constexpr std::string_view program = "brindlemark-cli";

// A command line that cannot be run as it stands: the user is pointed to the
// command's help.
struct UsageError {
    // Names the help the user is pointed to; Command::none points to the program's own help.
    Command command;
    Refusal refusal;
};

// Never returns, so familyArgument and Run::command can end on a call to it with no return after
// it.
[[noreturn]] void refuseUsage(Command command, Refusal refusal) { throw UsageError{command, std::move(refusal)}; }

std::string_view commandName(Command command) {
    switch (command) {
        case Command::none: return "";
        case Command::list: return "list";
        case Command::apply: return "apply";
        case Command::diff: return "diff";
        case Command::inspect: return "inspect";
    }
    // Reached only with a value outside the enumerators the switch covers.
    return "";
}

// "brindlemark-cli list", or "brindlemark-cli" alone.
std::string programAnd(Command command) {
    const std::string_view name = commandName(command);
    return name.empty() ? std::string(program) : std::string(program) + " " + std::string(name);
}

// The options and operands of one command.
struct Arguments {
    bool help = false;
    std::vector<std::pair<std::string, std::string>> options;  // name, value
    std::vector<std::string> operands;

    // parseArguments refuses a name given twice, so at most one entry can match.
    std::optional<std::string> option(std::string_view name) const {
        std::optional<std::string> value;
        for (const auto& [key, text] : options) {
            if (key == name) value = text;
        }
        return value;
    }
};

// Options take a value, as "--name VALUE" or "--name=VALUE"; "--" ends them.
Arguments parseArguments(Command command, const std::vector<std::string>& args,
                         const std::vector<std::string_view>& valueOptions, std::size_t maxOperands) {
    Arguments parsed;
    bool optionsEnded = false;
    // Starts at 1, since args[0] is the command's own name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-", a word not starting with '-', and everything after "--" are operands.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help does not stop the scan, so a bad option after it is still refused; it only skips
        // the operand count check below.
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        // "--family=x" gives the name "--family" and the value "x". Without '=', the next argument
        // is taken as the value even if it starts with '-'.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        bool known = false;
        for (std::string_view option : valueOptions) known |= name == option;
        if (!known) refuseUsage(command, Refusal(Why::unknownOption).quoting({name}));
        for (const auto& [seen, value] : parsed.options) {
            if (seen == name) refuseUsage(command, Refusal(Why::optionTwice).quoting({name}));
        }
        if (equals != std::string::npos) {
            parsed.options.emplace_back(name, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            parsed.options.emplace_back(name, args[++i]);
        } else {
            refuseUsage(command, Refusal(Why::optionNeedsValue).quoting({name}));
        }
        // An empty value, as in "--format=", is refused the same way as a missing one.
        if (parsed.options.back().second.empty()) refuseUsage(command, Refusal(Why::optionNeedsValue).quoting({name}));
    }
    // Only the first surplus operand is quoted. list allows 0 operands, so any operand given to it
    // is refused.
    if (!parsed.help && parsed.operands.size() > maxOperands) {
        refuseUsage(command, Refusal(Why::unexpectedArgument).quoting({parsed.operands[maxOperands]}));
    }
    return parsed;
}

// The argument's text is read as UTF-8.
fs::path pathArgument(const std::string& text) { return fs::u8path(text); }

std::string familyArgument(Command command, const Arguments& parsed) {
    const auto text = parsed.option("--family");
    // A missing --family falls back to the default family; a given name must be known to
    // edits::familyCode.
    if (!text) return std::string(edits::defaultFamily);
    if (auto code = edits::familyCode(*text)) return *code;
    refuseUsage(command, Refusal(Why::unknownFamily).quoting({*text}));
}

// One command, run in one language.
class Run {
public:
    // Keeps references to the program folder and the output, so a Run must not outlive them.
    // runCli only ever makes it as a temporary.
    Run(const fs::path& programFolder, Language language, Output& output)
        : programFolder_(programFolder), language_(language), output_(output) {}

    int command(const std::vector<std::string>& args) {
        if (args.empty()) {
            output_.err(usage(Command::none, language_));
            return exitError;
        }
        const std::string& name = args[0];
        // These help words count only as the first word; after a command, parseArguments handles
        // them.
        if (name == "--help" || name == "-h" || name == "help") {
            output_.out(usage(Command::none, language_));
            return exitOk;
        }
        if (name == "--version") {
            // --version accepts nothing after it.
            if (args.size() > 1) refuseUsage(Command::none, Refusal(Why::unexpectedArgument).quoting({args[1]}));
            output_.out(std::string(program) + " " + BRINDLEMARK_VERSION_TEXT + "\n");
            return exitOk;
        }
        if (name == "list") return list(args);
        if (name == "apply") return apply(args);
        if (name == "diff") return diff(args);
        if (name == "inspect") return inspect(args);
        // An unknown first word starting with '-' is reported as an unknown option; any other is
        // reported as an unknown command.
        refuseUsage(Command::none, Refusal(name[0] == '-' ? Why::unknownOption : Why::unknownCommand).quoting({name}));
    }

private:
    std::string say(std::string_view chinese, std::string_view english) const {
        return inLanguage(language_, chinese, english);
    }

    int list(const std::vector<std::string>& args) {
        const Arguments parsed = parseArguments(Command::list, args, {"--family", "--format", "--from"}, 0);
        if (parsed.help) return help(Command::list);
        ListFormat format = ListFormat::table;
        if (const auto name = parsed.option("--format")) {
            const auto found = listFormatByName(*name);
            if (!found) refuseUsage(Command::list, Refusal(Why::unknownFormat).quoting({*name, "table", "csv", "json"}));
            format = *found;
        }
        const std::string family = familyArgument(Command::list, parsed);
        const auto from = parsed.option("--from");
        // With --from, the rows come from that folder's files; without it, from the family's
        // templates under the program folder.
        const edits::FamilyFiles files = from ? edits::folderFiles(pathArgument(*from), family)
                                              : edits::templateFiles(edits::programFolders(programFolder_), family);
        output_.out(listing(edits::actionRows(files), format));
        return exitOk;
    }

    int apply(const std::vector<std::string>& args) {
        const Arguments parsed = parseArguments(Command::apply, args, {"--family", "--out"}, 1);
        if (parsed.help) return help(Command::apply);
        if (parsed.operands.empty()) refuseUsage(Command::apply, Refusal(Why::missingEditList));
        const std::string& source = parsed.operands[0];
        const std::string family = familyArgument(Command::apply, parsed);
        // One byte more than an edits file may hold tells a larger one, without reading it whole.
        const edits::Bytes csv = helper::readFileStart(pathArgument(source), edits::maxCsvBytes + 1);
        const edits::FamilyFiles templates = edits::templateFiles(edits::programFolders(programFolder_), family);
        const edits::EditOutcome outcome =
            edits::applyEdits(std::string_view(reinterpret_cast<const char*>(csv.data()), csv.size()), templates);

        // Returns before replaceOutputPair, so a single refusal means nothing is written.
        // outcome.refusals may hold fewer entries than refusalCount.
        if (outcome.refusalCount > 0) {
            for (const Refusal& refusal : outcome.refusals) {
                output_.err(edits::refusalText(Refusal(refusal).file(pathArgument(source)), language_) + "\n");
            }
            const std::string count = std::to_string(outcome.refusalCount);
            const std::string listed = std::to_string(outcome.refusals.size());
            // True when every counted refusal was listed. For example, 3 counted and 3 listed
            // omits the "only the first" note.
            const bool all = outcome.refusalCount == outcome.refusals.size();
            if (language_ == Language::chinese) {
                output_.err(programAnd(Command::apply) + "：" + count + " 处被拒绝" +
                            (all ? "" : "（只列出前 " + listed + " 处）") + "；什么也没有写入\n");
            } else {
                output_.err(programAnd(Command::apply) + ": " + count +
                            (outcome.refusalCount == 1 ? " refusal" : " refusals") +
                            (all ? "" : " (the first " + listed + " listed)") + "; nothing was written\n");
            }
            return exitRefused;
        }

        const auto out = parsed.option("--out");
        // --out replaces the program folder as the root whose output folder receives the pair.
        const helper::Folders target = edits::programFolders(out ? pathArgument(*out) : programFolder_);
        // Writes both output files of the family from the edited bytes.
        helper::replaceOutputPair(target, family, outcome.files.bytes);

        const std::string first = helper::pathText(helper::outputFile(target, family, 0));
        const std::string second = helper::pathText(helper::outputFile(target, family, 1));
        const std::string actions = std::to_string(outcome.editedActions);
        if (language_ == Language::chinese) {
            output_.out("已把列出的 " + actions + " 个招式写入 " + first + " 和 " + second + "\n");
        } else {
            output_.out("wrote " + actions + (outcome.editedActions == 1 ? " listed action" : " listed actions") +
                        " into " + first + " and " + second + "\n");
        }
        return exitOk;
    }

    int diff(const std::vector<std::string>& args) {
        const Arguments parsed = parseArguments(Command::diff, args, {"--family"}, 1);
        if (parsed.help) return help(Command::diff);
        const std::string family = familyArgument(Command::diff, parsed);
        const helper::Folders folders = edits::programFolders(programFolder_);
        // With no operand, the family's own output folder is compared with the templates.
        const fs::path folder =
            parsed.operands.empty() ? helper::outputFolder(folders, family) : pathArgument(parsed.operands[0]);
        const edits::FamilyFiles templates = edits::templateFiles(folders, family);
        const edits::FamilyFiles files = edits::folderFiles(folder, family);
        edits::requireTablesOf(templates, files, folder);
        const edits::Differences differences = edits::compareFamily(templates, files);
        output_.out(differencesText(differences, language_));
        // Any difference gives exitRefused, so a caller can tell equal from different by the exit
        // code alone.
        return differences.empty() ? exitOk : exitRefused;
    }

    int inspect(const std::vector<std::string>& args) {
        const Arguments parsed = parseArguments(Command::inspect, args, {"--format"}, 1);
        if (parsed.help) return help(Command::inspect);
        if (parsed.operands.empty()) refuseUsage(Command::inspect, Refusal(Why::missingCollisionFile));
        InspectFormat format = InspectFormat::table;
        // Only "table" and "json" are accepted here; the refusal quotes both as the choices.
        if (const auto name = parsed.option("--format")) {
            if (*name == "json") {
                format = InspectFormat::json;
            } else if (*name != "table") {
                refuseUsage(Command::inspect, Refusal(Why::unknownFormat).quoting({*name, "table", "json"}));
            }
        }
        const fs::path file = pathArgument(parsed.operands[0]);
        const edits::Bytes bytes = helper::readCollisionFile(file);
        const helper::LayoutWalk walk = helper::walkCollisionFile(bytes.data(), bytes.size());
        const std::string name = helper::pathText(file);
        if (format == InspectFormat::json) {
            writeInspectionJson(name, walk, bytes.data(), language_, output_);
        } else {
            writeInspectionTable(name, walk, bytes.data(), language_, output_);
        }
        // The report is written before this check, so a file with a fault still gets its partial
        // report printed. The thrown Refused then makes runCli return exitError.
        if (walk.ok()) return exitOk;
        throw Refused(Refusal(*walk.fault).doing(helper::Doing::using_).file(file));
    }

    int help(Command command) {
        output_.out(usage(command, language_));
        return exitOk;
    }

    const fs::path& programFolder_;
    Language language_;
    Output& output_;
};

// Takes --lang from anywhere in the arguments; a later one wins.
std::vector<std::string> withoutLanguage(const std::vector<std::string>& args, Language& language) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--" and everything after it are kept unchanged, so parseArguments still sees the "--".
        // A "--lang" past it stays an operand.
        if (arg == "--") {
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        std::optional<std::string> value;
        if (arg.rfind("--lang=", 0) == 0) {
            value = arg.substr(7);
        } else if (arg == "--lang") {
            // "--lang" as the last argument has no value to take.
            if (i + 1 == args.size()) refuseUsage(Command::none, Refusal(Why::optionNeedsValue).quoting({arg}));
            value = args[++i];
        }
        // Every argument that is not a --lang is kept in its original order, including the command
        // name.
        if (!value) {
            rest.push_back(arg);
            continue;
        }
        const auto chosen = languageByName(*value);
        if (!chosen) refuseUsage(Command::none, Refusal(Why::unknownLanguage).quoting({*value}));
        // Each valid --lang overwrites the one before, so "--lang a list --lang b" runs in b.
        language = *chosen;
    }
    return rest;
}

// Used only to name the command in messages about a Refused or another exception.
Command commandOf(const std::vector<std::string>& args) {
    if (args.empty()) return Command::none;
    for (const Command command : {Command::list, Command::apply, Command::diff, Command::inspect}) {
        if (args[0] == commandName(command)) return command;
    }
    return Command::none;
}

}  // namespace

// `language` is the default; any --lang in the arguments overrides it.
int runCli(const std::vector<std::string>& args, const fs::path& programFolder, Output& output, Language language) {
    Command command = Command::none;
    try {
        const std::vector<std::string> rest = withoutLanguage(args, language);
        // Set before Run starts, so a failure inside a command is reported under that command's
        // name. A bad --lang throws before this line and is reported under the bare program name.
        command = commandOf(rest);
        return Run(programFolder, language, output).command(rest);
    } catch (const UsageError& error) {
        // The usage error's own command decides whose --help is suggested, not the one commandOf
        // found.
        const std::string name = programAnd(error.command);
        output.err(name + inLanguage(language, "：", ": ") + edits::reasonText(error.refusal, language) + "\n");
        output.err(language == Language::chinese ? "请看 '" + name + " --help'。\n" : "Try '" + name + " --help'.\n");
        return exitError;
    } catch (const Refused& error) {
        output.err(programAnd(command) + inLanguage(language, "：", ": ") +
                      edits::refusalText(error.refusal(), language) + "\n");
        return exitError;
    } catch (const std::exception& error) {
        // Only a fault of the program itself gets here.
        output.err(programAnd(command) + ": " + error.what() + "\n");
        return exitError;
    }
}

}  // namespace cli
