/*
 * Checks how several selected presets are merged into one description, and how presets are found
 * and edited through it, over a real database in a temporary folder. Add stores a preset and
 * returns its key, which LoadKeys then merges into the model's info. SetFromRows and SetInfo reach
 * the same info by another way: they work out the keys from result rows or from a partly filled
 * description. The info stays in the model between calls, so each step starts from what the last
 * one left there.
 */
#include "DatabaseLogRecorder.h"
#include "TemporaryFolder.h"

#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/SelectedPresetsInfoModel.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::PresetDataId;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetResultRow;
using Ondrel::JuceOndrelLib::SelectedPresetsInfo;
using Ondrel::JuceOndrelLib::SelectedPresetsInfoModel;
using Characteristics = SelectedPresetsInfoModel::Characteristics;

class SelectedPresetsInfoTest : public ::testing::Test {
protected:
    SelectedPresetsInfoTest() : mBrowser(mFolder.Path() + "/db.db3", nullptr, {"Orvex V3"}), mModel(mBrowser) {}

    // Stores a database row and writes no preset file itself. The path is built from the name and
    // the key is then looked up by that path, so presets within one test need different names.
    int Add(const std::string& name, const std::string& comment, const Characteristics& characteristics = {},
            int instrument = 5, int part1 = 0)
    {
        PresetDataId identity;
        identity.name = name;
        identity.bank = "Bank";
        identity.instrumentId = instrument;
        identity.instrumentPart1 = part1;
        identity.soundDesigner = "Designer";
        identity.type = "Pad";
        identity.subtype = "Warm Pad";
        identity.comment = comment;
        identity.characteristics = characteristics;
        const std::string path = mFolder.Path() + "/presets/" + name;
        mBrowser.UpdatePresetInDatabase(identity, path, 1700000000, true);
        return std::stoi(mBrowser.GetModel().GetPresetKeyFromPath(path));
    }
    void LoadKeys(const std::vector<int>& keys)
    {
        Ondrel::JuceOndrelLib::LoadSelectedPresetsInfo(mModel.Info(), keys, mBrowser);
    }

    // The order of these three matters: the browser opens its database inside the folder and the
    // model refers to the browser. Destruction runs the other way round, so the folder outlives
    // the database.
    TemporaryFolder mFolder;
    PresetBrowserController mBrowser;
    SelectedPresetsInfoModel mModel;
};

TEST_F(SelectedPresetsInfoTest, MergedFieldsKeepCommonValuesAndMarkDifferingOnes)
{
    struct Case {
        const char* first;
        const char* second;
        const char* comment;
        bool differs;
    };
    // The merge depends on the order. An empty first comment takes over the second without a mark
    // ("" then "a" gives "a"), whereas an empty second comment counts as a difference ("a" then ""
    // gives "" and the mark).
    const Case cases[] = {{"a", "b", "", true}, {"a", "a", "a", false}, {"", "a", "a", false}, {"a", "", "", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        const int first = Add("First" + std::to_string(n), c.first);
        // The counter goes up only here, so both names of a round share a number and no round
        // meets the presets of an earlier one.
        const int second = Add("Second" + std::to_string(n++), c.second);
        LoadKeys({first, second});
        EXPECT_EQ(mModel.Info().comment, c.comment);
        EXPECT_EQ(mModel.Info().differs.test(SelectedPresetsInfo::kComment), c.differs);
        EXPECT_TRUE(mModel.Info().differs.test(SelectedPresetsInfo::kName));
        EXPECT_EQ(mModel.Info().typeName, "Pad");
        EXPECT_EQ(mModel.Info().keys.size(), 2U);
    }
    const int key = Add("Once", "x");
    // A key given twice counts once; the name stays because a preset does not differ from itself.
    LoadKeys({key, key});
    EXPECT_EQ(mModel.Info().keys, std::vector<std::string>{std::to_string(key)});
    EXPECT_EQ(mModel.Info().name, "Once");
    EXPECT_EQ(SelectedPresetsInfo(key, mBrowser).soundDesigner, "Designer");
}

TEST_F(SelectedPresetsInfoTest, RowsAndLookUpsFindTheirPresets)
{
    const int first = Add("First", "a");
    LoadKeys({first});
    // A marker in a field that the next call should leave alone, to show that only part of the
    // info is cleared.
    mModel.Info().other = "kept";
    auto& rows = mBrowser.GetModel().ResultRows();
    rows.resize(2);
    rows[0].key = first;
    rows[1].key = Add("Second", "b");
    {
        DatabaseLogRecorder log;
        // Both indices lie outside the two rows. They are skipped, keys and name are emptied, and
        // no statement reaches the database; the recorder lives only in this block so that it sees
        // this call alone.
        mModel.SetFromRows({-1, 9999});
        EXPECT_TRUE(mModel.Info().keys.empty());
        EXPECT_TRUE(mModel.Info().name.empty());
        EXPECT_EQ(mModel.Info().other, "kept");
        EXPECT_EQ(log.CountContaining("[execute] "), 0U);
    }
    // Index 5 is skipped and row 1 still loads, so one bad index does not spoil the rest.
    mModel.SetFromRows({1, 5});
    EXPECT_EQ(mModel.Info().name, "Second");

    // Quotes in the described values are values, never statement text.
    const int quoted = Add("It's", "q");
    SelectedPresetsInfo byPath;
    byPath.name = "It's";
    byPath.filePath = mBrowser.GetPresetFilePathByKey(std::to_string(quoted));
    EXPECT_TRUE(mModel.SetInfo(byPath));
    EXPECT_EQ(mModel.Info().keys, std::vector<std::string>{std::to_string(quoted)});

    // Instrument 60 with part 5: the look-up below gives "5" as its instrument key, so it must
    // match the part and not only the instrument id.
    const int multi = Add("Layered", "m", {}, 60, 5);
    SelectedPresetsInfo byPart;
    byPart.name = "Layered";
    byPart.packName = "Bank";
    byPart.instrumentKey = "5";
    EXPECT_TRUE(mModel.SetInfo(byPart));
    EXPECT_EQ(mModel.Info().keys, std::vector<std::string>{std::to_string(multi)});
    byPart.instrumentKey = "7";
    // No preset has 7. A look-up that finds nothing empties the keys and does not keep those of
    // Layered.
    mModel.SetInfo(byPart);
    EXPECT_TRUE(mModel.Info().keys.empty());
}

TEST_F(SelectedPresetsInfoTest, CharacteristicsAreReadAndEditedPerPreset)
{
    const int darkPop = Add("DarkPop", "", {{"Mood", {"Dark"}}, {"Genre", {"Pop"}}});
    const int plain = Add("Plain", "");
    LoadKeys({darkPop, plain});
    Characteristics all;
    // Index -1 asks for the characteristics of all loaded presets together; 0 and up mean one
    // preset, in the order of the loaded keys.
    mModel.GetCharacteristics(all, -1);
    EXPECT_EQ(all, (Characteristics{{"Genre", {"Pop"}}, {"Mood", {"Dark"}}}));
    Characteristics second;
    mModel.GetCharacteristics(second, 1);
    EXPECT_TRUE(second.empty());

    // With two presets the edits are applied to each one: Dark is taken off, Soft is added, and
    // Genre, which no edit mentions, stays on the first preset.
    EXPECT_TRUE(mModel.ApplyCharacteristics({{"Mood", {"Soft"}}}, {{"Mood", {{"Dark", false}, {"Soft", true}}}}));
    for (const auto& [index, expected] : std::vector<std::pair<int, Characteristics>>{
             {0, {{"Genre", {"Pop"}}, {"Mood", {"Soft"}}}}, {1, {{"Mood", {"Soft"}}}}}) {
        Characteristics now;
        mModel.GetCharacteristics(now, index);
        EXPECT_EQ(now, expected) << index;
    }

    // One preset: the new set replaces its own.
    LoadKeys({darkPop});
    // No single edits are given here, and Mood disappears because the new set does not contain it.
    mModel.ApplyCharacteristics({{"Genre", {"Jazz"}}}, {});
    Characteristics one;
    mModel.GetCharacteristics(one, -1);
    EXPECT_EQ(one, (Characteristics{{"Genre", {"Jazz"}}}));
}

} // namespace
