// The store sheet of a pack: its fixed lines, designers, type and instrument
// counts, hosts, and the file it goes to.
#include "../../../../basictools/tests/TemporaryFolder.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetDataId.h"
#include "Preset/manager/StubPresetManager.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/exports/StoreSheetExport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib::SoundDesignManager;
using Ondrel::InstrumentCatalogue;
using Ondrel::PresetDataId;

// Designer and type stay empty unless given; an empty type is still counted, as a group of its
// own.
PresetDataId Preset(const std::string& name, int32_t id, const std::string& designer = "",
                    const std::string& type = "")
{
    PresetDataId preset;
    preset.name = name;
    preset.instrumentId = id;
    preset.soundDesigner = designer;
    preset.type = type;
    return preset;
}

// Builds the expected text from the hosts title through the demo songs, so one search for it also
// fails on an extra, missing or reordered host. Slugs and versions of the ids come from the
// catalogue, so a new version there needs no change here. Each id must have a catalogue entry, as
// the result is dereferenced unchecked.
std::string HostLines(const std::vector<uint32_t>& ids, bool keyboard)
{
    const std::string hostVersion = std::to_string(InstrumentCatalogue::GetVersion(60));
    std::string text = "  hosts: \n";
    for (const uint32_t id : ids)
        text += "    - slug: " + InstrumentCatalogue::GetEntry(id)->urlSlug + "\n      version: " +
                std::to_string(InstrumentCatalogue::GetVersion(id)) + "\n";
    // These three hosts are not looked up by id: their slugs are fixed and they carry the version
    // of entry 60. Without the keyboard, kestrel-61 is left out.
    for (const char* slug : {"polyvane-intro", "polyvane-play", "kestrel-61"})
        if (keyboard || std::string(slug) != "kestrel-61")
            text += std::string("    - slug: ") + slug + "\n      version: " + hostVersion + "\n";
    return text + "\n  demo_songs: \n    - title:\n      file:\n";
}

class StoreSheetExportTest : public ::testing::Test {
protected:
    // The pack name reaches the sheet as its name line, "name: Bass".
    StoreSheetExportTest() : mController(mManager, 5) { mController.mSelectedPack = "Bass"; }
    // Writes to a string stream, so these tests check the text without the folder and file that
    // Run needs.
    std::string Sheet(const std::vector<PresetDataId>& presets)
    {
        std::ostringstream out;
        StoreSheetExport(mController).Write(out, presets);
        return out.str();
    }
    Ondrel::StubPresetManager mManager;
    SoundDesignerModeController mController;
};

// With no preset to narrow the choice, 60, 22, 66 and 48 are all listed as hosts. The progress
// stays at 0 because no preset was handled.
TEST_F(StoreSheetExportTest, AnEmptyScopeGivesTheFixedSheetWithEveryHost)
{
    const std::string text = Sheet({});
    EXPECT_EQ(text.rfind("---\n  product_id: TBD\n  slug: TBD\n  is_inapp: true\n  name: Bass\n  baseline: TBD\n"
                         "  intro_phrase: TBD\n  sound_designer: \n  preset_count: 0\n  price: 500\n"
                         "  title_color: 0xFFFF0000\n  bg_color: 0xFFFF0000\n  description: TBD\n\n  previewable: \n"
                         "    - \n    - \n    - \n    - \n    - \n\n  subgenres: \n    - genre: TBD\n"
                         "      subgenre: TBD\n\n  all_presets: \n\n  sounds_distribution: \n\n"
                         "  plugins_distribution: \n\n",
                         0),
              0U)
        << text;
    EXPECT_NE(text.find(HostLines({60, 22, 66, 48}, true)), std::string::npos) << text;
    EXPECT_EQ(mController.GetProgress(), 0.0);
}

// The presets are listed in the order given, whereas the types are lower-cased and sorted: the
// empty type once, bass twice, pad once. All four presets are of instrument 5, which gives one
// plug-in entry with a count of 4.
TEST_F(StoreSheetExportTest, DesignersTypesAndInstrumentsAreCounted)
{
    const std::string text = Sheet({Preset("One", 5, "Ann", "Pad"), Preset("Two", 5, "Ann", "Bass"),
                                    Preset("Six", 5, "Bob", "Bass"), Preset("Ten", 5, "Bo", "")});
    EXPECT_NE(text.find("  sound_designer: Ann , Bob , \n  preset_count: 4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  all_presets: \n    - One\n    - Two\n    - Six\n    - Ten\n\n"), std::string::npos);
    EXPECT_NE(text.find("  sounds_distribution: \n    - type: \n      nb: 1\n    - type: bass\n      nb: 2\n"
                        "    - type: pad\n      nb: 1\n\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  plugins_distribution: \n    - slug: orvex\n      version: " +
                        std::to_string(InstrumentCatalogue::GetVersion(5)) + "\n      nb: 4\n\n"),
              std::string::npos)
        << text;
    // A scope of instrument 5 alone adds no host beyond 60 and the three fixed ones.
    EXPECT_NE(text.find(HostLines({60}, true)), std::string::npos) << text;
    EXPECT_DOUBLE_EQ(mController.GetProgress(), 1.0);
}

// Two presets of instrument 22 bring 22 in beside 60. A scope of 5 and 92 keeps 60 but loses
// kestrel-61, which 5 alone keeps in the test above.
TEST_F(StoreSheetExportTest, HostsFollowTheInstrumentsOfTheScope)
{
    EXPECT_NE(Sheet({Preset("A", 22), Preset("B", 22)}).find(HostLines({60, 22}, true)), std::string::npos);
    EXPECT_NE(Sheet({Preset("A", 5), Preset("B", 92)}).find(HostLines({60}, false)), std::string::npos);
}

// Answers every key and slot with the same folder, which is where Run puts its file. Changing the
// member between two runs sends the next one elsewhere.
class FolderPresetManager : public Ondrel::StubPresetManager {
public:
    bool GetSlotText(const std::string&, std::string& text, int) const override
    {
        text = folder;
        return true;
    }
    std::string folder;
};

TEST(StoreSheetExportRunTest, TheSheetFileOrTheErrorWhenItCannotBeCreated)
{
    TemporaryFolder temporary;
    FolderPresetManager manager;
    manager.folder = temporary.Path();
    SoundDesignerModeController controller(manager, 5);
    // No pack chosen: the scope is empty and the file is "_info.yml".
    StoreSheetExport(controller).Run();
    // The two spaces stand around the pack name, which is empty here.
    EXPECT_EQ(controller.GetStatus().first, "Successfully exported  to .YAML");
    EXPECT_EQ(TemporaryFolder::ReadFile(temporary.Path() + "/_info.yml").rfind("---\n  product_id: TBD\n", 0), 0U);
    EXPECT_EQ(controller.GetProgress(), 1.0);

    // This folder is never created, so opening the sheet fails. The same controller is used again,
    // and its earlier success message must give way to the error.
    manager.folder = temporary.Path() + "/missing";
    StoreSheetExport(controller).Run();
    EXPECT_EQ(controller.GetStatus().first, "Error when trying to open file");
    EXPECT_EQ(controller.GetStatus().second, Error);
}

} // namespace
