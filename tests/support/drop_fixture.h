// The fixture of the tests of drops on the window: files to drop in a
// temporary folder, and the decision a drop gets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "drop_plan.h"
#include "exported_mod.h"
#include "fixtures.h"
#include "refusal_texts.h"

namespace testing_support {

inline void writePair(const std::filesystem::path& folder, const std::string& code, const Bytes& file0,
                      const Bytes& file1) {
    writeBytes(folder / ("wp" + code + ".col"), file0);
    writeBytes(folder / ("wp" + code + "_01.col"), file1);
}

class Drop : public ::testing::Test {
protected:
    TempFolders temp;
    std::filesystem::path drops = temp.root.path() / "drops";

    // The mod exported into a folder of its own, as the editor's output tree holds it.
    std::filesystem::path modFolder() {
        const auto mod = exportedMod();
        const std::filesystem::path folder = drops / "mod";
        writePair(folder, "00", mod[0], mod[1]);
        return folder;
    }

    // A refused drop as the window shows it: the path and the reason in Chinese.
    struct Refused {
        std::filesystem::path path;
        std::string reason;
    };
    Refused refusal(const std::vector<std::filesystem::path>& paths, const std::string& selected = "") {
        edits::DropDecision decision = edits::decideDrop(paths, selected, temp.folders);
        const auto* refused = std::get_if<helper::Refusal>(&decision);
        EXPECT_TRUE(refused);
        if (!refused) return {};
        return {refused->path, edits::reasonText(*refused, edits::Language::chinese)};
    }
    edits::DropPlan plan(const std::vector<std::filesystem::path>& paths, const std::string& selected = "") {
        edits::DropDecision decision = edits::decideDrop(paths, selected, temp.folders);
        if (const auto* refused = std::get_if<helper::Refusal>(&decision)) {
            ADD_FAILURE() << edits::reasonText(*refused, edits::Language::chinese);
            return {};
        }
        return std::get<edits::DropPlan>(decision);
    }
};

}  // namespace testing_support
