// Preset files in their folders: layout, writing with its check, reading with
// its corrections, favourite side files, carried files and version texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "Preset/archive/FileToExport.h"
#include "Preset/archive/PresetArchive.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/data/PresetVersionText.h"
#include "PresetTestSupport.h"

using namespace Ondrel;
namespace fs = std::filesystem;

namespace {

// Instrument 5 is the one whose folder PresetPath uses. A test that changes instrumentId
// afterwards has to build its path by hand, as the host record with instrument 60 does.
PresetData Preset(const std::string& name, const std::string& bank, bool factory = false)
{
    PresetData record;
    record.id.name = name;
    record.id.bank = bank;
    record.id.instrumentId = 5;
    record.id.isFactory = factory;
    record.id.type = "Pad";
    record.parameters = {{"CUTOFF", 0.25F}, {"RESONANCE", 0.75F}};
    return record;
}

// Members are initialised in the order they are declared, so the sandbox is in place before
// GetPresetsFolder is asked for mPresets. Moving mPresets above mSandbox would resolve the folder
// outside the sandbox.
class PresetFiles : public testing::Test {
protected:
    std::string PresetPath(const PresetData& record) const
    {
        return PresetFolders::BuildPresetFilePath(record.id, mPresets + "/" + PresetFolders::InstrumentFolder(5),
                                                  record.id.isFactory);
    }
    // The record is taken by value because WritePresetFile may correct the record it is given, for
    // example by turning NaN into 0. The caller's copy keeps its values.
    std::string Save(PresetData record) const
    {
        const std::string path = PresetPath(record);
        EXPECT_TRUE(PresetData::WritePresetFile(path, record)) << path;
        return path;
    }

    PresetFolderSandbox mSandbox;
    PresetLogRecorder mLog;
    std::string mPresets = PresetFolders::GetPresetsFolder();
};

} // namespace

TEST_F(PresetFiles, LayoutOfPresetAndSideFiles)
{
    EXPECT_EQ(mSandbox.Data() + "/preset", mPresets);
    EXPECT_EQ(mPresets + "/Orvex V3/User/Pads/Warm", PresetPath(Preset("Warm", "Pads")));
    EXPECT_EQ(mPresets + "/Orvex V3/Factory/Pads/Warm", PresetPath(Preset("Warm", "Pads", true)));

    const std::string vintage = mPresets + "/Orvex V3/Factory/Vintage Factory/Lead";
    const std::string side = mPresets + "/FactoryEdit/Orvex V3/Factory/Factory/Lead.info";
    // The bank folder "Vintage Factory" becomes "Factory" in the side path, and the file name
    // gains ".info". The rest of the path below the presets folder is kept under FactoryEdit.
    EXPECT_EQ(side, PresetData::FactorySideFilePath(vintage));
    PresetDataId id;
    id.favorite = true;
    EXPECT_TRUE(PresetData::WriteFactoryModified(vintage, id));
    // The leading 22 is the length of "serialization::archive", and the closing 1 is the favourite
    // mark set above. No name or bank is stored, so the side file depends on its path to tell
    // which preset it belongs to.
    EXPECT_EQ("22 serialization::archive 10 0 7 1\n", PresetFolderSandbox::Read(side));
    EXPECT_EQ(mSandbox.Data() + "/tmp/defaultpreset.pref", PresetFolders::GetDefaultPresetPath(" FX"));
}

TEST_F(PresetFiles, PresetsFolderIsLoggedAndTmpCleared)
{
    fs::remove_all(mPresets);
    // Asking for the folder creates it again after the removal, and logs where it is.
    EXPECT_EQ(mPresets, PresetFolders::GetPresetsFolder());
    EXPECT_TRUE(fs::is_directory(mPresets));
    EXPECT_TRUE(mLog.Has("[CONF] Presets located on " + mPresets));
    // False means there was no tmp folder to clear; once a file has been written below it, the
    // same call answers true and removes the whole tree.
    EXPECT_FALSE(PresetFolders::ClearTmpPresetsFolder());
    PresetFolderSandbox::Write(mPresets + "/tmp/B/Lead", "x");
    EXPECT_TRUE(PresetFolders::ClearTmpPresetsFolder());
    EXPECT_FALSE(fs::exists(mPresets + "/tmp"));
}

TEST_F(PresetFiles, ReadOnlyDataFolderSendsWritesToThePerUserFolder)
{
    PresetData factory = Preset("Bells", "Factory", true);
    // The preset must be saved while the data folder is still writable, because the next line
    // takes the write permission away.
    const std::string bundled = Save(factory);
    fs::permissions(mSandbox.Data(), fs::perms::owner_read | fs::perms::owner_exec);
    // Lists every path with the content of regular files, so an added, removed or changed file
    // makes two snapshots differ. The permission change covers the top folder alone, so a write
    // further down would not be stopped by it and has to be noticed here.
    const auto snapshot = [&] {
        std::string listing;
        for (const auto& entry : fs::recursive_directory_iterator(mSandbox.Data()))
            listing += entry.path().string() + ":" +
                       (entry.is_regular_file() ? PresetFolderSandbox::Read(entry.path()) : "") + "\n";
        return listing;
    };
    const std::string before = snapshot();

    const std::string perUser = mSandbox.Home() + "/Ondrel/Orvex V3/preset";
    EXPECT_EQ(perUser, PresetFolders::GetPresetsFolder());
    EXPECT_EQ(mSandbox.Home() + "/Ondrel/Orvex V3/tmp/defaultpreset.pref", PresetFolders::GetDefaultPresetPath());
    PresetData read;
    EXPECT_TRUE(PresetData::ReadPresetFile(bundled, read, kCheckFileSystem | kUpgrade));
    EXPECT_EQ("Bells", read.id.name);
    // Nothing has been saved at this per-user path. The read must fall back to the bundled preset
    // with the same path below the presets folder.
    const std::string belowPresets = perUser + "/Orvex V3/Factory/Factory/Bells";
    PresetData again;
    ASSERT_TRUE(PresetData::ReadPresetFile(belowPresets, again, kCheckFileSystem | kUpgrade));
    EXPECT_FALSE(again.id.favorite);
    // The bundled and the per-user path give the same stored path, so one preset has one stored
    // name whichever folder it was reached through.
    EXPECT_EQ("/Orvex V3/Factory/Factory/Bells", PresetFolders::ToStoredPath(bundled));
    EXPECT_EQ("/Orvex V3/Factory/Factory/Bells", PresetFolders::ToStoredPath(belowPresets));

    // A favourite mark of the bundled preset and a user save land per user.
    again.id.favorite = true;
    EXPECT_TRUE(PresetData::WriteFactoryModified(bundled, again.id));
    EXPECT_TRUE(fs::exists(perUser + "/FactoryEdit/Orvex V3/Factory/Factory/Bells.info"));
    PresetDataId favourite;
    // The read names the bundled file, yet the mark it returns comes from the side file in the
    // per-user folder.
    ASSERT_TRUE(PresetData::ReadPresetId(bundled, favourite, kCheckFileSystem));
    EXPECT_TRUE(favourite.favorite);
    PresetData user = Preset("Mine", "Pads");
    EXPECT_TRUE(PresetData::WritePresetFile(perUser + "/Orvex V3/User/Pads/Mine", user));

    // A misnamed factory preset in the bundle still reads, with the file's name.
    fs::permissions(mSandbox.Data(), fs::perms::owner_all);
    PresetData misnamed = Preset("Old Name", "Factory", true);
    const std::string misnamedPath = mSandbox.Data() + "/preset/Orvex V3/Factory/Factory/Glass";
    ASSERT_TRUE(PresetData::WritePresetFile(misnamedPath, misnamed));
    // The folder that holds Glass is locked as well, since locking the top folder does not protect
    // the files below it. Correcting the name would normally rewrite the file, which is impossible
    // here.
    fs::permissions(mSandbox.Data() + "/preset/Orvex V3/Factory/Factory",
                    fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(mSandbox.Data(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string beforeGlass = snapshot();
    PresetData glass;
    // The read still answers true when the corrected name cannot be written back; the correction
    // then lives in the returned record alone.
    EXPECT_TRUE(PresetData::ReadPresetFile(perUser + "/Orvex V3/Factory/Factory/Glass", glass, kCheckFileSystem));
    EXPECT_EQ("Glass", glass.id.name);
    EXPECT_EQ(beforeGlass, snapshot());
    EXPECT_NE(before,
              beforeGlass); // only the test's own write changed the bundle
    // Files in a folder without write permission cannot be deleted, so the permission is given
    // back before the sandbox goes away.
    fs::permissions(mSandbox.Data() + "/preset/Orvex V3/Factory/Factory", fs::perms::owner_all);
}

TEST_F(PresetFiles, WritingChecksAndReports)
{
    EXPECT_FALSE(PresetData::WritePresetFile("", *std::make_unique<PresetData>()));
    EXPECT_TRUE(mLog.Has("Couldn't write preset file, empty path"));

    PresetData record = Preset("Warm", "New Bank");
    record.parameters["BROKEN"] = std::numeric_limits<float>::quiet_NaN();
    // Stored with 8 significant digits: reads back as 1000.000122.
    record.parameters["LARGE"] = 1000.000061F;
    const std::string path = PresetPath(record);
    // The write must succeed although LARGE comes back one float step, about 0.000061, higher than
    // it was. A check that compared the floats exactly would refuse this record.
    ASSERT_TRUE(PresetData::WritePresetFile(path, record));
    // The NaN is replaced in the caller's record too, not just in the file, so both hold the same
    // value after the write.
    EXPECT_EQ(0.0F, record.parameters["BROKEN"]);
    EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
    EXPECT_FALSE(mLog.Has("Writing preset to a file that already exists."));
    ASSERT_TRUE(PresetData::WritePresetFile(path, record));
    EXPECT_TRUE(mLog.Has("Writing preset to a file that already exists.\"" + path + "\""));

    // No hidden temporary file stays behind.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        files += entry.is_regular_file() ? 1 : 0;
    // Two writes to the same path leave one entry. A leftover temporary file would raise the count
    // to 2.
    EXPECT_EQ(1U, files);

    // A read-only target is not replaced.
    fs::permissions(path, fs::perms::owner_read);
    const std::string kept = PresetFolderSandbox::Read(path);
    // The changed value makes the comparison below meaningful: if the file had been replaced, its
    // text would no longer equal the kept one.
    record.parameters["CUTOFF"] = 0.5F;
    EXPECT_FALSE(PresetData::WritePresetFile(path, record));
    EXPECT_TRUE(mLog.Has("could not reopen preset for save for error checking permissions: \"" + path + "\""));
    EXPECT_TRUE(mLog.Has("Failed to write data to \"" + path + "\" with error : "));
    EXPECT_EQ(kept, PresetFolderSandbox::Read(path));
}

TEST_F(PresetFiles, ReadingCorrectsNameBankVariationAndParts)
{
    InstrumentCatalogueFixture catalogue;
    PresetData misnamed = Preset("Old", "Elsewhere");
    const std::string path = mPresets + "/Orvex V3/User/Pads/Warm";
    ASSERT_TRUE(PresetData::WritePresetFile(path, misnamed));
    PresetData left;
    // Without kCheckFileSystem the stored name stands, even though the file is called Warm. The
    // direct archive read shows that the file was not rewritten either.
    ASSERT_TRUE(PresetData::ReadPresetFile(path, left, kUpgrade));
    EXPECT_EQ("Old", left.id.name);
    EXPECT_EQ("Old", PresetArchive::Read(PresetFolderSandbox::Read(path)).id.name);
    PresetData corrected;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, corrected, kCheckFileSystem | kUpgrade));
    EXPECT_EQ("Warm", corrected.id.name);
    EXPECT_EQ("Pads", corrected.id.bank);
    // Reading through PresetArchive bypasses the corrections, so this proves that the corrected
    // name and bank were written back to the file.
    const PresetDataId rewritten = PresetArchive::Read(PresetFolderSandbox::Read(path)).id;
    EXPECT_EQ("Warm", rewritten.name);
    EXPECT_EQ("Pads", rewritten.bank);

    // A playlist preset keeps its bank.
    PresetData playlist = Preset("Other", "Set List");
    playlist.id.playlistPreset = 1;
    const std::string playlistPath = mPresets + "/Orvex V3/User/abcd/Song";
    ASSERT_TRUE(PresetData::WritePresetFile(playlistPath, playlist));
    ASSERT_TRUE(PresetData::ReadPresetFile(playlistPath, playlist, kCheckFileSystem));
    EXPECT_EQ("Song", playlist.id.name);
    EXPECT_EQ("Set List", playlist.id.bank);

    // The favourite mark of a factory preset comes from its side file.
    PresetData factory = Preset("Keys", "Factory", true);
    const std::string factoryPath = Save(factory);
    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(factoryPath, read, 3));
    // There is no side file yet, so the mark is false. After WriteFactoryModified the same read
    // gives true, although the preset file itself was not written again.
    EXPECT_FALSE(read.id.favorite);
    read.id.favorite = true;
    PresetData::WriteFactoryModified(factoryPath, read.id);
    ASSERT_TRUE(PresetData::ReadPresetFile(factoryPath, read, 3));
    EXPECT_TRUE(read.id.favorite);

    // The variation follows the instrument's variation parameter.
    catalogue.SetVariation(5, {"VARIATION", {"A", "B", "C", "D"}});
    PresetData varied = Preset("Varied", "Pads");
    // The parameter runs from 0 to 1 over the four choices, so 0.99 lands on the last one, index
    // 3. A record without the parameter gives index 0, as Plain shows.
    varied.parameters["VARIATION"] = 0.99F;
    ASSERT_TRUE(PresetData::ReadPresetFile(Save(varied), read, 3));
    EXPECT_EQ(3, read.id.variation);
    PresetData plain = Preset("Plain", "Pads");
    ASSERT_TRUE(PresetData::ReadPresetFile(Save(plain), read, 3));
    EXPECT_EQ(0, read.id.variation);

    // A host record with one slot and no part versions.
    PresetData host = Preset("Host", "Pads");
    host.id.instrumentId = 60;
    host.slots.resize(1);
    host.slots[0].instrumentId = 5;
    host.slots[0].instrumentVersion = "3.0.0";
    const std::string hostPath = mPresets + "/Polyvane V/User/Pads/Host";
    ASSERT_TRUE(PresetData::WritePresetFile(hostPath, host));
    ASSERT_TRUE(PresetData::ReadPresetFile(hostPath, read, kCheckFileSystem));
    // Part 1 is filled from slots[0]. Part 2 has no slot, so its instrument is 0, its variation -1
    // and its version empty, while the variation of the existing part is 0.
    EXPECT_EQ(5, read.id.instrumentPart1);
    EXPECT_EQ("3.0.0", read.id.instVersionPart1);
    EXPECT_EQ(0, read.id.part1VariationIdx);
    EXPECT_EQ(0, read.id.instrumentPart2);
    EXPECT_EQ(-1, read.id.part2VariationIdx);
    EXPECT_EQ("", read.id.instVersionPart2);
    // The log counts slots from 1, so "slot 2" means slots[1]. The count fixes how often the read
    // asks for it.
    EXPECT_EQ(3U, mLog.Count("Cannot get instrument on slot 2 - only 1 slots availables"));
}

TEST_F(PresetFiles, ReadFailuresAndTheIdentityReader)
{
    const std::string missing = mPresets + "/Orvex V3/User/Pads/Nothing";
    PresetData record;
    EXPECT_FALSE(PresetData::ReadPresetFile(missing, record, 3));
    EXPECT_TRUE(mLog.Has("Could not read preset. File not found: \"" + missing + "\""));

    std::string text = PresetArchive::Write(*std::make_unique<PresetData>(Preset("Ten", "Pads")));
    // The 14 characters replaced are "archive 10 0 7", which turns the record's class version from
    // 7 into 10, the first one the reader refuses. Everything after it remains a valid record.
    text.replace(text.find("archive 10 0 7"), 14, "archive 10 0 10");
    const std::string tooNew = mPresets + "/Orvex V3/User/Pads/Ten";
    PresetFolderSandbox::Write(tooNew, text);
    EXPECT_FALSE(PresetData::ReadPresetFile(tooNew, record, 3));
    EXPECT_TRUE(mLog.Has("Invalid preset : could not read data \"" + tooNew +
                         "\" with error : PresetData version 10 is too high. Can't read preset."));

    PresetData old = Preset("Old", "Elsewhere");
    // With the type empty and a category set, kUpgrade has a value to fill in: the type becomes
    // "Lead".
    old.id.type.clear();
    old.id.category = "Lead";
    old.parameters.clear();
    const std::string path = mPresets + "/Orvex V3/User/Pads/Id";
    ASSERT_TRUE(PresetData::WritePresetFile(path, old));
    PresetDataId id;
    ASSERT_TRUE(PresetData::ReadPresetId(path, id, kUpgrade));
    EXPECT_EQ("Old", id.name);
    EXPECT_EQ("Lead", id.type);
    // The empty type shows that the upgrade above changed the returned identity and left the file
    // as it was.
    ASSERT_TRUE(PresetData::ReadPresetId(path, id, kReadPlain));
    EXPECT_EQ("", id.type);
    ASSERT_TRUE(PresetData::ReadPresetId(path, id, kCheckFileSystem));
    EXPECT_EQ("Id", id.name);
    EXPECT_EQ("Pads", id.bank);
    EXPECT_FALSE(PresetData::ReadPresetId(missing, id, 3));
}

TEST_F(PresetFiles, CarriedFilesAreArchivedWhenTheyExist)
{
    const std::string sample = mSandbox.Root() + "/sample.wav";
    // The pattern i * 7 passes through all 256 byte values, including zero, space and line breaks,
    // so data that was cut or split at such a byte would not compare equal.
    std::string bytes(20000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    PresetFolderSandbox::Write(sample, bytes);
    const std::string gone = mSandbox.Root() + "/gone.wav";
    std::ostringstream stream;
    // The missing file comes first, so skipping it must neither end the loop nor be counted.
    PresetData::AddFilesToStream(stream, {{gone, "Samples/gone.wav", ""}, {sample, "Samples/sample.wav", ""}});
    const std::vector<FileToImport> files = PresetArchive::ReadFiles(stream.str());
    ASSERT_EQ(1U, files.size());
    EXPECT_EQ("Samples/sample.wav", files[0].path);
    EXPECT_EQ(bytes, files[0].data);
    EXPECT_EQ(1U, mLog.Count("Couldn't find file to export: " + gone));
    // Searching backwards from position 0 makes this a test of the beginning of the text. The 18
    // is the length of the stored path and 20000 the number of bytes that follow.
    EXPECT_EQ(0U, stream.str().rfind("22 serialization::archive 10 0 0 1 1 0 1 "
                                     "18 Samples/sample.wav 20000 ",
                                     0));

    std::ostringstream none;
    PresetData::AddFilesToStream(none, {{gone, "x", ""}});
    PresetData::AddFilesToStream(none, {});
    // When no file can be stored, not even the archive header is written, so the stream stays
    // empty.
    EXPECT_EQ("", none.str());
}

TEST(PresetVersionText, ParseVersionString)
{
    struct Case {
        const char* text;
        std::pair<int, int> version;
        bool warns;
    };
    // The warning needs a dot and a result of 0.0: "0.0" and "a.b" warn, while "abc" and the empty
    // text give 0.0 silently. A part that is not a number counts as 0, as in ".5" and "-1.x", and
    // a third part is dropped.
    const Case cases[] = {
        {"2.0", {2, 0}, false}, {".5", {0, 5}, false}, {"abc", {0, 0}, false},   {"", {0, 0}, false},
        {"0.0", {0, 0}, true},  {"a.b", {0, 0}, true}, {"1.2.3", {1, 2}, false}, {"-1.x", {-1, 0}, false},
    };
    for (const Case& c : cases) {
        // A new recorder for each case keeps a warning from an earlier text from satisfying or
        // spoiling this one.
        PresetLogRecorder log;
        EXPECT_EQ(c.version, ParseVersionString(c.text)) << c.text;
        EXPECT_EQ(c.warns, log.Has(std::string("Invalid version string : ") + c.text)) << c.text;
    }
    EXPECT_TRUE(IsVersionLessOrEqual("0.90.1.B", "0.90.1.B"));
    EXPECT_TRUE(IsVersionLess("4.89.9", "4.90.0"));
    // An additional ".B" does not make a version older than the same one without it.
    EXPECT_FALSE(IsVersionLess("4.90.0.B", "4.90.0"));
    EXPECT_TRUE(IsVersionLessOrEqual("", "0.0.0"));
}
