// The built program, run as a process: what reaches the console, exit codes,
// the folders beside the executable, and paths outside ASCII.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "brindlemark_version.h"
#include "cli_fixtures.h"
#include "collision_builder.h"
#include "process.h"

namespace {

namespace fs = std::filesystem;

using testing_support::fileBytes;
using testing_support::outputTree;
using testing_support::pathArgument;
using testing_support::runProcess;
using testing_support::templateBytes;
using testing_support::templateCsv;
using testing_support::writeText;

TEST(Program, PrintsTheListsBytesUnchanged) {
    // On Windows a text-mode stream would turn the CSV's CRLF into CR CR LF.
    const auto result = runProcess(testing_support::cliProgram(), {"list", "--format", "csv"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, templateCsv());
    EXPECT_TRUE(result.err.empty()) << result.err;
}

TEST(Program, AnswersHelpAndRefusesUnknownOptions) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;  // expected at the start of stdout, or nullptr for none
        const char* err;  // expected in stderr, or nullptr for none
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: brindlemark-cli <command>", nullptr},
        {{"--version"}, 0, "brindlemark-cli " BRINDLEMARK_VERSION_TEXT "\n", nullptr},
        {{"--version", "list"}, 2, nullptr, "brindlemark-cli: unexpected argument list"},
        {{"list", "--help"}, 0, "Usage: brindlemark-cli list", nullptr},
        {{"apply", "--help"}, 0, "Usage: brindlemark-cli apply", nullptr},
        {{"diff", "--help"}, 0, "Usage: brindlemark-cli diff", nullptr},
        {{"inspect", "--help"}, 0, "Usage: brindlemark-cli inspect", nullptr},
        {{}, 2, nullptr, "Usage: brindlemark-cli <command>"},
        {{"list", "--colour"}, 2, nullptr, "brindlemark-cli list: unknown option --colour"},
        {{"list", "--format", "xml"}, 2, nullptr, "brindlemark-cli list: unknown format xml"},
        {{"list", "--format"}, 2, nullptr, "brindlemark-cli list: option --format needs a value"},
        {{"apply"}, 2, nullptr, "brindlemark-cli apply: the CSV file of the edits is missing"},
        {{"apply", "a.csv", "--force"}, 2, nullptr, "brindlemark-cli apply: unknown option --force"},
        {{"diff", "a", "b"}, 2, nullptr, "brindlemark-cli diff: unexpected argument b"},
        {{"export"}, 2, nullptr, "brindlemark-cli: unknown command export"},
        {{"--verbose"}, 2, nullptr, "brindlemark-cli: unknown option --verbose"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--lang", "en"});
        const auto result = runProcess(testing_support::cliProgram(), args);
        const std::string what = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(result.exitCode, c.exitCode) << what;
        if (c.out) {
            EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << what << "\n" << result.out;
        } else {
            EXPECT_TRUE(result.out.empty()) << what << "\n" << result.out;
        }
        if (c.err) {
            EXPECT_NE(result.err.find(c.err), std::string::npos) << what << "\n" << result.err;
        } else {
            EXPECT_TRUE(result.err.empty()) << what << "\n" << result.err;
        }
    }
}

// inspect hands its text to the console in pieces as it makes it: the pieces
// of a text many times their size, one of them a single name longer than a
// piece, and the fault after them come out whole and in order, in both forms.
TEST(Program, PrintsALongInspectionWholeAndInOrder) {
    std::string description = "header 98 0 103\n";
    for (int i = 0; i < 20000; ++i) description += "name 1 " + std::to_string(i % 300) + " 0 0 \"闘魂タックル_" + std::to_string(i) + "\"\n";
    description += "name 1 -1 0 0 \"" + std::string(100000, 'A') + "\"\n";
    description += "clnd 98 1\ngroup 1\natk 44C66F19 98 1\nrecord 0 2 5 1 0 0 10 5 0\noap F15719FF 98 20\n";
    testing_support::Bytes bytes = buildCollisionFile(description);
    bytes.resize(bytes.size() - 2);  // cut inside the last word: a fault after everything else
    testing_support::TempFolder temp;
    const fs::path file = temp.path() / "long.col";
    testing_support::writeBytes(file, bytes);

    for (const char* format : {"table", "json"}) {
        const std::vector<std::string> args{"inspect", pathArgument(file), "--format", format, "--lang", "en"};
        const auto collected = testing_support::runCli(args, temp.path());
        ASSERT_GT(collected.out.size(), std::size_t{1} << 20) << format;
        const auto printed = runProcess(testing_support::cliProgram(), args);
        EXPECT_EQ(printed.exitCode, 2) << format;
        EXPECT_TRUE(printed.out == collected.out) << format << ": " << printed.out.size() << " bytes printed, "
                                                  << collected.out.size() << " made";
        EXPECT_EQ(printed.err, collected.err) << format;
    }
}

// A copy of the program in a folder whose name is not ASCII: apply and diff
// without folders work beside it, as the editor does, and every path given on
// the command line reaches the file system intact.
TEST(Program, WorksBesideItselfAndWithPathsOutsideAscii) {
    testing_support::TempFolder temp;
    const fs::path folder = temp.path() / fs::u8path("大剑 模组");
    fs::create_directories(folder);
    const fs::path program = folder / testing_support::cliProgram().filename();
    fs::copy_file(testing_support::cliProgram(), program);
    const fs::path edits = folder / fs::u8path("改动.csv");
    writeText(edits, "动作序号,动作值\r\n05,80\r\n");

    // No HOME or data folder of the user is used: the editor's working copies stay untouched.
    const fs::path userData = temp.path() / "user";
    const testing_support::Environment environment{{"HOME", pathArgument(userData)},
                                                   {"XDG_DATA_HOME", pathArgument(userData / "data")}};
    const auto applied = runProcess(program, {"apply", pathArgument(edits)}, environment);
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_NE(applied.out.find(pathArgument(outputTree(folder) / "wp00.col")), std::string::npos) << applied.out;
    EXPECT_EQ(fileBytes(outputTree(folder) / "wp00_01.col"), templateBytes(1));
    EXPECT_FALSE(fs::exists(userData));

    const auto diffed = runProcess(program, {"diff", "--lang", "en"}, environment);
    EXPECT_EQ(diffed.exitCode, 1) << diffed.err;
    EXPECT_EQ(diffed.out, "05  蓄力斩2  动作值  77  ->  80\n1 changed field\n");

    const auto listed = runProcess(program, {"list", "--format", "csv", "--from", pathArgument(outputTree(folder))});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\r\n05,蓄力斩2,切断,80,1,1.1,1.2,0,0,0,0,5\r\n"), std::string::npos);

    const auto missing = runProcess(program, {"diff", pathArgument(folder / fs::u8path("没有"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find(pathArgument(folder / fs::u8path("没有") / "wp00.col")), std::string::npos)
        << missing.err;
}

// Folders past the 260 characters that a path may have on Windows unless
// told otherwise: an export adds about 70 to its --out folder. (A program
// cannot be started from such a folder: CreateProcess refuses it.)
TEST(Program, WritesAndReadsFoldersLongerThan260Characters) {
    testing_support::TempFolder temp;
    const fs::path out = testing_support::longPathBelow(temp.path() / fs::u8path("模组"), 300);
    const fs::path edits = temp.path() / "edits.csv";
    writeText(edits, "动作序号,动作值\r\n05,80\r\n");

    const auto applied = runProcess(testing_support::cliProgram(), {"apply", pathArgument(edits), "--out", pathArgument(out)});
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_EQ(fileBytes(outputTree(out) / "wp00_01.col"), templateBytes(1));

    const auto diffed = runProcess(testing_support::cliProgram(), {"diff", pathArgument(outputTree(out)), "--lang", "en"});
    EXPECT_EQ(diffed.exitCode, 1) << diffed.err;
    EXPECT_EQ(diffed.out, "05  蓄力斩2  动作值  77  ->  80\n1 changed field\n");

    const auto listed = runProcess(testing_support::cliProgram(),
                                   {"list", "--format", "csv", "--from", pathArgument(outputTree(out))});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\r\n05,蓄力斩2,切断,80,1,1.1,1.2,0,0,0,0,5\r\n"), std::string::npos);
}

// Without --lang the program speaks the user's language: Chinese for a
// Chinese locale (the first of LC_ALL, LC_MESSAGES and LANG that is set),
// English for any other; --lang decides over both.
TEST(Program, SpeaksTheUsersLanguageUnlessToldOtherwise) {
    testing_support::TempFolder temp;
    const fs::path damaged = temp.path() / "wp00.col";
    testing_support::Bytes cut = templateBytes(0);
    cut.resize(9000);
    testing_support::writeBytes(damaged, cut);
    const std::string chinese = "brindlemark-cli inspect：无法使用 " + pathArgument(damaged) +
                                "：位置 3677：记录数 66 放不下：需要 14322 字节，只剩 5315 字节\n";
    const std::string english = "brindlemark-cli inspect: cannot use " + pathArgument(damaged) +
                                ": at 3677: the record count 66 does not fit: it needs 14322 bytes, 5315 bytes are left\n";

    const std::vector<std::string> inspect{"inspect", pathArgument(damaged)};
    std::vector<std::string> inChinese = inspect, inEnglish = inspect;
    inChinese.insert(inChinese.end(), {"--lang", "zh"});
    inEnglish.insert(inEnglish.begin(), "--lang=en");
    EXPECT_EQ(runProcess(testing_support::cliProgram(), inChinese).err, chinese);
    EXPECT_EQ(runProcess(testing_support::cliProgram(), inEnglish).err, english);
    const auto unknown = runProcess(testing_support::cliProgram(), {"list", "--lang", "fr"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("fr"), std::string::npos) << unknown.err;
#ifndef _WIN32
    struct Case {
        testing_support::Environment environment;
        bool chinese;
    };
    const Case cases[] = {
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_CN.UTF-8"}}, true},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_TW.UTF-8"}, {"LANG", "en_US.UTF-8"}}, true},
        {{{"LC_ALL", "C"}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, false},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", ""}}, false},
    };
    for (const Case& c : cases) {
        const auto result = runProcess(testing_support::cliProgram(), inspect, c.environment);
        EXPECT_EQ(result.err, c.chinese ? chinese : english);
    }
    const auto told = runProcess(testing_support::cliProgram(), inEnglish, {{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", ""}});
    EXPECT_EQ(told.err, english);
#endif
}

}  // namespace
