/*
 * Reads a refusal's quoted texts by index, compares refusals field by field, and builds the
 * programmer's summary that Refused hands out as what().
 */
#include "refusal.h"

#include "file_io.h"

namespace helper {

const std::string& Refusal::text(std::size_t i) const {
    // A static empty string, so that an index past the end still returns a reference that stays
    // valid.
    static const std::string none;
    return i < texts.size() ? texts[i] : none;
}

bool Refusal::operator==(const Refusal& other) const {
    return action == other.action && why == other.why && path == other.path && line == other.line &&
           column == other.column && offset == other.offset && numbers == other.numbers && texts == other.texts &&
           systemText == other.systemText && also == other.also;
}

Refused::Refused(Refusal refusal) : refusal_(std::move(refusal)) {
    // The reason as its enum number: Why::isPipe gives "refusal 2".
    summary_ = "refusal " + std::to_string(static_cast<int>(refusal_.why));
    if (!refusal_.path.empty()) summary_ += " (" + pathText(refusal_.path) + ")";
    if (!refusal_.systemText.empty()) summary_ += ": " + refusal_.systemText;
}

}  // namespace helper
