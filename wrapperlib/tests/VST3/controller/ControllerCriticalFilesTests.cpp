// The start of the plug-in reads its critical files: a preset database that
// is not one is reported as damaged, for the toolbar to ask for a reinstall.
#include "ControllerStateTestSupport.h"

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool CriticalFilesIntact(const StateTestController& controller)
{
    const auto* browser = controller.Get().GetPresetManager()->FindPresetBrowserController();
    EXPECT_NE(browser, nullptr);
    return browser == nullptr || browser->AreCriticalFilesIntact();
}

TEST(ControllerCriticalFiles, TheStartReportsADamagedPresetDatabase)
{
    InstrumentContentsCopy contents;
    // A GUI description: the plug-in makes its preset browser only with one.
    std::ofstream(contents.Folder() + "/Orvex V3_gui.xml")
        << "<rootnode syntax_version=\"1\"><components x=\"0\" y=\"0\" w=\"10\" h=\"10\"/></rootnode>";
    std::string database;
    {
        StateTestController controller;
        ASSERT_TRUE(controller.Start());
        EXPECT_TRUE(CriticalFilesIntact(controller));
        database = controller.Get().GetPresetManager()->GetPresetsFolder() + "/db.db3";
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(database + suffix);
    std::ofstream(database, std::ios::binary) << std::string(8192, 'x');
    {
        StateTestController controller;
        ASSERT_TRUE(controller.Start());
        EXPECT_FALSE(CriticalFilesIntact(controller));
    }
    // The next start makes a fresh database.
    std::filesystem::remove(database);
}

} // namespace
