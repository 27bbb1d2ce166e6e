#pragma once

#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A preset file of the user bank "Bank" below the data root, with its row;
// its path in the stored form.
inline std::string WriteUserBankPresetFile(Ondrel::JuceOndrelLib::PresetBrowserController& browser,
                                           const std::string& dataRoot, const std::string& name)
{
    Ondrel::PresetData record;
    record.id.name = name;
    record.id.bank = "Bank";
    record.id.instrumentId = 5;
    record.parameters = {{"CUTOFF", 0.5F}};
    const std::string path = dataRoot + "/Orvex V3/User/Bank/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(Ondrel::PresetData::WritePresetFile(path, record));
    browser.UpdatePresetInDatabase(record.id, path, 0, true);
    return Ondrel::NormalizePresetPath(path, true);
}
