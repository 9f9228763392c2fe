/*
 * Keeps the undo list as a vector of steps and a position that splits done steps from undone ones.
 * recordCells drops changes that change nothing, then merges into the last step of the same
 * session or pushes a new step; push cuts off the undone steps before appending. undo and redo
 * return pointers into steps_, which stay valid until the history next records a step.
 */
#include "edit_history.h"

#include <algorithm>
#include <utility>

namespace {

// Joins `later` into `step`: a cell already in the step keeps its first text
// before and takes the new one after; a cell back at its first text leaves.
void merge(CellsStep& step, const std::vector<CellChange>& later) {
    for (const CellChange& change : later) {
        const auto same = std::find_if(step.changes.begin(), step.changes.end(), [&](const CellChange& known) {
            return known.row == change.row && known.column == change.column;
        });
        if (same == step.changes.end()) {
            step.changes.push_back(change);
        } else {
            // The earlier before stays: a cell edited from a to b and then from b to c records a
            // to c.
            same->after = change.after;
        }
    }
    // A cell edited from a to b and then back to a leaves the step.
    step.changes.erase(std::remove_if(step.changes.begin(), step.changes.end(),
                                      [](const CellChange& change) { return change.before == change.after; }),
                       step.changes.end());
}

}  // namespace

void EditHistory::recordCells(std::vector<CellChange> changes, std::uint64_t session) {
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [](const CellChange& change) { return change.before == change.after; }),
                  changes.end());
    // Merging needs a session, nothing undone since (the position at the end) and a last step of
    // that same session.
    if (session != 0 && position_ == steps_.size() && position_ > 0) {
        if (auto* last = std::get_if<CellsStep>(&steps_.back()); last && last->session == session) {
            merge(*last, changes);
            // A merged step that now changes nothing is removed entirely, so undo does not stop on
            // it.
            if (last->changes.empty()) {
                steps_.pop_back();
                --position_;
            }
            return;
        }
    }
    if (changes.empty()) return;
    push(CellsStep{std::move(changes), session});
}

void EditHistory::recordTable(TableSnapshot before, TableSnapshot after) {
    push(TableStep{std::move(before), std::move(after)});
}

const EditStep* EditHistory::undo() {
    if (!canUndo()) return nullptr;
    // The step just before the position is the one taken back; redo takes the one at the position
    // and then moves past it.
    return &steps_[--position_];
}

const EditStep* EditHistory::redo() {
    if (!canRedo()) return nullptr;
    return &steps_[position_++];
}

void EditHistory::push(EditStep step) {
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
    steps_.push_back(std::move(step));
    position_ = steps_.size();
}
