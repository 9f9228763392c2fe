// The commands of brindlemark-cli, on arguments already in UTF-8. What they
// print goes to an Output: main() hands it to the console, tests collect it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "language.h"
#include "output.h"

namespace cli {

// Exit codes.
inline constexpr int exitOk = 0;
inline constexpr int exitRefused = 1;   // apply: a cell was refused; diff: the files differ
inline constexpr int exitError = 2;     // usage, file and other errors

// Runs one command line (without the program name). `programFolder` is the
// executable's folder: the templates' res folder and the default output tree
// are there. What it prints is in `language` unless the command line says
// --lang zh or --lang en.
int runCli(const std::vector<std::string>& args, const std::filesystem::path& programFolder, Output& output,
           Language language);

}  // namespace cli
