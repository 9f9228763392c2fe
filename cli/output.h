// Where the text of a command goes: standard output and standard error.
// The program hands standard output on to the console as it is made, since
// inspect of a large file prints several times the file's size, too much to
// hold whole; the tests keep both texts whole.
#pragma once

#include <string>
#include <string_view>

namespace cli {

class Output {
public:
    virtual ~Output() = default;
    // Each piece is whole UTF-8: a Windows console converts piece by piece.
    virtual void out(std::string_view text) = 0;
    virtual void err(std::string_view text) = 0;
};

// Both texts kept whole.
struct CollectedOutput final : Output {
    std::string outText;
    std::string errText;

    void out(std::string_view text) override { outText += text; }
    void err(std::string_view text) override { errText += text; }
};

}  // namespace cli
