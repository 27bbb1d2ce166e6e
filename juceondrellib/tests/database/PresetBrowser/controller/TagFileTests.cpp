/*
 * Follows a tag through the three places that hold it: its JSON file, its row in Tags_V2 and its
 * links in Preset_Tags_V2. Constructing a TagFile reads the file, or takes the default when the
 * file is missing or unusable. Changes made through Data() stay in memory until Save writes them,
 * and CheckPresets compares the entries with disk and database and brings the links into line. The
 * tests look at file, row and links separately, because one step may change one of them and leave
 * the others alone.
 */
#include "DatabaseLogRecorder.h"
#include "FailingLooks.h"
#include "TemporaryFolder.h"
#include "UserBankPresetFile.h"

#include "log/CException.h"
#include "support/ThreadCpuClock.h"
#include "Json/DefaultTags.h"
#include "Json/TagFile.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/queries/PresetTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Ondrel::CException;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::SqlValues;
using Ondrel::JuceOndrelLib::TagFile;

// Compared with the file character by character, so the alphabetical order of the keys and the
// lack of spaces are part of what is checked.
constexpr const char* kDefaultRed =
    R"({"color":"E41D1D","display_name":"Red","idx":0,"name":"Red","presets":[],"show_in_menu":true,"version":1})";

class TagFileTest : public ::testing::Test {
protected:
    TagFileTest() : mBrowser(mFolder.Path() + "/db.db3", nullptr, {"Orvex V3"}) {}

    std::string TagPath(const std::string& name) const { return mFolder.Path() + "/Shared/Tags/" + name + ".json"; }
    void WriteTag(const std::string& name, const std::string& text) { mFolder.WriteFile("Shared/Tags/" + name + ".json", text); }
    // A file that cannot be opened reads as empty text and raises no error, so comparisons with
    // expected text also fail when the file is missing.
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    // Returns a query's result as text, which is why counts and flags are compared with strings
    // such as "1". It stays empty when the query returns no row.
    std::string Text(const std::string& sql, const SqlValues& values = {})
    {
        std::string text;
        mBrowser.GetModel().GetDatabase().execute(sql, values, Database::RowToText, &text);
        return text;
    }
    std::string AddPreset(const std::string& name) { return WriteUserBankPresetFile(mBrowser, mFolder.Path(), name); }

    TemporaryFolder mFolder;
    PresetBrowserController mBrowser;
};

TEST_F(TagFileTest, MissingFileLoadsTheDefaultAndWritesItsRowOnly)
{
    // Construction alone writes the database row; the file appears only with Save, so merely
    // looking at a tag creates none.
    TagFile red("Red", mBrowser);
    EXPECT_EQ(red.Data().idx, 0);
    EXPECT_EQ(red.Data().color, "E41D1D");
    EXPECT_TRUE(red.Data().show_in_menu);
    EXPECT_TRUE(red.Data().presets.empty());
    EXPECT_EQ(Text("SELECT display_name || '|' || color FROM Tags_V2 WHERE name = 'Red'"), "Red|E41D1D");
    EXPECT_FALSE(fs::exists(TagPath("Red")));

    red.Save(false);
    EXPECT_EQ(Read(TagPath("Red")), kDefaultRed);
}

TEST_F(TagFileTest, InvalidOrForeignFilesLoadTheirDefaults)
{
    // Two kinds of rejection are told apart by logged: text that breaks the expected form is
    // reported as invalid, while a well-formed file whose content does not fit falls back
    // silently.
    struct Case {
        const char* what;
        const char* tag;
        std::string text;
        bool logged;
        int idx;
    };
    const std::string presets = R"("presets":[],)";
    // The values are picked so that a partly used file would show. The Blue file says idx 0 but 4
    // is expected, and the file with the empty display name says idx 3 but 0 is expected, so the
    // whole file gives way to the default and not just the bad field.
    const Case cases[] = {
        {"no show_in_menu", "Red", R"({"color":"E41D1D","display_name":"Mine","idx":0,"name":"Red",)" + presets + R"("version":1})", true, 0},
        {"show_in_menu as a number", "Red", R"({"color":"E41D1D","display_name":"Mine","idx":0,"name":"Red",)" + presets + R"("show_in_menu":1,"version":1})", true, 0},
        {"not JSON", "Red", "{nope", true, 0},
        {"idx out of range", "Red", R"({"color":"E41D1D","display_name":"Mine","idx":1e300,"name":"Red",)" + presets + R"("show_in_menu":true,"version":1})", true, 0},
        {"nested too deeply", "Red", std::string(200, '[') + std::string(200, ']'), true, 0},
        {"the Blue file naming Red", "Blue", R"({"color":"E41D1D","display_name":"Red","idx":0,"name":"Red",)" + presets + R"("show_in_menu":true,"version":1})", false, 4},
        {"empty display name", "Red", R"({"color":"E41D1D","display_name":"","idx":3,"name":"Red",)" + presets + R"("show_in_menu":true,"version":1})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTag(c.tag, c.text);
        // Has to exist before the TagFile, since the file is read in its constructor. A new
        // recorder in each round also starts the count at zero, as most rounds share the same
        // path.
        DatabaseLogRecorder log({"preset"});
        TagFile tag(c.tag, mBrowser);
        EXPECT_EQ(log.CountContaining("[INVALID JSON] The json file is not valid " + TagPath(c.tag)), c.logged ? 1U : 0U);
        EXPECT_EQ(tag.Data().name, c.tag);
        EXPECT_EQ(tag.Data().display_name, c.tag);
        EXPECT_EQ(tag.Data().idx, c.idx);
    }
}

// The reader's own limits allow 100,000 entries; reading them took seconds
// when the depth was checked by the parser's callback. Brackets inside
// strings do not count towards the depth. Linear means ten times the entries
// take about ten times as long (quadratic would be a hundred times): the
// ratio of the best of three readings, in CPU time, holds on a loaded machine,
// where an absolute limit does not.
TEST_F(TagFileTest, AFullTagFileIsReadInLinearTime)
{
    // The display name holds an escaped quote between its brackets. A depth check that took this
    // quote for the end of the string would count the brackets after it as nesting and reject the
    // file.
    const auto write = [this](int entries) {
        std::string text =
            R"({"color":"E41D1D","display_name":"[[[[[\"[[[[[{{{{{{{{{{","idx":0,"name":"Red","presets":[)";
        for (int i = 0; i < entries; ++i)
            text += std::string(i == 0 ? "" : ",") + R"({"date_added":1700000000,"name":"P)" + std::to_string(i) +
                    R"(","path":"/Orvex V3/User/Bank/P)" + std::to_string(i) + R"("})";
        text += R"(],"show_in_menu":true,"version":1})";
        WriteTag("Red", text);
    };
    // Seconds of the reading thread's CPU time: a loaded machine stretches the wall clock, not the work.
    const auto bestReading = [this](std::size_t entries) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            const double started = OrvexTest::ThreadCpuMilliseconds();
            TagFile red("Red", mBrowser);
            best = std::min(best, (OrvexTest::ThreadCpuMilliseconds() - started) / 1000.0);
            // Proves that the file was accepted: a rejected one would give the default with no
            // presets, and its short reading time would mean nothing.
            EXPECT_EQ(red.Data().presets.size(), entries);
            EXPECT_EQ(red.Data().display_name, "[[[[[\"[[[[[{{{{{{{{{{");
        }
        return best;
    };
    write(10000);
    // Both sizes are written to the same Red file, so each measurement has to be finished before
    // the next write.
    const double tenThousand = bestReading(10000u);
    write(100000);
    const double hundredThousand = bestReading(100000u);
    // If 10,000 entries take 0.02 s, the limit is 0.65 s: linear reading needs about 0.2 s and
    // passes, quadratic reading about 2 s and fails. The constant 0.05 s keeps a very short first
    // time from making the limit too tight.
    EXPECT_LT(hundredThousand, 30.0 * tenThousand + 0.05) << tenThousand << " s, then " << hundredThousand << " s";
}

TEST_F(TagFileTest, ColourAndVersionAreAlwaysTheDefaults)
{
    // Colour and version differ from the defaults and must be replaced; the display name and the
    // menu flag differ as well but must survive, in memory and in the saved file.
    WriteTag("Red", R"({"color":"123456","display_name":"Mine","idx":0,"name":"Red","presets":[],"show_in_menu":false,"version":7})");
    TagFile red("Red", mBrowser);
    EXPECT_EQ(red.Data().color, "E41D1D");
    EXPECT_EQ(red.Data().display_name, "Mine");
    red.Save(false);
    EXPECT_EQ(Read(TagPath("Red")),
              R"({"color":"E41D1D","display_name":"Mine","idx":0,"name":"Red","presets":[],"show_in_menu":false,"version":1})");
}

TEST_F(TagFileTest, AddingPresetsAndTheMenuFlag)
{
    const std::string first = AddPreset("First");
    const std::string second = AddPreset("Second");
    TagFile green("Green", mBrowser);
    ASSERT_FALSE(green.Data().show_in_menu);
    // The first preset of a hidden, empty tag switches the menu flag on, both in memory and in the
    // database row.
    green.AddPreset(first);
    EXPECT_TRUE(green.Data().show_in_menu);
    EXPECT_EQ(Text("SELECT show_in_menu FROM Tags_V2 WHERE name = 'Green'"), "1");
    const uint64_t date = green.Data().presets.at(0).date_added;
    EXPECT_EQ(green.Data().presets.at(0).path, "/Orvex V3/User/Bank/First");
    EXPECT_EQ(green.Data().presets.at(0).name, "First");

    // Switched off by the user: a further preset leaves it alone.
    mBrowser.GetModel().SetTagShowInMenu(green.GetTagKey(), false);
    // The model call above changes only the database, so the copy held by this object is set by
    // hand to match.
    green.Data().show_in_menu = false;
    // Adding the same preset again neither doubles its entry nor renews its date; only the second
    // preset brings the count to 2.
    green.AddPreset(first);
    green.AddPreset(second);
    ASSERT_EQ(green.Data().presets.size(), 2U);
    EXPECT_EQ(green.Data().presets.at(0).date_added, date);
    EXPECT_FALSE(green.Data().show_in_menu);
    EXPECT_EQ(Text("SELECT show_in_menu FROM Tags_V2 WHERE name = 'Green'"), "0");

    EXPECT_TRUE(green.CheckPresets());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Tags_V2 WHERE tag_key = ?", {green.GetTagKey()}), "2");
    // Takes the full path of the file, although the entries themselves store the shorter form that
    // begins with "/Orvex V3".
    green.RemovePreset(second);
    EXPECT_EQ(green.Data().presets.size(), 1U);
}

TEST_F(TagFileTest, CheckPresetsDropsMissingFilesAndRewritesTheLinks)
{
    {
        TagFile red("Red", mBrowser);
        // A stale link: no preset has been added yet, so key 77 belongs to none. The tag has no
        // entries, so the check must remove the link and insert nothing.
        mBrowser.GetModel().GetDatabase().execute("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (77, ?, '1')",
                                                  {red.GetTagKey()});
        // Starts after the test's own INSERT, which would otherwise be counted below.
        DatabaseLogRecorder log;
        EXPECT_TRUE(red.CheckPresets());
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Tags_V2"), "0");
        EXPECT_EQ(log.CountContaining("INSERT INTO Preset_Tags_V2"), 0U);
    }
    const std::string kept = AddPreset("Kept");
    const std::string gone = AddPreset("Gone");
    TagFile red("Red", mBrowser);
    red.AddPreset(kept);
    red.AddPreset(gone);
    // Entries from a file are outside input: one leaving the data root is dropped.
    red.Data().presets.push_back({"Escape", "/../../etc/passwd", 5});
    // Only the file goes; the preset's database row is still there, and the check has to remove it
    // together with the entry.
    fs::remove(gone);
    DatabaseLogRecorder log({"GUI"});
    EXPECT_TRUE(red.CheckPresets());
    EXPECT_EQ(log.CountContaining("[TagFile::CheckPresets] Couldn't find preset key or file : /Orvex V3/User/Bank/Gone"), 1U);
    EXPECT_EQ(log.CountContaining("Couldn't find preset key or file : /../../etc/passwd"), 1U);
    ASSERT_EQ(red.Data().presets.size(), 1U);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Gone'"), "0");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Tags_V2"), "1");
}

// A check that cannot look (the preset's folder cannot be searched, the database cannot be read) takes
// no preset for gone: the tag keeps its entry and its link, the preset its row and file.
TEST_F(TagFileTest, ACheckThatCannotLookDropsNoEntryAndDeletesNoPreset)
{
    const std::string kept = AddPreset("Kept");
    {
        TagFile red("Red", mBrowser);
        red.AddPreset(kept);
        red.Save(true);
    }
    const std::string file = Read(TagPath("Red"));
    // The later comparisons would also hold for a tag that was empty from the start, so the entry
    // must be in the file first.
    ASSERT_NE(file.find("Kept"), std::string::npos) << file;
    const fs::path bank = fs::path(kept).parent_path();
    for (const auto& [way, fail, mend] : FailingLooks(mBrowser.GetModel().GetDatabase(), bank)) {
        SCOPED_TRACE(way);
        fail();
        {
            // Built after fail(), so loading the tag happens under the failure as well as checking
            // it.
            TagFile red("Red", mBrowser);
            EXPECT_FALSE(red.CheckPresets());
            // Saving after the failed check is the critical step: had the check dropped the entry,
            // this would write the loss to disk.
            red.Save(true);
        }
        // Has to come before the checks, which read the same folder and database themselves.
        mend();
        EXPECT_EQ(Read(TagPath("Red")), file);
        EXPECT_TRUE(fs::is_regular_file(kept));
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Kept'"), "1");
        EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Tags_V2"), "1");
    }
}

TEST_F(TagFileTest, UnknownTagsAndInvalidTextsFailCleanly)
{
    DatabaseLogRecorder init({"init"});
    try {
        TagFile pink("Pink", mBrowser);
        ADD_FAILURE() << "no exception";
    } catch (const CException& error) {
        // A search from the end that may start only at position 0 finds the text just when the
        // message begins with it; what follows is left open.
        EXPECT_EQ(std::string(error.what()).rfind("Tag Pink not defined.", 0), 0U) << error.what();
    }
    EXPECT_EQ(init.CountContaining(" [TagFile::Init] Failed to init tag Pink"), 1U);

    TagFile red("Red", mBrowser);
    red.Save(false);
    // The byte FF never occurs in UTF-8, so the data cannot be written as JSON. Save logs this and
    // leaves the earlier file untouched, which is why a good one was saved first.
    red.Data().display_name = "Bad \xFF name";
    DatabaseLogRecorder log({"preset"});
    red.Save(false);
    EXPECT_EQ(log.CountContaining("[INVALID JSON] The json data is not valid " + red.GetFilePath()), 1U);
    EXPECT_EQ(Read(TagPath("Red")), kDefaultRed);
}

} // namespace
