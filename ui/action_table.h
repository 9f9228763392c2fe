// The window's three commands: choosing a family, reloading it and exporting
// the grid. Loading fills the grid from fresh copies of the templates (the
// built-in great sword's, or a family's own files in res\ beside the program);
// export checks every cell, then writes both files into the output tree.
//
// Every load and every edit of the user is a step of the table's history
// (MainState::history), undone and redone here without reading or writing a
// file: an undone load brings back the rows it replaced, and the bytes of the
// templates they were read from, with the cells.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "folders.h"
#include "grid_cells.h"
#include "main_state.h"
#include "refusal.h"

class ActionTable {
public:
    ActionTable(MainState& state, GridCells& grid, Notices& notices, helper::Folders folders)
        : state_(state), grid_(grid), notices_(notices), folders_(std::move(folders)) {}

    // The selector's selection changed to the item with this text.
    void onFamilySelected(const std::string& selected);
    // The reload button; `selected` is the selector's selected item or "".
    void onReload(const std::string& selected);
    // The export button.
    void onExport();
    // Files dropped on the window, read and checked: loads the family as
    // choosing it does and, when the rows loaded are those the cells were
    // read against, sets every cell as if typed. Nothing is checked or
    // written until export.
    void onDropAccepted(const std::string& weaponName, const std::vector<helper::ActionRow>& readAgainst,
                        const std::vector<edits::CellText>& cells);

    // Cells the user changed (the edit box, the combo, a paste), written as
    // one step of the history; a step of the same `session` (not 0) joins
    // the last one, as the combo's typing does.
    void editCells(const std::vector<edits::CellText>& cells, std::uint64_t session = 0);

    // Text from the clipboard, pasted at the current cell (row, column; 0 for
    // none) as one step, or refused with a message that says why.
    void onPaste(const std::string& text, int row, int column);

    // Takes back the last step, or takes an undone one again; false when
    // there is none. The selector shows the family of the table it brings.
    bool undo();
    bool redo();
    // How the selector is made to show a family without loading it.
    void setFamilyDisplay(std::function<void(const std::string& family)> showFamily) {
        showFamily_ = std::move(showFamily);
    }

    void ui_reset();
    void loadTableData(const std::string& weaponName);
    void outRes();

    const helper::Folders& folders() const { return folders_; }

private:
    // Runs a load and records it as one step, unless it changed nothing.
    template <typename Load>
    void recordedLoad(Load&& load);
    TableSnapshot snapshot() const;
    void restore(const TableSnapshot& snapshot);
    void apply(const std::vector<CellChange>& changes, bool forward);
    // The staged copies of the loaded family hold the templates its rows
    // were read from (an undone load's may have been staged over since).
    void stageLoadedTemplates();

    // Empties the grid and loads the family into it, reporting a failure.
    void replaceRows(const std::string& weaponName);
    // loadTableData, reporting a failure of the file system instead of passing it on.
    void loadReportingFailures(const std::string& weaponName, Notices& notices);
    void loadTableData(const std::string& weaponName, Notices& notices);

    MainState& state_;
    GridCells& grid_;
    Notices& notices_;
    helper::Folders folders_;
    std::function<void(const std::string&)> showFamily_;
    // The templates each family's staged copies hold now, by family code.
    std::map<std::string, std::shared_ptr<const helper::FilePair>> staged_;
};

// The text the last load put into a cell of the damage type or a value (the
// template's), for a cell of any other column or row nothing.
std::optional<std::string> loadedCellText(const MainState& state, int row, int column);

// "第3行第9列，不是数字" and the damage-type refusal "第1行第4列，伤害类型错误".
std::string numericCellMessage(int row, int column, helper::Why reason);
std::string damageTypeCellMessage(int row);

// A short description of a failure for the user, in Chinese: the path and
// the reason of a refusal.
std::string failureText(const std::exception& failure);
