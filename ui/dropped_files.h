// Files dropped on the window to go on with a mod: read and checked as a
// whole first (edits/drop_plan.h), then loaded into the grid.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "action_table.h"
#include "drop_plan.h"
#include "grid_cells.h"

// "无法使用拖入的文件：" followed by the path, a line break and the reason.
std::string dropRefusedMessage(const helper::Refusal& refusal);

// The window's handling of a drop: a refusal is shown and changes nothing;
// otherwise `selectFamily` shows the family in the selector (without loading
// it) where another one is selected, and the table loads it with the cells.
void onFilesDropped(const std::vector<std::filesystem::path>& paths, const std::string& selectedFamily,
                    const std::function<void(const std::string& family)>& selectFamily, ActionTable& table,
                    Notices& notices);
