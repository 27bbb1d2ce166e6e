/*
 * Builds legacy playlist archives in a temporary folder, runs the importer on them and checks what
 * comes back, what lands on disk and what is logged. Archives go to resources/projects and the
 * imported copies to data/Orvex V3/Playlists. An import needs the marker file beside the archives,
 * so a test writes marker and archives first, then creates the log recorder, then runs the import.
 * DeflatedArchive writes zip bytes by hand where a header has to lie about its size. The last test
 * drives the same import through PresetPopulation and reads the result from the database.
 */
#include "DatabaseLogRecorder.h"
#include "TemporaryFolder.h"
#include "ZipFile.h"

#include "Preset/data/PresetData.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/recovery/PresetPopulation.h"
#include "UserPresets/LegacyArchiveExtractor.h"
#include "UserPresets/PlaylistLegacyImporter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include "ShellWord.h"

namespace {

namespace fs = std::filesystem;
using Ondrel::PresetData;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PlaylistController;
using Ondrel::JuceOndrelLib::PlaylistLegacyImporter;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::PresetPopulation;
using Ondrel::JuceOndrelLib::SqlValues;
using Ondrel::JuceOndrelLib::Legacy::LegacyPlaylist;
using Ondrel::JuceOndrelLib::Legacy::LegacyProjects;

// Zip numbers are little-endian whatever the host is, so the bytes are split by hand: 0x1234 is
// appended as 34 12.
void Put16(std::string& bytes, uint16_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

// The low half goes first, which keeps the whole value little-endian: 0x04034b50 becomes 50 4b 03
// 04, the "PK" signature of a local header.
void Put32(std::string& bytes, uint32_t value)
{
    Put16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    Put16(bytes, static_cast<uint16_t>(value >> 16));
}

// A zip archive of one deflated entry whose headers declare `declared`
// bytes, whatever `content` really holds.
std::string DeflatedArchive(const std::string& name, const std::string& content, uint32_t declared)
{
    z_stream stream{};
    // A window of -15 asks for a raw deflate stream without zlib header or checksum, the form a
    // zip entry holds. The checks are EXPECT because ASSERT needs a function that returns void.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size, so the single Z_FINISH call below has enough room to
    // reach Z_STREAM_END.
    std::string data(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(data.data());
    stream.avail_out = static_cast<uInt>(data.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer to the bytes really written. It must come before the fields lambda runs,
    // since that one reads data.size() as the compressed size.
    data.resize(stream.total_out);
    deflateEnd(&stream);
    // Taken over the real content, so a wrong `declared` is the one false value in the headers.
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    // The 26 bytes that the local header and the central directory record have in common. Writing
    // both through one lambda keeps them in agreement, including on the declared size.
    const auto fields = [&](std::string& bytes) {
        Put16(bytes, 20); // version needed
        Put16(bytes, 0);  // flags
        Put16(bytes, 8);  // deflated
        Put32(bytes, 0);  // time and date
        Put32(bytes, crc);
        Put32(bytes, static_cast<uint32_t>(data.size()));
        Put32(bytes, declared);
        Put16(bytes, static_cast<uint16_t>(name.size()));
        Put16(bytes, 0); // extra field
    };
    std::string zip;
    // Local header: this signature and the shared fields make 30 bytes, followed directly by the
    // name and the compressed data.
    Put32(zip, 0x04034b50);
    fields(zip);
    zip += name + data;
    // Offset at which the central directory starts. It is taken before the record's signature is
    // appended, because the end record has to point at that signature.
    const auto central = static_cast<uint32_t>(zip.size());
    Put32(zip, 0x02014b50);
    Put16(zip, 20); // made by
    fields(zip);
    Put16(zip, 0); // comment
    Put16(zip, 0); // disk
    Put16(zip, 0); // internal attributes
    Put32(zip, 0); // external attributes
    // Zero because the only entry starts at the very beginning of the archive.
    Put32(zip, 0); // local header offset
    zip += name;
    // The length of the directory alone: 46 fixed bytes plus the name. It has to be measured
    // before the end record is added.
    const auto centralSize = static_cast<uint32_t>(zip.size()) - central;
    Put32(zip, 0x06054b50);
    // Two 16-bit disk numbers written in one go, both zero for an archive in one piece.
    Put32(zip, 0);
    // Entries on this disk, then entries in total: one in both cases.
    Put16(zip, 1);
    Put16(zip, 1);
    Put32(zip, centralSize);
    Put32(zip, central);
    Put16(zip, 0);
    return zip;
}

// A resources folder with a "projects" folder of legacy archives, and a data
// root (the user preset folder) with the browser's database.
class LegacyPlaylistImportTest : public ::testing::Test {
protected:
    // The initialisers depend on the order in which the members are declared: mFolder has to exist
    // before its path is used, and mResources before mProjects is built from it. Moving the
    // declarations would read members not yet constructed.
    LegacyPlaylistImportTest()
        : mResources(mFolder.Path() + "/resources"), mData(mFolder.Path() + "/data"),
          mProjects(mResources + "/projects")
    {
        fs::create_directories(mProjects);
        fs::create_directories(mData);
    }

    // Produces a genuine preset by letting PresetData write it to a scratch folder and reading the
    // file back. The return value is filled before `scratch` is destroyed. The instrument id 5 is
    // the one the population test sets up as its own.
    static std::string PresetBytes(const std::string& name)
    {
        TemporaryFolder scratch;
        PresetData record;
        record.id.name = name;
        record.id.bank = "Bank";
        record.id.instrumentId = 5;
        record.parameters = {{"CUTOFF", 0.5F}};
        const std::string path = scratch.Path() + "/" + name;
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        return TemporaryFolder::ReadFile(path);
    }
    // An archive "<name>.pvplst" holding the given files.
    void WriteArchive(const std::string& name, const std::map<std::string, std::string>& files)
    {
        ZipFile zip;
        for (const auto& [entry, bytes] : files) {
            std::istringstream contents(bytes);
            // ASSERT leaves this helper alone, not the test that called it; the test goes on with
            // whatever archive exists.
            ASSERT_TRUE(zip.AddFile(entry, contents));
        }
        std::ofstream out(mProjects + "/" + name + ".pvplst", std::ios::binary);
        zip.Write(out);
    }
    // A project whose content folder is `top` with one playlist file and presets.
    void WriteProject(const std::string& name, const std::string& top, const std::string& xml,
                      const std::map<std::string, std::string>& presets)
    {
        // Preset paths are relative to the Playlist folder and start with the playlist's name: the
        // preset "Lead" of playlist "S" is given as "S/Lead" and stored as
        // "<top>/Playlist/S/Lead".
        std::map<std::string, std::string> files{{top + "/Playlist/plugin.concert.xml", xml}};
        for (const auto& [path, bytes] : presets)
            files[top + "/Playlist/" + path] = bytes;
        WriteArchive(name, files);
    }
    // Without project_info.xml an import reports success and leaves the archives alone, so tests
    // that expect an import call this first.
    void WriteMarker() { mFolder.WriteFile("resources/projects/project_info.xml", "<info/>"); }
    PlaylistLegacyImporter Importer() const { return PlaylistLegacyImporter(mResources, mData); }
    std::string PlaylistsFolder() const { return mData + "/Orvex V3/Playlists"; }
    static std::vector<std::string> ZipNames(const std::string& path)
    {
        // The backup is deflated: listed with the system's unzip.
        std::vector<std::string> names;
        const std::string command = "unzip -Z1 " + OrvexTest::ShellWord(path) + " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        // A pipe that cannot be opened gives an empty list, just like an archive that cannot be
        // listed. Callers have to check for empty before looping over the names.
        if (pipe == nullptr)
            return names;
        char line[4096];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            std::string text(line);
            // fgets keeps the line end, which would spoil an exact comparison of names.
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            names.push_back(text);
        }
        ::pclose(pipe);
        return names;
    }

    // Declared first because the three paths below are built from it.
    TemporaryFolder mFolder;
    std::string mResources;
    std::string mData;
    std::string mProjects;
};

// Three entries in two playlists. "Bank A/Lead" has no name and so takes the last part of its
// path, "Lead"; "Pad" shows as "Warm" although its file is still Pad. Set B uses the path of Set
// A's first entry again, but its file lies in its own folder, "Set B/Bank A/Lead".
constexpr const char* kTwoPlaylists =
    R"(<rootnode><playlist name="Set A" notes="n"><preset path="Bank A/Lead"/><preset path="Pad" name="Warm"/></playlist>)"
    R"(<playlist name="Set B"><preset path="Bank A/Lead"/></playlist></rootnode>)";

// Separates two outcomes that both leave the result empty: no marker means nothing to do and
// returns true, while a marker without archives is a failure and returns false.
TEST_F(LegacyPlaylistImportTest, NothingToImportWithoutTheMarkerAndNothingFoundWithoutArchives)
{
    WriteProject("Live", "Live.pvplst", kTwoPlaylists, {});
    {
        DatabaseLogRecorder log({"init"});
        LegacyProjects result;
        EXPECT_TRUE(Importer().ImportLegacyPXN(result));
        EXPECT_TRUE(result.empty());
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(fs::exists(mProjects + "/Live.pvplst"));
        // An extracted archive would lie in a folder of its own name, so its absence shows that
        // nothing was unpacked.
        EXPECT_FALSE(fs::exists(mProjects + "/Live"));
    }
    fs::remove(mProjects + "/Live.pvplst");
    WriteMarker();
    DatabaseLogRecorder log({"init"});
    LegacyProjects result;
    EXPECT_FALSE(Importer().ImportLegacyPXN(result));
    EXPECT_EQ(log.CountContaining(" [ImportLegacyPXN::GetAvailableProjectsPXN] No project detected " + mProjects), 1U);
    // A run that finds no project neither deletes the marker nor writes a backup, so the folder is
    // as it was before.
    EXPECT_TRUE(fs::exists(mProjects + "/project_info.xml"));
    EXPECT_FALSE(fs::exists(mResources + "/ProjectsBackup.zip"));
}

TEST_F(LegacyPlaylistImportTest, AFullRunImportsCopiesArchivesAndDeletesTheLegacyFolder)
{
    const std::string lead = PresetBytes("Lead");
    const std::string pad = PresetBytes("Pad");
    WriteMarker();
    // The top folder in this archive differs from the archive's name, which makes the import
    // rename it before reading.
    WriteProject("Live", "Old.pvconcert", kTwoPlaylists, {{"Set A/Bank A/Lead", lead}, {"Set A/Pad", pad}, {"Set B/Bank A/Lead", lead}});
    // A dot inside the project name: only the archive's extension may be cut off, so "A.b.pvplst"
    // has to give "A.b" and not "A".
    WriteProject("A.b", "A.b.pvplst", R"(<rootnode><playlist name="One"><preset path="Lead"/></playlist></rootnode>)",
                 {{"One/Lead", lead}});
    // A well-formed project that is expected to be passed over: it is missing from the result and
    // gets no playlist folder, but it still goes into the backup.
    WriteProject("Demo Playlist", "Demo Playlist.pvplst", kTwoPlaylists, {{"Set A/Pad", pad}});
    // The top folder "Loose" has no legacy extension, so the playlist file inside is not found
    // although it is there. One such project must not make the run fail.
    WriteArchive("NoTop", {{"Loose/Playlist/plugin.concert.xml", kTwoPlaylists}});
    DatabaseLogRecorder log({"init"});
    LegacyProjects result;
    ASSERT_TRUE(Importer().ImportLegacyPXN(result));

    ASSERT_EQ(result.size(), 2U);
    // Checked with count first, because operator[] below would quietly add an empty project for a
    // missing key.
    ASSERT_TRUE(result.count("Live"));
    ASSERT_TRUE(result.count("A.b"));
    const std::vector<LegacyPlaylist>& live = result["Live"];
    ASSERT_EQ(live.size(), 2U);
    EXPECT_EQ(live[0].name, "Set A");
    EXPECT_EQ(live[0].notes, "n");
    ASSERT_EQ(live[0].presets.size(), 2U);
    EXPECT_EQ(live[0].presets[0].name, "Lead");
    EXPECT_EQ(live[0].presets[1].name, "Warm");
    const auto& first = live[0].presets[0];
    // Four groups of four characters and three dashes: 4 * 4 + 3 = 19.
    EXPECT_EQ(first.id.size(), 19U);
    // The copy lies under project, playlist and its own id. The bank folder of "Bank A/Lead" is
    // dropped and the file name stays.
    EXPECT_EQ(first.path, mData + "/Orvex V3/Playlists/Live/Set A/" + first.id + "/Lead");
    Ondrel::PresetDataId copied;
    // Reads the copy back, which shows that a readable preset was moved and not just that a path
    // was filled in.
    ASSERT_TRUE(PresetData::ReadPresetId(first.path, copied, Ondrel::kReadPlain));
    EXPECT_EQ(copied.name, "Lead");
    // The same preset in two playlists: two copies.
    EXPECT_NE(live[1].presets[0].path, first.path);
    EXPECT_TRUE(fs::exists(live[1].presets[0].path));

    EXPECT_EQ(log.CountContaining("[ImportLegacyPXN] Can't find plugin.concert.xml For project: " + mProjects +
                                  "/NoTop.pvplst"),
              1U);
    // The rename is logged even when, as here, both names are the same.
    EXPECT_EQ(log.CountContaining("Renaming " + mProjects + "/A.b/A.b.pvplst To \"" + mProjects + "/A.b/A.b.pvplst\""), 1U);
    // The whole folder goes, skipped and failed archives included. That is why the backup has to
    // hold them, as the checks below demand.
    EXPECT_FALSE(fs::exists(mProjects));
    EXPECT_FALSE(fs::exists(PlaylistsFolder() + "/Demo Playlist"));
    const std::vector<std::string> backup = ZipNames(mResources + "/ProjectsBackup.zip");
    // Guards the loop below, which would pass without checking anything on an empty list.
    ASSERT_FALSE(backup.empty());
    for (const std::string& name : backup)
        EXPECT_EQ(name.rfind("projects/", 0), 0U) << name;
    EXPECT_NE(std::find(backup.begin(), backup.end(), "projects/Demo Playlist.pvplst"), backup.end());
    EXPECT_NE(std::find(backup.begin(), backup.end(), "projects/project_info.xml"), backup.end());

    // Done once: the next run finds nothing.
    LegacyProjects again;
    // The marker went with the folder, so this is the "nothing to import" case again: true and an
    // empty result.
    EXPECT_TRUE(Importer().ImportLegacyPXN(again));
    EXPECT_TRUE(again.empty());
}

TEST_F(LegacyPlaylistImportTest, PlaylistFilesAreReadOrRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        const char* xml;
        // Null marks a file that must be accepted. Otherwise this is the text to find in the log,
        // with FILE standing for the path.
        const char* logged;
        std::vector<std::string> names; // "playlist:preset name"
    };
    const Case cases[] = {
        {"playlist without name", R"(<rootnode><playlist><preset path="a"/></playlist></rootnode>)",
         "[ImportLegacyPXN::ParseFromFile][XML] Error on parse playlist file FILE : Attribute (name) required not defined", {}},
        {"preset without path", R"(<rootnode><playlist name="P"><preset name="x"/></playlist></rootnode>)",
         "Attribute (path) required not defined", {}},
        {"no playlist", R"(<rootnode><other/></rootnode>)",
         "[ImportLegacyPXN::ParseFromFile] Failed to parse playlist file, outInfo is emptyFILE", {}},
        {"no rootnode", R"(<other/>)", " [ImportLegacyPXN::ParseFromFile] Error on opening playlist XML file : FILE", {}},
        {"not XML", "<rootnode><playlist", "[ImportLegacyPXN::ParseFromFile][XML] Error on parse playlist file FILE : ", {}},
        {"names from paths", R"(<rootnode><playlist name="P"><preset path="Bank A/Lead"/><preset path="Lead"/></playlist></rootnode>)",
         nullptr, {"P:Lead", "P:Lead"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = mFolder.WriteFile("playlist.xml", c.xml);
        // Created inside the loop, so the count of one below concerns the lines of this case
        // alone.
        DatabaseLogRecorder log({"init"});
        std::vector<LegacyPlaylist> playlists;
        EXPECT_EQ(PlaylistLegacyImporter::ParseFromFile(file, playlists), c.logged == nullptr);
        if (c.logged != nullptr) {
            std::string expected = c.logged;
            // The path is known only at run time and is put in here. The case of the missing
            // preset path has no FILE in its text and is searched as it stands.
            const size_t at = expected.find("FILE");
            if (at != std::string::npos)
                expected.replace(at, 4, file);
            EXPECT_EQ(log.CountContaining(expected), 1U);
            // A refused file has no names to compare.
            continue;
        }
        std::vector<std::string> names;
        for (const LegacyPlaylist& playlist : playlists)
            for (const auto& preset : playlist.presets)
                names.push_back(playlist.name + ":" + preset.name);
        // Order and duplicates count: the last case yields "P:Lead" twice, since two paths ending
        // in the same file name remain two entries.
        EXPECT_EQ(names, c.names);
    }
}

// Covers the name clash first on its own, then within a full import, where the existing "Live"
// folder forces the project to become "Live (1)".
TEST_F(LegacyPlaylistImportTest, ClashingNamesAreNumberedOnAndUnreadablePresetsAreLeftBehind)
{
    fs::create_directories(PlaylistsFolder() + "/Live");
    fs::create_directories(PlaylistsFolder() + "/Other");
    fs::create_directories(PlaylistsFolder() + "/Other (1)");
    std::string name = "Live";
    Importer().MakeProjectNameUnique(name);
    EXPECT_EQ(name, "Live (1)");
    // "Other" and "Other (1)" are both taken, so the number goes up until a free name is found:
    // "Other (2)".
    name = "Other";
    Importer().MakeProjectNameUnique(name);
    EXPECT_EQ(name, "Other (2)");

    const std::string lead = PresetBytes("Lead");
    WriteMarker();
    WriteProject("Live", "Live.pvplst",
                 R"(<rootnode><playlist name="S"><preset path="Lead"/><preset path="Broken"/></playlist></rootnode>)",
                 {{"S/Lead", lead}, {"S/Broken", "not a preset"}});
    // Its single preset is unreadable. With nothing left to move the project is dropped
    // altogether, without a folder and without a place in the result.
    WriteProject("Empty", "Empty.pvplst", R"(<rootnode><playlist name="S"><preset path="Broken"/></playlist></rootnode>)",
                 {{"S/Broken", "not a preset"}});
    DatabaseLogRecorder log({"init"});
    LegacyProjects result;
    ASSERT_TRUE(Importer().ImportLegacyPXN(result));
    ASSERT_EQ(result.size(), 1U);
    const auto& playlist = result.at("Live (1)").at(0);
    // The unreadable preset stays in the list beside the good one. Its path is still the "Broken"
    // of the playlist file, because a path is rewritten only when the preset has been copied.
    ASSERT_EQ(playlist.presets.size(), 2U);
    EXPECT_TRUE(fs::exists(playlist.presets[0].path));
    EXPECT_EQ(playlist.presets[1].path, "Broken");
    EXPECT_EQ(log.CountContaining("[ImportLegacyPXN::UpdatePathPresetToMove] Preset " + mProjects +
                                  "/Live/Live.pvplst/Playlist/S/Broken could not be read"),
              1U);
    EXPECT_EQ(log.CountContaining("[ImportLegacyPXN::UpdatePathPresetToMove] No preset to move from playlists "), 1U);
    EXPECT_FALSE(fs::exists(PlaylistsFolder() + "/Empty"));
}

// Names from the playlist file and entry names from the archive both become paths, and these cases
// try to climb out through each of them. What is refused drops out alone: the harmless entry
// beside it is still imported.
TEST_F(LegacyPlaylistImportTest, HostileNamesAndEntriesNeverLeaveTheirFolders)
{
    const std::string lead = PresetBytes("Lead");
    WriteMarker();
    // Of the three entries in "S", one has a climbing name and one a climbing path, hence two
    // refusals and one preset left. The playlist called ".." is refused by its name, although the
    // "../Lead" entry provides a file for it.
    WriteProject("Evil", "Evil.pvplst",
                 R"(<rootnode><playlist name="S"><preset path="Lead" name="../../../escaped"/>)"
                 R"(<preset path="../../../../../outside/Lead"/><preset path="Lead"/></playlist>)"
                 R"(<playlist name=".."><preset path="Lead"/></playlist></rootnode>)",
                 {{"S/Lead", lead}, {"../Lead", lead}});
    // The empty rootnode holds no playlist, so this project cannot add to the result and the test
    // is about the climbing entry. From projects/Slip, "../../slipped" would land in the resources
    // folder.
    WriteArchive("Slip", {{"Slip.pvplst/Playlist/plugin.concert.xml", "<rootnode/>"}, {"../../slipped", "x"}});
    mFolder.WriteFile("outside/Lead", lead);
    DatabaseLogRecorder log({"init"});
    LegacyProjects result;
    ASSERT_TRUE(Importer().ImportLegacyPXN(result));
    ASSERT_EQ(result.size(), 1U);
    const auto& playlists = result.at("Evil");
    ASSERT_EQ(playlists.size(), 1U);
    ASSERT_EQ(playlists[0].presets.size(), 1U);
    EXPECT_EQ(playlists[0].presets[0].name, "Lead");
    EXPECT_EQ(log.CountContaining("Refused preset entry"), 2U);
    EXPECT_EQ(log.CountContaining("Refused playlist name: .."), 1U);
    EXPECT_FALSE(fs::exists(mData + "/escaped"));
    EXPECT_FALSE(fs::exists(mData + "/Orvex V3/escaped"));
    // The zip library refuses an entry that climbs out of the extraction folder.
    EXPECT_FALSE(fs::exists(mResources + "/slipped"));
    EXPECT_FALSE(fs::exists(mFolder.Path() + "/slipped"));
    EXPECT_EQ(log.CountContaining("Entry not extracted: ../../slipped"), 1U);
}

// Declared sizes are not trusted: the bytes inflated are counted, and an
// entry or archive beyond its bound is refused with nothing left on disk.
TEST_F(LegacyPlaylistImportTest, ADeflateBombIsStoppedAndRemoved)
{
    const std::string entry = "Bomb.pvplst/Playlist/plugin.concert.xml";
    // 16 << 20 is 16777216 spaces, which deflate to very little, behind headers that declare 1000
    // bytes. Extraction has to stop while inflating, since the declared size looks harmless.
    mFolder.WriteFile("resources/projects/Bomb.pvplst", DeflatedArchive(entry, std::string(16 << 20, ' '), 1000));
    DatabaseLogRecorder log({"init"});
    EXPECT_FALSE(Importer().UnzipAndRenameProject(mProjects, "Bomb"));
    EXPECT_EQ(log.CountContaining("Failed to unzip " + mProjects + "/Bomb.pvplst ERROR CODE : entry " + entry +
                                  " inflates beyond its declared size"),
              1U);
    // The folder made for the extraction is removed again, so no partial project is left to be
    // picked up.
    EXPECT_FALSE(fs::exists(mProjects + "/Bomb"));

    // An honest archive beyond the extraction bound.
    const std::string honest = mFolder.WriteFile("honest.zip", DeflatedArchive("a", std::string(1 << 20, 'a'), 1 << 20));
    const std::string target = mFolder.Path() + "/out";
    fs::create_directories(target);
    try {
        // The limit is 256 * 1024 = 262144 bytes for an entry that truthfully declares 1 << 20 =
        // 1048576.
        Ondrel::JuceOndrelLib::LegacyArchiveExtractor(256 * 1024, 10).Extract(honest, target);
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& error) {
        // Refused from its declared size, before anything is written.
        EXPECT_EQ(std::string(error.what()), "the entry a holds 1048576 bytes, more than the 262144 bytes an entry may hold");
        EXPECT_TRUE(fs::is_empty(target));
    }
    // The same archive passes once the limit is 1048577, one byte above its size, which shows that
    // the refusal came from the limit and not from the archive.
    Ondrel::JuceOndrelLib::LegacyArchiveExtractor((1 << 20) + 1, 10).Extract(honest, target);
    EXPECT_EQ(TemporaryFolder::ReadFile(target + "/a"), std::string(1 << 20, 'a'));
}

// A zip64 end record whose declared size the zip library would reserve before reading: refused from
// the file's own size before the library sees it, under every sanitizer too.
TEST_F(LegacyPlaylistImportTest, AnArchiveDeclaringAHugeRecordIsRefused)
{
    // The signature of a zip64 end record. The eight 0x06 bytes that follow are its size field:
    // 0x0606060606060606 is the 434041037028460038 of the expected message.
    std::string record = "PK\x06\x06";
    record += std::string(7, '\x06') + '\x06';
    // All that really follows the size field. The count constructor is needed because a literal
    // would end at its first zero byte.
    record += std::string(52, '\0');
    const std::string archive = mFolder.WriteFile("huge.zip", record);
    const std::string target = mFolder.Path() + "/huge";
    fs::create_directories(target);
    try {
        Ondrel::JuceOndrelLib::LegacyArchiveExtractor(1 << 20, 10).Extract(archive, target);
        ADD_FAILURE() << "not refused";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("incorrect file format, a zip64 end record declares 434041037028460038 "
                                                 "bytes where the file holds 52 after it"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(LegacyPlaylistImportTest, TheCorruptArchiveOfOneProjectLeavesTheOthers)
{
    const std::string lead = PresetBytes("Lead");
    WriteMarker();
    // Starts with a valid local header signature but has no directory, so it fails on opening and
    // not because of its name.
    mFolder.WriteFile("resources/projects/Broken.pvplst", "PK\x03\x04 this is not a zip archive");
    WriteProject("Good", "Good.pvplst", R"(<rootnode><playlist name="S"><preset path="Lead"/></playlist></rootnode>)",
                 {{"S/Lead", lead}});
    DatabaseLogRecorder log({"init"});
    LegacyProjects result;
    ASSERT_TRUE(Importer().ImportLegacyPXN(result));
    EXPECT_EQ(result.size(), 1U);
    EXPECT_TRUE(result.count("Good"));
    // The text ends before the reason, which is left open here.
    EXPECT_EQ(log.CountContaining(" [ImportLegacyPXN::UnzipAndRenameProject] Failed to unzip " + mProjects +
                                  "/Broken.pvplst ERROR CODE : "),
              1U);
}

// Runs the population three times over one database: the first imports, the second must change
// nothing, and the third must notice that the folder is gone.
TEST_F(LegacyPlaylistImportTest, ThePopulationMakesOnePlaylistPerProjectWithOneSongPerLegacyPlaylist)
{
    const std::string lead = PresetBytes("Lead");
    const std::string pad = PresetBytes("Pad");
    WriteMarker();
    WriteProject("Live", "Live.pvplst", kTwoPlaylists,
                 {{"Set A/Bank A/Lead", lead}, {"Set A/Pad", pad}, {"Set B/Bank A/Lead", lead}});
    PresetBrowserController browser(mData + "/db.db3", nullptr, {"Orvex V3"});
    browser.SetPlaylistController(std::make_unique<PlaylistController>(nullptr, &browser, true));
    // A playlist whose folder is gone, and a file of the user's among the playlists (not the plug-in's: it stays).
    browser.GetModel().AddPlaylist("Gone", "5", 0);
    mFolder.WriteFile("data/Orvex V3/Playlists/stray.json", "{}");
    std::atomic<bool> stop{false};
    PresetPopulation::Settings settings;
    settings.dataRoot = browser.GetModel().GetDataRoot();
    settings.ownInstrumentName = "Orvex V3";
    // The same id as in the presets from PresetBytes and in the "Gone" row above, so all of them
    // belong to the instrument being scanned.
    settings.instrumentId = 5;
    settings.legacyResourcesFolder = mResources;
    PresetPopulation population(browser.GetModel(), settings, stop);
    population.SetController(&browser);
    population.Run();

    const auto text = [&browser](const std::string& sql, const SqlValues& values = {}) {
        std::string value;
        browser.GetModel().GetDatabase().execute(sql, values, Database::RowToText, &value);
        return value;
    };
    // "Gone" is no longer among the names: the run removed the row that had no folder.
    EXPECT_EQ(text("SELECT group_concat(name, '|') FROM (SELECT name FROM Playlists_V2 ORDER BY name)"), "Live");
    const std::string key = text("SELECT key_id FROM Playlists_V2 WHERE name = 'Live'");
    EXPECT_EQ(text("SELECT group_concat(name, '|') FROM (SELECT name FROM Playlist_Songs WHERE playlist_key = ? ORDER BY idx)",
                   {key}),
              "Set A|Set B");
    // Two entries from Set A and one from Set B. The copies also get rows in Preset_Id, marked as
    // hidden, which gives the same 3 below.
    EXPECT_EQ(text("SELECT COUNT(*) FROM Playlist_Presets WHERE playlist_key = ?", {key}), "3");
    EXPECT_EQ(text("SELECT COUNT(*) FROM Preset_Id WHERE hide_in_browser = 1"), "3");
    EXPECT_EQ(TemporaryFolder::ReadFile(mData + "/Orvex V3/Playlists/stray.json"), "{}");
    const std::string json = TemporaryFolder::ReadFile(mData + "/Orvex V3/Playlists/Live/Live.json");
    // The name given in the legacy file survives in the playlist's JSON, although the preset file
    // itself is called Pad.
    EXPECT_NE(json.find(R"("name":"Warm")"), std::string::npos) << json;
    EXPECT_FALSE(fs::exists(mProjects));

    // A second run keeps what it found.
    PresetPopulation again(browser.GetModel(), settings, stop);
    again.SetController(&browser);
    again.Run();
    // Uses the key read before the second run, so the playlist has to keep its key as well as its
    // three presets. Comparing the JSON byte for byte then shows that the file's content did not
    // change.
    EXPECT_EQ(text("SELECT COUNT(*) FROM Playlist_Presets WHERE playlist_key = ?", {key}), "3");
    EXPECT_EQ(TemporaryFolder::ReadFile(mData + "/Orvex V3/Playlists/Live/Live.json"), json);

    // A playlist folder that disappeared loses its rows.
    fs::remove_all(mData + "/Orvex V3/Playlists/Live");
    PresetPopulation third(browser.GetModel(), settings, stop);
    third.SetController(&browser);
    third.Run();
    EXPECT_EQ(text("SELECT COUNT(*) FROM Playlists_V2"), "0");
    EXPECT_EQ(text("SELECT COUNT(*) FROM Playlist_Songs"), "0");
}

} // namespace
