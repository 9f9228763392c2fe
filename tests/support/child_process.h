// Running a program as a process, as a user would: arguments in, exit code
// and the exact bytes of standard output and standard error out; one at a
// time, or several at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "utf16_win32.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;
#endif

namespace testing_support {

struct ProcessResult {
    // The exit code; 128 + the signal's number for a process a signal ended
    // (POSIX), as a shell says; -1 when it could not be started.
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string fileText(const std::filesystem::path& path) {
    const Bytes bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

using Environment = std::vector<std::pair<std::string, std::string>>;

#ifdef _WIN32

// One argument as CommandLineToArgvW and the C runtime split it again.
inline std::wstring quotedArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    for (auto it = arg.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != arg.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == arg.end()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        out.append(*it == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        out.push_back(*it);
    }
    return out + L"\"";
}

// Shared for writing too: a process started at the same time inherits this
// one's handle as well, and holds it while it runs.
inline HANDLE inheritableFile(const std::filesystem::path& path) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

#endif

// A process started, whose result wait() gives once it has ended.
class ChildProcess {
public:
    // `environment` entries are added to (or replace those of) this
    // process's; on Windows the environment is inherited as it is, since the
    // programs read none of it there.
    static ChildProcess start(const std::filesystem::path& program, const std::vector<std::string>& args,
                              const Environment& environment = {}) {
        ChildProcess child;
#ifdef _WIN32
        (void)environment;
        std::wstring commandLine = quotedArgument(program.native());
        for (const std::string& arg : args) commandLine += L" " + quotedArgument(helper::widen(arg));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = inheritableFile(child.outPath());
        startup.hStdError = inheritableFile(child.errPath());
        PROCESS_INFORMATION process{};
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &process)) {
            CloseHandle(process.hThread);
            child.process_ = process.hProcess;
        }
        CloseHandle(startup.hStdOutput);
        CloseHandle(startup.hStdError);
#else
        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            bool replaced = false;
            for (const auto& [name, value] : environment) replaced |= variable.rfind(name + "=", 0) == 0;
            if (!replaced) variables.push_back(variable);
        }
        for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::vector<std::string> argvText{program.native()};
        argvText.insert(argvText.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : argvText) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const std::string outText = child.outPath().native(), errText = child.errPath().native();
        child.process_ = fork();
        if (child.process_ == 0) {
            const int out = ::open(outText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
#endif
        return child;
    }

    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess() {
        if (capture_) wait();
    }

    ProcessResult wait() {
        ProcessResult result;
#ifdef _WIN32
        if (process_) {
            WaitForSingleObject(process_, INFINITE);
            DWORD code = 0;
            GetExitCodeProcess(process_, &code);
            result.exitCode = static_cast<int>(code);
            CloseHandle(process_);
            process_ = nullptr;
        }
#else
        int status = 0;
        if (process_ > 0 && waitpid(process_, &status, 0) == process_) {
            if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
        }
        process_ = -1;
#endif
        result.out = fileText(outPath());
        result.err = fileText(errPath());
        return result;
    }

private:
    ChildProcess() : capture_(std::make_unique<TempFolder>()) {}
    std::filesystem::path outPath() const { return capture_->path() / "out"; }
    std::filesystem::path errPath() const { return capture_->path() / "err"; }

    std::unique_ptr<TempFolder> capture_;
#ifdef _WIN32
    HANDLE process_ = nullptr;
#else
    pid_t process_ = -1;
#endif
};

inline ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                                const Environment& environment = {}) {
    return ChildProcess::start(program, args, environment).wait();
}

}  // namespace testing_support
