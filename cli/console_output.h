// The program's Output: standard output goes to the console in pieces of
// about 64 KiB as a command makes it; standard error is kept until the
// command ends, so that it follows the whole of standard output as before.
#pragma once

#include <string>
#include <string_view>

#include "output.h"

namespace cli {

class ConsoleOutput final : public Output {
public:
    void out(std::string_view text) override;
    void err(std::string_view text) override { err_ += text; }

    // Writes the rest of standard output, then standard error; false when
    // standard output could not be written whole.
    bool finish();

private:
    void write(std::string_view text);
    void handOn();  // writes what is pending

    std::string pending_;  // standard output not yet written
    std::string err_;
    bool outFailed_ = false;  // once a write fails, the rest is dropped
};

}  // namespace cli
