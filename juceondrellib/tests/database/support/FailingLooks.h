#pragma once

// The ways a check's look at a preset fails while the preset is there: its folder cannot be searched
// (a link to itself stands at its place, the folder beside it), or the database cannot be read (the
// presets' table renamed away). Each made and mended by the test, in turn.
#include "PresetBrowser/database/connection/Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct FailingLook {
    const char* way;
    std::function<void()> fail;
    std::function<void()> mend;
};

inline std::vector<FailingLook> FailingLooks(Ondrel::JuceOndrelLib::Database& database,
                                             const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const auto sql = [&database](const std::string& statement) {
        ASSERT_EQ(database.execute(statement), 0) << statement;
    };
    const fs::path away = folder.string() + ".away";
    return {
        {"the preset's folder cannot be searched",
         [folder, away] {
             fs::rename(folder, away);
             fs::create_directory_symlink(folder.filename(), folder);
         },
         [folder, away] {
             fs::remove(folder);
             fs::rename(away, folder);
         }},
        {"the database cannot be read", [sql] { sql("ALTER TABLE Preset_Id RENAME TO Preset_Away"); },
         [sql] { sql("ALTER TABLE Preset_Away RENAME TO Preset_Id"); }},
    };
}
