// Text cells of a list of edits made safe to open in a spreadsheet program.
//
// A spreadsheet runs a cell that begins with "=", "+", "-" or "@" as a
// formula ("=HYPERLINK(...)", "+cmd|' /C calc'!A0"), and one that begins with
// a tab or a carriage return may be taken for one. The names in a list come
// from the files' own name tables, which anyone may have written, so such a
// cell is written with an apostrophe in front ("'=1+1"), which makes it text;
// a number ("-5", "-1.5e3") stays as it is. Reading gives back the text a cell
// stands for, whether the spreadsheet saved the apostrophe or dropped it.
#pragma once

#include <string>
#include <string_view>

namespace edits {

// `text` as a list writes it: with an apostrophe in front when it begins with
// one of the characters above and is not a number, and also when it begins
// with apostrophes followed by such a text ("'=1" -> "''=1"), so that reading
// gives back every text exactly.
std::string withFormulaGuard(std::string_view text);

// The text a cell stands for: withoutFormulaGuard(withFormulaGuard(t)) == t
// for every t, and a cell with no apostrophe of ours is read as it is.
std::string_view withoutFormulaGuard(std::string_view cell);

}  // namespace edits
