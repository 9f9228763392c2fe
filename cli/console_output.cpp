#include "console_output.h"

#include "console.h"

namespace cli {

namespace {

// Large enough that a long text costs few writes, small enough to hold.
constexpr std::size_t pieceSize = std::size_t{64} << 10;

}  // namespace

void ConsoleOutput::out(std::string_view text) {
    if (text.size() >= pieceSize) {  // a long piece (a name of megabytes) goes out as it is, not copied first
        handOn();
        write(text);
        return;
    }
    pending_ += text;
    // Handed on only between pieces, so that what is written ends with a whole character.
    if (pending_.size() >= pieceSize) handOn();
}

void ConsoleOutput::write(std::string_view text) {
    if (!outFailed_ && !writeStandardOutput(text)) outFailed_ = true;
}

void ConsoleOutput::handOn() {
    write(pending_);
    pending_.clear();
}

bool ConsoleOutput::finish() {
    handOn();
    writeStandardError(err_);
    err_.clear();
    return !outFailed_;
}

}  // namespace cli
