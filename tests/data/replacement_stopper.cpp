// A replacement of a pair of files that kills its own process after a given
// step, as a kill or a power cut at that moment would end it; run by the
// tests of interrupted replacements as a process of its own.
//
//   replacement_stopper FOLDER STOP replace [FAIL]  replaces FOLDER/wp00.col and
//                                                   FOLDER/wp00_01.col with the new pair
//   replacement_stopper FOLDER STOP read            settles the folder as a reader does
//
// It prints the name of every step as it is done, and is killed after step
// number STOP (from 1; 0: never); it exits with 0 when it ends before that
// step, and with 3 when the replacement fails. With FAIL, the step after step
// number FAIL fails, as a rename or a sync may, and the replacement undoes
// itself.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

#include "file_io.h"
#include "interrupted_pair.h"
#include "replacement_steps.h"

namespace {

int stopAfter = 0;
int failAfter = 0;
int stepsDone = 0;

void killThisProcess() {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 99);
#else
    std::raise(SIGKILL);
#endif
}

void onStep(helper::ReplacementStep step, const std::filesystem::path&) {
    std::printf("%s\n", testing_support::stepName(step));
    std::fflush(stdout);
    if (++stepsDone == stopAfter) killThisProcess();
    if (stepsDone == failAfter) {
        throw helper::Refused(helper::Refusal(helper::Why::systemError).doing(helper::Doing::replacing).because("failed on purpose"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: replacement_stopper FOLDER STOP replace [FAIL] | read\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::u8path(argv[1]);
    stopAfter = std::atoi(argv[2]);
    if (argc == 5) failAfter = std::atoi(argv[4]);
    const std::string mode = argv[3];
    helper::setReplacementStepHook(onStep);
    try {
        if (mode == "replace") {
            helper::replaceFiles(testing_support::newPairIn(folder));
        } else {
            const helper::SettledFolder settled(folder);
        }
    } catch (const helper::Refused& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 3;
    }
    return 0;
}
