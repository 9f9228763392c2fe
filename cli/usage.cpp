/*
 * Holds the help texts: a general one and one per command, each in English and Chinese. They are
 * string_view constants built at compile time from adjacent string literals. The --family and
 * --lang option lines are macros, so each command text splices in the same lines by literal
 * concatenation. usage picks a text by command and by whether the language is Chinese. The views
 * point into static storage, so they stay valid for the whole run.
 */
#include "usage.h"

namespace cli {

namespace {

// The --family option, in every command's help.
#define FAMILY_OPTION_HELP_EN                                                       \
    "  --family NN     the weapon family: its code (00 to 13) or name (大剑);\n"    \
    "                  default 00. Its files are res/wpNN.col and res/wpNN_01.col\n" \
    "                  beside the program, or the built-in ones of the great sword\n"
// A macro rather than a constant, because only literals join by adjacency; a string_view could not
// sit between the lines of the texts below. Each line ends in its own line break. A change here
// shows in the list, apply and diff help alike; inspect leaves the family line out.
#define FAMILY_OPTION_HELP_ZH                                                   \
    "  --family NN     武器类型：代码（00 到 13）或名称（大剑）；默认 00。\n"      \
    "                  它的文件是程序旁边 res/ 里的 wpNN.col 和 wpNN_01.col，\n" \
    "                  大剑也可以用内置的文件\n"
// Spliced into all four command texts, but not into the general ones, which speak of --lang in
// their closing paragraph instead.
#define LANG_OPTION_HELP_EN "  --lang zh|en    the language of the output (default: the user's)\n"
#define LANG_OPTION_HELP_ZH "  --lang zh|en    输出的语言（默认跟随系统）\n"

// The text for Command::none: the command synopses, each with its options, followed by a pointer
// to the per-command help.
constexpr std::string_view generalEnglish =
    "Usage: brindlemark-cli <command> [options]\n"
    "\n"
    "The damage values of a weapon family's actions in its collision files\n"
    "wpNN.col and wpNN_01.col, from the command line. The great sword's (大剑, 00)\n"
    "are built in; any family's are read from res/ beside the program.\n"
    "\n"
    "Commands:\n"
    "  list [--family NN] [--format table|csv|json] [--from DIR]\n"
    "                                  print the editable actions\n"
    "  apply EDITS.csv [--family NN] [--out DIR]\n"
    "                                  write edited files from a CSV\n"
    "  diff [--family NN] [DIR]        compare files with the templates\n"
    "  inspect FILE [--format table|json]\n"
    "                                  print the block layout of a collision file\n"
    "\n"
    "Every command takes --lang zh|en, the language of its output (default: the\n"
    "user's). 'brindlemark-cli <command> --help' describes a command;\n"
    "'brindlemark-cli --version' prints the version.\n";

// Follows generalEnglish paragraph by paragraph. Option names, placeholders and command syntax are
// the same as in English, since they are what the user types.
constexpr std::string_view generalChinese =
    "用法：brindlemark-cli <命令> [选项]\n"
    "\n"
    "在命令行里处理一种武器的碰撞文件 wpNN.col 和 wpNN_01.col 中各招式的伤害数值。\n"
    "大剑（00）的文件是内置的；其他武器的文件从程序旁边的 res/ 文件夹读取。\n"
    "\n"
    "命令：\n"
    "  list [--family NN] [--format table|csv|json] [--from DIR]\n"
    "                                  列出可以修改的招式\n"
    "  apply EDITS.csv [--family NN] [--out DIR]\n"
    "                                  按 CSV 里的修改写出新的碰撞文件\n"
    "  diff [--family NN] [DIR]        把文件和模板比较\n"
    "  inspect FILE [--format table|json]\n"
    "                                  显示一个碰撞文件的块结构\n"
    "\n"
    "每个命令都接受 --lang zh|en，即输出的语言（默认跟随系统）。\n"
    "'brindlemark-cli <命令> --help' 说明一个命令；\n"
    "'brindlemark-cli --version' 显示版本。\n";

// The column captions stay in Chinese even in this English text, the same words the Chinese text
// uses. The seven values are the seven value fields of the action row.
constexpr std::string_view listEnglish =
    "Usage: brindlemark-cli list [--family NN] [--format table|csv|json] [--from DIR]\n"
    "\n"
    "Prints a family's editable actions, one per line, with the editor's columns:\n"
    "动作序号, 招式名称, 伤害类型, the seven values, 文件序号, 实际动作序号. Names\n"
    "come from the editor's catalogue where it has them (the great sword's), and\n"
    "otherwise from the files' own name tables.\n"
    "\n"
    FAMILY_OPTION_HELP_EN
    "  --format table  aligned columns for a terminal (the default)\n"
    "  --format csv    CSV in UTF-8 with a byte-order mark, for spreadsheets and apply\n"
    "  --format json   an array of objects keyed by field name\n"
    "  --from DIR      read DIR/wpNN.col and DIR/wpNN_01.col (never changed)\n"
    "                  instead of the templates\n"
    LANG_OPTION_HELP_EN
    "\n"
    "Every file is walked first: one that does not follow the collision-file\n"
    "layout is refused with the offset and the reason (exit code 2).\n";

// The two option macros splice in at the same places as in listEnglish, so the option lines keep
// the same order in both languages.
constexpr std::string_view listChinese =
    "用法：brindlemark-cli list [--family NN] [--format table|csv|json] [--from DIR]\n"
    "\n"
    "列出一种武器可以修改的招式，每行一个，列和编辑器的一样：动作序号、招式名称、\n"
    "伤害类型、七个数值、文件序号、实际动作序号。编辑器的目录里有的招式名称（大剑的）\n"
    "取自目录，其余取自文件自己的名称表。\n"
    "\n"
    FAMILY_OPTION_HELP_ZH
    "  --format table  对齐的列，适合终端（默认）\n"
    "  --format csv    带字节顺序标记的 UTF-8 CSV，给电子表格和 apply 用\n"
    "  --format json   一个对象数组，键是字段名\n"
    "  --from DIR      读取 DIR/wpNN.col 和 DIR/wpNN_01.col（不会改动它们），\n"
    "                  而不是模板\n"
    LANG_OPTION_HELP_ZH
    "\n"
    "每个文件都先按碰撞文件的结构检查一遍：不符合的会被拒绝，并给出位置和原因\n"
    "（退出码 2）。\n";

// The longest text, spelling out the rules for reading an edits CSV as the user sees them. Its 4
// MiB limit for EDITS.csv is a different number from maxCollisionFileBytes, which is 16 MiB for
// collision files.
constexpr std::string_view applyEnglish =
    "Usage: brindlemark-cli apply EDITS.csv [--family NN] [--out DIR]\n"
    "\n"
    "Writes the templates with the edits of EDITS.csv into the output tree\n"
    "DIR/out/nativePC/hm/wp/wpNN/collision/ (default DIR: the program's folder).\n"
    "\n"
    "EDITS.csv is in the form of 'list --format csv': a caption line, then any of\n"
    "the actions. Any column but 动作序号 may be left out; actions and columns\n"
    "left out keep the templates' values, and 招式名称 is not read. With 文件序号\n"
    "and 实际动作序号 a line names the action in that file and slot, and its\n"
    "动作序号 must be the same number (5 for 05, 10 for 010); without them,\n"
    "动作序号 must be the action's exactly.\n"
    "\n"
    "The list as a spreadsheet program saves it again is read as the list:\n"
    "  - UTF-8 with or without a byte-order mark; UTF-16 with its mark (\"Unicode\n"
    "    text\"); the Chinese Windows code page 936 (GBK) when it is not UTF-8\n"
    "  - commas, semicolons or tabs between fields, as in the caption line; with\n"
    "    semicolons or tabs a value may have a decimal comma (1,5 for 1.5)\n"
    "  - LF or CRLF line ends, fields quoted or not, columns in any order, empty\n"
    "    rows, and empty columns without a caption\n"
    "  - values such as 130.0 and 1.10, the same as 130 and 1.1\n"
    "Every cell is then checked as the editor checks it: 1.005, 1.500 and \"5 \"\n"
    "(with a blank) are refused. If any is refused, each refused cell is reported\n"
    "(line, column, reason), nothing is written and the exit code is 1. A file\n"
    "over 4 MiB is refused unread. Both files are replaced whole or not at all;\n"
    "the editor's working copies are not touched.\n"
    "\n"
    FAMILY_OPTION_HELP_EN
    "  --out DIR       the folder to put the out/ tree in\n"
    LANG_OPTION_HELP_EN;

// A rule changed in applyEnglish has to be changed here by hand; nothing ties the two texts
// together but their shared order of paragraphs.
constexpr std::string_view applyChinese =
    "用法：brindlemark-cli apply EDITS.csv [--family NN] [--out DIR]\n"
    "\n"
    "把模板按 EDITS.csv 里的修改写进输出目录\n"
    "DIR/out/nativePC/hm/wp/wpNN/collision/（DIR 默认是程序所在的文件夹）。\n"
    "\n"
    "EDITS.csv 的格式和 'list --format csv' 的一样：先是一行标题，然后是任意几个\n"
    "招式。除了“动作序号”，哪一列都可以省去；省去的招式和列保持模板的数值，\n"
    "“招式名称”不会读取。有“文件序号”和“实际动作序号”两列时，一行指的是那个文件、\n"
    "那个槽位上的招式，它的“动作序号”必须是同一个数（05 写成 5、010 写成 10 也行）；\n"
    "没有这两列时，“动作序号”必须和招式的完全一样。\n"
    "\n"
    "电子表格程序重新保存过的列表照样能读：\n"
    "  - 带或不带字节顺序标记的 UTF-8；带标记的 UTF-16（“Unicode 文本”）；\n"
    "    不是 UTF-8 时按中文 Windows 的代码页 936（GBK）读取\n"
    "  - 字段之间用逗号、分号或制表符，和标题行一样；用分号或制表符时，数值可以\n"
    "    用小数逗号（1,5 即 1.5）\n"
    "  - LF 或 CRLF 换行，字段带不带引号，列的顺序随意，空行，以及没有标题的空列\n"
    "  - 130.0 和 1.10 这样的数值，和 130、1.1 相同\n"
    "然后每个单元格都按编辑器的规则检查：1.005、1.500 和“5 ”（带空格）会被拒绝。\n"
    "只要有一个被拒绝，就列出每个被拒绝的单元格（行、列、原因），什么也不写入，\n"
    "退出码为 1。超过 4 MiB 的文件不读就拒绝。两个文件要么都整个替换，要么都不动；\n"
    "编辑器的工作副本不会被改动。\n"
    "\n"
    FAMILY_OPTION_HELP_ZH
    "  --out DIR       放 out/ 目录的文件夹\n"
    LANG_OPTION_HELP_ZH;

// The exit codes here differ from apply's: 1 means differences were found, not that cells were
// refused.
constexpr std::string_view diffEnglish =
    "Usage: brindlemark-cli diff [--family NN] [DIR]\n"
    "\n"
    "Compares DIR/wpNN.col and DIR/wpNN_01.col with the templates (default DIR:\n"
    "the output tree out/nativePC/hm/wp/wpNN/collision/ beside the program).\n"
    "Prints one line per changed field (action number, name, column, old and new\n"
    "value), any changed byte outside the editable fields by offset, then a count.\n"
    "Files that do not follow the collision-file layout, or whose record tables\n"
    "are not where the templates have theirs, are refused.\n"
    "\n"
    FAMILY_OPTION_HELP_EN
    LANG_OPTION_HELP_EN
    "\n"
    "Exit code: 0 no difference, 1 differences, 2 error.\n";

// Mirrors diffEnglish, including the exit-code line at the end.
constexpr std::string_view diffChinese =
    "用法：brindlemark-cli diff [--family NN] [DIR]\n"
    "\n"
    "把 DIR/wpNN.col 和 DIR/wpNN_01.col 与模板比较（DIR 默认是程序旁边的输出目录\n"
    "out/nativePC/hm/wp/wpNN/collision/）。每个改动过的字段一行（动作序号、名称、\n"
    "列、旧值和新值），可修改字段以外改动过的字节按位置列出，最后是统计。\n"
    "不符合碰撞文件结构的文件，或记录表不在模板那个位置的文件，会被拒绝。\n"
    "\n"
    FAMILY_OPTION_HELP_ZH
    LANG_OPTION_HELP_ZH
    "\n"
    "退出码：0 没有差别，1 有差别，2 出错。\n";

// No --family line, since inspect reads the one FILE it is given rather than a family's pair, and
// its --format offers no csv.
constexpr std::string_view inspectEnglish =
    "Usage: brindlemark-cli inspect FILE [--format table|json]\n"
    "\n"
    "Walks FILE by the collision-file layout and prints its block map: offset,\n"
    "size, tag and counts of every block, the name table's entries, and each\n"
    "record's slot, damage byte and name (from the file's name table).\n"
    "\n"
    "  --format table  aligned columns for a terminal (the default)\n"
    "  --format json   one object: file, size, blocks, names, records, fault\n"
    LANG_OPTION_HELP_EN
    "\n"
    "A file that does not follow the layout prints what was read up to the\n"
    "fault, then the offset and the reason; the exit code is then 2.\n";

// The JSON keys are the same words as in inspectEnglish and are not translated.
constexpr std::string_view inspectChinese =
    "用法：brindlemark-cli inspect FILE [--format table|json]\n"
    "\n"
    "按碰撞文件的结构读一遍 FILE，显示它的块图：每个块的位置、大小、标记和数量，\n"
    "名称表的各个条目，以及每条记录的槽位、伤害类型字节和名称（取自文件的名称表）。\n"
    "\n"
    "  --format table  对齐的列，适合终端（默认）\n"
    "  --format json   一个对象：file、size、blocks、names、records、fault\n"
    LANG_OPTION_HELP_ZH
    "\n"
    "不符合结构的文件会显示出错之前读到的内容，然后是位置和原因；退出码为 2。\n";

}  // namespace

// Returns a view of one of the static texts; any Language other than chinese selects English.
std::string_view usage(Command command, Language language) {
    const bool chinese = language == Language::chinese;
    switch (command) {
        case Command::none: return chinese ? generalChinese : generalEnglish;
        case Command::list: return chinese ? listChinese : listEnglish;
        case Command::apply: return chinese ? applyChinese : applyEnglish;
        case Command::diff: return chinese ? diffChinese : diffEnglish;
        case Command::inspect: return chinese ? inspectChinese : inspectEnglish;
    }
    // Reached only by a Command value outside the enumerators, such as one cast from an integer,
    // and gives an empty view.
    return "";
}

}  // namespace cli
