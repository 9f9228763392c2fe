// Undo and redo of everything the user does to the table, without a limit in
// a session. One step is one thing the user did: a commit of the edit box, a
// choice in the damage-type combo, a paste, a drop, a reload, a change of
// family. A new step clears the steps that were undone.
//
// Two kinds of step:
//   - cells: each changed cell's text before and after (an edit, a paste);
//   - table: the whole table before and after (a load: the family, the rows
//     the load read, the templates it staged and every cell), so that undoing
//     a load needs no file: the rows an export needs come back with the
//     cells they belong to.
// Nothing here reads or writes a file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "action_row.h"
#include "staging.h"

// What a load put into the table: the family chosen, the rows read from its
// templates (those an export writes, in grid order) and the templates'
// bytes, shared by every state that holds them.
struct LoadedTable {
    std::string family;  // the selector's text; "" when none is chosen
    std::optional<std::vector<helper::ActionRow>> rows;  // none before the first load
    std::shared_ptr<const helper::FilePair> templates;   // null when no family is loaded
};

// The whole table at one moment.
struct TableSnapshot {
    LoadedTable loaded;
    std::vector<std::vector<std::string>> cells;  // every cell of every row, columns from 1 at [0]
};

struct CellChange {
    int row = 0;
    int column = 0;
    std::string before;
    std::string after;

    bool operator==(const CellChange& other) const {
        return row == other.row && column == other.column && before == other.before && after == other.after;
    }
};

struct CellsStep {
    std::vector<CellChange> changes;
    std::uint64_t session = 0;  // steps of one session (an open combo's typing) merge; 0 never merges
};

struct TableStep {
    TableSnapshot before;
    TableSnapshot after;
};

using EditStep = std::variant<CellsStep, TableStep>;

class EditHistory {
public:
    // Records changes of cells the user made. Changes that change nothing are
    // left out, and a step of no change is none. With the session of the last
    // step (not 0), and nothing undone since, the changes join that step: a
    // cell changed again keeps its first `before`, and a cell back at its
    // first text leaves the step.
    void recordCells(std::vector<CellChange> changes, std::uint64_t session = 0);
    // Records a step that replaced the table (a load, a drop).
    void recordTable(TableSnapshot before, TableSnapshot after);

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    // The step to take back, or nothing; moves back over it.
    const EditStep* undo();
    // The step to take again, or nothing; moves forward over it.
    const EditStep* redo();

    // A new session for an editor opened over a cell.
    std::uint64_t newSession() { return ++lastSession_; }

    std::size_t size() const { return steps_.size(); }

private:
    void push(EditStep step);

    std::vector<EditStep> steps_;
    std::size_t position_ = 0;  // steps before it are done, from it on undone
    std::uint64_t lastSession_ = 0;
};
