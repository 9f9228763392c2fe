// What `inspect` prints of a collision file: its block map (offset, size, tag
// and counts of every block), its name table and its records, as far as the
// walk read them, and where and why the walk stopped if it did.
//
// Both forms go to the output line by line as they are made: a file of
// millions of name entries prints several times its size, and neither the
// text nor a table of its cells is ever held whole.
#pragma once

#include <cstdint>
#include <string_view>

#include "collision_layout.h"
#include "language.h"
#include "output.h"

namespace cli {

enum class InspectFormat { table, json };

// `walk` is the walk of `data`; `file` names it in the first line.
void writeInspectionTable(std::string_view file, const helper::LayoutWalk& walk, const std::uint8_t* data,
                          Language language, Output& output);

// One JSON object: file, size, blocks, names, records and fault (null when
// the file follows the layout; its reason in `language`); one array element
// per line.
void writeInspectionJson(std::string_view file, const helper::LayoutWalk& walk, const std::uint8_t* data,
                         Language language, Output& output);

}  // namespace cli
