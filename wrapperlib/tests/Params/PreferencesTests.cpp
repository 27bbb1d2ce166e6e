/*
 * Exercises the preference store through real files in a temporary folder: values are set, saved
 * as XML, loaded again, and the file text, the stores and the log are compared. Numeric
 * parameters, binary data, GUI numbers and GUI texts are kept apart, and loading sorts the
 * elements into them. The store derives the file's path from the folder it is given, so
 * SetPreferencesFolder has to come before Load or Save. Many tests feed damaged or unusual files
 * and check both the result and the log line, because the log is what tells one failure from
 * another.
 */
#include "ContentLoaderTestSupport.h"
#include "ParamsLogRecorder.h"
#include "Params/Preferences.h"
#include "../../../basictools/tests/FileSizeLimit.h"
#include "../../../basictools/tests/HostileFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::Preferences;

// Binary mode keeps line ends as they are on disk, so the text can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A preference store pointed at <temp>/res, whose file is <temp>/tmp/plugin.pref.xml.
class PreferencesTest : public ::testing::Test {
protected:
    // The "res" folder need not exist; it is there to be replaced by its neighbour "tmp" when the
    // file path is formed.
    PreferencesTest() { mPreferences.SetPreferencesFolder(mFolder.Path() + "/res"); }

    // Takes just the elements and adds the XML declaration and root element around them, then
    // returns the path of the written file. The text goes in unchecked, so a test can pass broken
    // elements.
    std::string WritePrefFile(const std::string& entries)
    {
        return mFolder.Write("tmp/plugin.pref.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n" +
                                                        entries + "</rootnode>\n");
    }

    ContentTest::TempFolder mFolder;
    Preferences mPreferences;
};

struct FolderCase {
    const char* folder;
    const char* file;
};

class PreferencesFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PreferencesFolderTest, TheFileLivesInTmpBesideTheFolder)
{
    Preferences preferences;
    preferences.SetPreferencesFolder(GetParam().folder);
    EXPECT_EQ(preferences.GetFilePath(), GetParam().file);
}

// Trailing separators, repeated or backward, are dropped before the last component is replaced, so
// four spellings of /a/b give one path. A folder directly under the root leads to /tmp, and a bare
// name to ./tmp.
INSTANTIATE_TEST_SUITE_P(Folders, PreferencesFolderTest,
                         ::testing::Values(FolderCase{"/a/b/", "/a/tmp/plugin.pref.xml"},
                                           FolderCase{"/a/b", "/a/tmp/plugin.pref.xml"},
                                           FolderCase{"/a/b//", "/a/tmp/plugin.pref.xml"},
                                           FolderCase{"/a/b\\", "/a/tmp/plugin.pref.xml"},
                                           FolderCase{"/b", "/tmp/plugin.pref.xml"},
                                           FolderCase{"b", "./tmp/plugin.pref.xml"}));

// The whole text is compared, which fixes the order and the number format. Blob is set first but
// written last, because numbers precede data. Floats get six decimals, so 1e-3 becomes 0.001000,
// and the bytes 00 FF become AP8= in Base64.
TEST_F(PreferencesTest, SavedValuesAreWrittenInTheFileFormat)
{
    const std::vector<uint8_t> bytes{0x00, 0xFF};
    mPreferences.SetDataValue("Blob", bytes.data(), bytes.size());
    mPreferences.SetParamValue("MIDI Channel", 0.5f);
    mPreferences.SetParamValue("Tempo", 1e-3f);

    ASSERT_TRUE(mPreferences.Save());
    EXPECT_EQ(ReadText(mFolder.Path() + "/tmp/plugin.pref.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<rootnode>\n"
              "\t<param name=\"MIDI Channel\" value=\"0.500000\"/>\n"
              "\t<param name=\"Tempo\" value=\"0.001000\"/>\n"
              "\t<param name=\"Blob\" data=\"AP8=\"/>\n"
              "</rootnode>\n\n");
}

TEST_F(PreferencesTest, SaveThenLoadGivesTheSameEntries)
{
    const std::vector<uint8_t> bytes{0x00, 0xFF, 0x10};
    // 0.25 survives six decimals exactly, so the reloaded float can be compared for equality. A
    // value with more digits would come back rounded.
    mPreferences.SetParamValue("A", 0.25f);
    mPreferences.SetDataValue("D", bytes.data(), bytes.size());
    ASSERT_TRUE(mPreferences.Save());

    Preferences reloaded;
    reloaded.SetPreferencesFolder(mFolder.Path() + "/res/");
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetParamValues(), (std::vector<Preferences::ParamEntry>{{"A", 0.25f}}));
    EXPECT_EQ(reloaded.GetDataValues(), (std::vector<Preferences::DataEntry>{{"D", bytes}}));
}

// Loading keeps repeated names as separate entries, and setting changes the first match only: A
// goes from 1 to 0.75 while the second A stays 0.25. A new name is added at the end.
TEST_F(PreferencesTest, SettingAnExistingNameReplacesItsFirstEntry)
{
    WritePrefFile("<param name=\"A\" value=\"1\"/>\n<param name=\"A\" value=\"0.25\"/>\n");
    ASSERT_TRUE(mPreferences.Load());
    ASSERT_EQ(mPreferences.GetParamValues().size(), 2u); // names are not forced unique on load

    mPreferences.SetParamValue("A", 0.75f);
    mPreferences.SetParamValue("B", 0.5f);
    EXPECT_EQ(mPreferences.GetParamValues(),
              (std::vector<Preferences::ParamEntry>{{"A", 0.75f}, {"A", 0.25f}, {"B", 0.5f}}));

    const uint8_t first[] = {1, 2};
    const uint8_t second[] = {3};
    mPreferences.SetDataValue("D", first, sizeof first);
    // The shorter data replaces the longer one completely; the result is {3}, not {3, 2}.
    mPreferences.SetDataValue("D", second, sizeof second);
    EXPECT_EQ(mPreferences.GetDataValues(), (std::vector<Preferences::DataEntry>{{"D", {3}}}));
}

// One file with the different element kinds shows how each is sorted. An element with both data
// and value counts as data, an unknown element is skipped, and a parameter whose text is no number
// is kept as 0.
TEST_F(PreferencesTest, LoadReadsEveryKindOfEntry)
{
    WritePrefFile("<param name=\"P\" value=\"1e-3\"/>\n"
                  "<gui name=\"Zoom\" value=\"1\"/>\n"
                  "<gui name=\"Zoom\" value=\"2\"/>\n"
                  "<guiStr name=\"Skin\" value=\"12\"/>\n"
                  "<param name=\"Both\" data=\"AP8=\" value=\"0.5\"/>\n"
                  "<other name=\"X\" value=\"3\"/>\n"
                  "<param name=\"NotANumber\" value=\"abc\"/>\n");
    ASSERT_TRUE(mPreferences.Load());

    EXPECT_EQ(mPreferences.GetParamValues(),
              (std::vector<Preferences::ParamEntry>{{"P", 0.001f}, {"NotANumber", 0.0f}}));
    EXPECT_EQ(mPreferences.GetDataValues(), (std::vector<Preferences::DataEntry>{{"Both", {0x00, 0xFF}}}));
    float zoom = 0.0f;
    ASSERT_TRUE(mPreferences.GetGuiValue("Zoom", zoom));
    EXPECT_EQ(zoom, 2.0f); // the later element wins
    std::string skin;
    ASSERT_TRUE(mPreferences.GetGuiString("Skin", skin));
    EXPECT_EQ(skin, "12");
    float skinNumber = 0.0f;
    // GUI texts and GUI numbers are separate stores: "12" written as a text is not offered as a
    // number, and Zoom is not offered as a text.
    EXPECT_FALSE(mPreferences.GetGuiValue("Skin", skinNumber)); // a text only
    EXPECT_FALSE(mPreferences.GetGuiString("Zoom", skin));
}

// Load empties the stores before it looks for the file, so the old entry is gone even though
// nothing was read in its place.
TEST_F(PreferencesTest, AMissingFileIsANoticeAndEmptiesTheStores)
{
    mPreferences.SetParamValue("Old", 1.0f);
    ParamsLogRecorder log({"gui"});

    EXPECT_FALSE(mPreferences.Load());
    EXPECT_TRUE(mPreferences.GetParamValues().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Preferences.cpp:"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("[Load]  xml pref file not found : " + mPreferences.GetFilePath()),
              std::string::npos);

    // A later save creates the file (and its folder).
    mPreferences.SetParamValue("New", 0.5f);
    EXPECT_TRUE(mPreferences.Save());
    EXPECT_TRUE(std::filesystem::exists(mPreferences.GetFilePath()));
}

struct LoadFailureCase {
    const char* name;
    const char* fileText;
    const char* message;
    size_t paramsKept;
};

// Each case writes one damaged file, loads it, and expects false, one log line with the message
// directly followed by the path, and the stated number of surviving parameters.
class PreferencesLoadFailureTest : public ::testing::TestWithParam<LoadFailureCase> {};

TEST_P(PreferencesLoadFailureTest, FailsWithItsMessageAndKeepsWhatWasRead)
{
    const ContentTest::TempFolder folder;
    const std::string path = folder.Write("tmp/plugin.pref.xml", GetParam().fileText);
    Preferences preferences;
    preferences.SetPreferencesFolder(folder.Path() + "/res");
    ParamsLogRecorder log({"gui"});

    EXPECT_FALSE(preferences.Load());
    EXPECT_EQ(log.CountContaining(GetParam().message + path), 1u) << log.All();
    EXPECT_EQ(preferences.GetParamValues().size(), GetParam().paramsKept);
}

// Unparsable text keeps nothing, so SyntaxError has 0 although A comes first in it. Where the XML
// is well formed, elements are read in order until one fails: in ElementWithoutName, A is kept,
// the nameless element ends the load, and C is not reached. An empty file or a wrong root element
// counts as an opening error instead.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesLoadFailureTest,
    ::testing::Values(
        LoadFailureCase{"Empty", "", " Error on opening preferences XML file : ", 0},
        LoadFailureCase{"NoRootnode", "<other/>", " Error on opening preferences XML file : ", 0},
        LoadFailureCase{"SyntaxError", "<rootnode><param name=\"A\" value=\"1\"", "[XML] Error on parse preferences file ",
                        0},
        LoadFailureCase{"ElementWithoutName",
                        "<rootnode><param name=\"A\" value=\"1\"/><param value=\"2\"/><param name=\"C\" value=\"3\"/>"
                        "</rootnode>",
                        "[XML] Error on parse preferences file ", 1},
        LoadFailureCase{"ElementWithoutValue", "<rootnode><gui name=\"G\"/></rootnode>",
                        "[XML] Error on parse preferences file ", 0}),
    [](const ::testing::TestParamInfo<LoadFailureCase>& info) { return std::string(info.param.name); });

// A FIFO where the file belongs stopped the plug-in's initialisation for ever: each of these is
// refused at once with the opening error, and the stores stay empty.
TEST_F(PreferencesTest, WhatIsNoRegularFileWithinTheBoundIsRefusedAtOnce)
{
    using namespace std::chrono_literals;
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, mPreferences.GetFilePath(), Preferences::kMaxFileBytes);
        ParamsLogRecorder log({"gui"});
        // Starts as true so that the check below passes only if Load ran and returned false.
        bool loaded = true;
        // The load runs under a time bound, so a call that blocks on the file becomes a test
        // failure instead of a stuck test run.
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { loaded = mPreferences.Load(); }, mFolder.Path()));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(log.CountContaining(" Error on opening preferences XML file : " + mPreferences.GetFilePath()), 1u)
            << log.All();
        EXPECT_TRUE(mPreferences.GetParamValues().empty());
    }
}

// A missing name raises an exception while elements are read, and its text follows the path in the
// log. The line has no [Load] marker, in contrast to the missing-file notice.
TEST_F(PreferencesTest, TheParseErrorCarriesTheExceptionTextWithoutASourcePrefix)
{
    const std::string path = WritePrefFile("<param value=\"2\"/>\n");
    ParamsLogRecorder log({"gui"});

    EXPECT_FALSE(mPreferences.Load());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("[XML] Error on parse preferences file " + path + " : Attribute (name) required"),
              std::string::npos)
        << log.All();
    EXPECT_EQ(log.Lines()[0].find("[Load]"), std::string::npos);
}

// Decoding stops at the invalid characters but keeps what came before: AP8= gives 00 FF and !!!!
// adds nothing. The problem is logged, the load still succeeds, and the following element is read
// as usual.
TEST_F(PreferencesTest, BadBase64KeepsTheEntryWithTheBytesDecoded)
{
    WritePrefFile("<param name=\"D\" data=\"AP8=!!!!\"/>\n<param name=\"P\" value=\"0.5\"/>\n");
    ParamsLogRecorder log({"Preferences "});

    EXPECT_TRUE(mPreferences.Load());
    EXPECT_EQ(log.CountContaining("[Load]  Error while reading preference (bad data for data pref D)"), 1u)
        << log.All();
    EXPECT_EQ(mPreferences.GetDataValues(), (std::vector<Preferences::DataEntry>{{"D", {0x00, 0xFF}}}));
    EXPECT_EQ(mPreferences.GetParamValues().size(), 1u);
}

TEST_F(PreferencesTest, AnUnwritableFileFailsTheSave)
{
    // A folder where the file should be: it cannot be replaced by a file.
    std::filesystem::create_directories(mPreferences.GetFilePath());
    ParamsLogRecorder log({"gui"});

    EXPECT_FALSE(mPreferences.Save());
    EXPECT_EQ(log.CountContaining("[Save]  Failed to save preferences on file " + mPreferences.GetFilePath()), 1u)
        << log.All();
}

// The disk fills while the preferences are saved: the save fails, its log names why, and the
// earlier file is there whole (a file cut short would lose every preference at the next start).
TEST_F(PreferencesTest, AFullDiskFailsTheSaveWithItsReasonAndLeavesTheEarlierFileWhole)
{
    const std::string earlier = WritePrefFile("<param name=\"A\" value=\"0.5\"/>\n");
    const std::string before = ReadText(earlier);
    // 200 texts of 64 characters make well over 12,000 bytes, far more than the limit below
    // allows, so the save is certain to hit it.
    for (int i = 0; i < 200; ++i)
        mPreferences.SetGuiString("Entry " + std::to_string(i), std::string(64, 'x'));
    ParamsLogRecorder log({"gui"});
    {
        // The limit leaves 16 bytes more than the earlier file needs. It sits in its own block so
        // that it is lifted before the checks that follow.
        const FileSizeLimit limit(before.size() + 16);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(mPreferences.Save());
    }
    EXPECT_EQ(log.CountContaining("Failed to save preferences on file " + mPreferences.GetFilePath() +
                                  ": cannot write " + mPreferences.GetFilePath() + ": File too large"),
              1u)
        << log.All();
    EXPECT_EQ(ReadText(earlier), before);
    // The folder must hold the preference file and nothing else, so a failed save also has to
    // clear away whatever it wrote on the side.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(earlier).parent_path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
}

TEST_F(PreferencesTest, AnInvalidTextFailsTheSaveWithTheWriteError)
{
    // The byte FF cannot occur in UTF-8, so the name cannot be written as XML text. The save has
    // to fail before a file is created.
    mPreferences.SetParamValue(std::string("Bad\xff", 4), 1.0f);
    ParamsLogRecorder log({"gui"});

    EXPECT_FALSE(mPreferences.Save());
    EXPECT_EQ(log.CountContaining("[XML] Error on write preferences file " + mPreferences.GetFilePath()), 1u)
        << log.All();
    EXPECT_FALSE(std::filesystem::exists(mPreferences.GetFilePath()));
}

} // namespace

namespace {

// The preference file lies in a writable folder: values that are no finite
// float are left out, parameter values are kept in 0..1 like a host state's,
// and deep nesting is a parse error rather than a crash at start-up.
TEST_F(PreferencesTest, HostileValuesAndNestingAreRefused)
{
    // Parameters are clamped: 7.5 becomes 1, -1 becomes 0, and 3.0e38, still a finite float,
    // becomes 1. 1e300 does not fit a float and is dropped like nan. GUI numbers are not clamped,
    // so -2.5 stays, but -inf is dropped.
    WritePrefFile("<param name=\"Big\" value=\"7.5\"/>\n<param name=\"Nan\" value=\"nan\"/>\n"
                  "<param name=\"Huge\" value=\"1e300\"/>\n<gui name=\"Inf\" value=\"-inf\"/>\n"
                  "<gui name=\"Zoom\" value=\"-2.5\"/>\n<param name=\"Low\" value=\"-1\"/>\n"
                  "<param name=\"MIDI Channel\" value=\"3.0e38\"/>\n<param name=\"Inside\" value=\"0.25\"/>\n");
    ParamsLogRecorder log({"Preferences "});
    ASSERT_TRUE(mPreferences.Load());
    EXPECT_EQ(mPreferences.GetParamValues(), (std::vector<Preferences::ParamEntry>{
                                                 {"Big", 1.0f}, {"Low", 0.0f}, {"MIDI Channel", 1.0f}, {"Inside", 0.25f}}));
    float value = 0.0f;
    EXPECT_FALSE(mPreferences.GetGuiValue("Inf", value));
    ASSERT_TRUE(mPreferences.GetGuiValue("Zoom", value));
    EXPECT_EQ(value, -2.5f);
    for (const char* name : {"Nan", "Huge", "Inf"})
        EXPECT_EQ(log.CountContaining(std::string("bad value for ") + name), 1u) << log.All();

    // About 300 KB of nesting used to end the plug-in at start-up.
    std::string nested;
    // 30,000 unclosed elements go far past the 256 levels allowed. The expected message is the one
    // about depth, so the parser has to give up there, before it notices the missing end tags.
    for (int i = 0; i < 30000; ++i)
        nested += "<a>";
    WritePrefFile(nested);
    ParamsLogRecorder parse({"gui"});
    EXPECT_FALSE(mPreferences.Load());
    EXPECT_EQ(parse.CountContaining("elements nested deeper than 256 levels"), 1u) << parse.All();
}

} // namespace
