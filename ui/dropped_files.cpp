/*
 * Shows why a drop was refused, or hands an accepted drop to the family selector and the table.
 * decideDrop checks the dropped files as a whole against the selected family and the table's
 * folders, and the table is only changed when it returns a plan.
 */
#include "dropped_files.h"

#include <variant>

#include "file_io.h"
#include "messages.h"
#include "refusal_texts.h"

std::string dropRefusedMessage(const helper::Refusal& refusal) {
    std::string text(messages::dropRefused);
    if (!refusal.path.empty()) text += helper::pathText(refusal.path);
    return text + "\n" + edits::reasonText(refusal, edits::Language::chinese);
}

void onFilesDropped(const std::vector<std::filesystem::path>& paths, const std::string& selectedFamily,
                    const std::function<void(const std::string& family)>& selectFamily, ActionTable& table,
                    Notices& notices) {
    const edits::DropDecision decision = edits::decideDrop(paths, selectedFamily, table.folders());
    if (const auto* refusal = std::get_if<helper::Refusal>(&decision)) {
        notices.notice(dropRefusedMessage(*refusal));
        return;
    }
    const edits::DropPlan& accepted = std::get<edits::DropPlan>(decision);
    // The selector is only changed when the plan's family differs, and before the table loads it.
    if (accepted.family != selectedFamily) selectFamily(accepted.family);
    table.onDropAccepted(accepted.family, accepted.rows, accepted.cells);
}
