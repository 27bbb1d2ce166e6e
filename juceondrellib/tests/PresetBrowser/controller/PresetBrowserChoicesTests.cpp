// The names the save dialogs choose from: the banks in use, by factory flag,
// mode and instrument (hidden presets never count), and the standard types.
#include "PresetMenuTestSupport.h"

#include "Catalogue/PresetTaxonomy.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::PresetBrowserController;
using Strings = std::vector<std::string>;

class PresetBrowserChoicesTest : public ::testing::Test, protected OrvexTest::PresetMenuDatabase {
protected:
    PresetBrowserChoicesTest()
    {
        Add("A", "keys", true, "Bass");
        Add("B", "Drums", true, "Bass", 5, 1);
        Add("C", "Mine", false, "Lead");
        Add("D", "Other Synth", true, "Lead", 13);
        Add("E", "Ghosts", false, "Pad");
        Add("F", "It's", false, "Pad");
        Execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'E'");
    }
};

TEST_F(PresetBrowserChoicesTest, PackNamesByFactoryModeAndInstrument)
{
    struct Case {
        int factory, mode, instrument;
        Strings expected;
    };
    for (const Case& c : std::vector<Case>{
             {2, 2, 105, {"Drums", "It's", "keys", "Mine", "Other Synth"}}, // by lower-case name, hidden left out
             {2, 2, 5, {"Drums", "It's", "keys", "Mine"}},
             {0, 2, 105, {"Drums", "keys", "Other Synth"}},
             {1, 2, 105, {"It's", "Mine"}},
             {2, 1, 105, {"Drums"}},
             {2, 0, 13, {"Other Synth"}},
             {1, 0, 13, {}},
         })
        EXPECT_EQ(mBrowser->GetPackNames(c.factory, c.mode, c.instrument), c.expected)
            << c.factory << " " << c.mode << " " << c.instrument;
}

TEST_F(PresetBrowserChoicesTest, TypeNamesAreTheStandardTypesInTheTypeFiltersOrder)
{
    const Strings names = PresetBrowserController::GetTypeNames();
    EXPECT_EQ(names, Ondrel::PresetTaxonomy::InstrumentTypeOrder());
    for (const std::string& name : names)
        EXPECT_EQ(Ondrel::TypeSubtypeTable::ForOwnKind().count(name), 1u) << name << " is a standard type";
    EXPECT_GT(names.size(), 3u);
    // Types that only presets use are not among them.
    EXPECT_EQ(std::find(names.begin(), names.end(), "Sub"), names.end());
}

} // namespace
