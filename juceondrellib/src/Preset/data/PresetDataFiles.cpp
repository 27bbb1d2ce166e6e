// Preset files: writing with a read-back check, reading with the corrections
// that make a record agree with where its file lies, the favourite side files
// of factory presets and the packing of carried files.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "files/BoundedFile.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/PresetTaxonomy.h"
#include "Preset/archive/AtomicFileWriter.h"
#include "Preset/archive/FileToExport.h"
#include "Preset/archive/PresetArchive.h"
#include "PresetData.h"
#include "PresetFileBytes.h"
#include "PresetFolders.h"
#include "PresetRecordHelpers.h"

namespace Ondrel {
namespace {

namespace fs = std::filesystem;

// Paths in messages are printed in double quotes.
std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// Why the calling thread's last preset file write failed.
thread_local std::string tLastWriteFailure;
// Why the calling thread's last preset file read failed.
thread_local std::string tLastReadFailure;
// Whether the calling thread's last write that was to replace nothing found a file there.
thread_local bool tLastWriteTaken = false;
// The file the calling thread's last successful write put in place.
thread_local WrittenFile tLastWritten;

// kReplace commits over a file already at the path; kNewOnly makes the commit fail there, and the
// caller learns of it from LastWriteFoundTaken.
enum class Placing { kReplace, kNewOnly };

// Writes the record's archive through the atomic writer. With `verify` the
// temporary file is read back and compared before it replaces the target.
bool SaveArchive(const std::string& path, PresetData& record, bool verify, Placing placing = Placing::kReplace)
{
    // Cleared here as well as in WritePresetFileAs, because CheckPresetDataAgainstFileSystem calls
    // this function directly. A failed save thus leaves no result of an earlier one behind.
    tLastWriteTaken = false;
    tLastWritten = WrittenFile();
    AtomicFileWriter writer(path);
    try {
        if (writer.Open()) {
            OLOG("preset", CLog::kNotice, "save preset to file : ", Quoted(path));
        } else {
            OLOG("preset", CLog::kError,
                 "could not reopen preset for save for error checking permissions: ", Quoted(path));
            // Caught just below, so a file that cannot be opened and one that cannot be written
            // leave the same way: logged, the reason kept, false returned.
            throw std::runtime_error(writer.Failure());
        }
        // Writing may change `record`: non-finite values become 0 in it. The check below therefore
        // compares the file with the values really stored; a NaN left in the record would compare
        // unequal to everything.
        writer.Write(PresetArchive::Write(record));
    } catch (const std::exception& error) {
        OLOG("preset", CLog::kError, "Failed to write data to ", Quoted(path), " with error : ", error.what());
        tLastWriteFailure = error.what();
        return false;
    }
    if (verify) {
        try {
            std::string text;
            try {
                text = writer.ReadBack();
            } catch (const std::exception&) {
                // Adds the more exact log line; the outer handler then records the reason and
                // returns false.
                OLOG("preset", CLog::kError, "could not reopen preset after save for error checking: ", Quoted(path));
                throw;
            }
            // The stored precision has to be allowed for. A float of about 1000.00006 is written
            // with 8 digits as 1000.0001 and reads back about 0.00006 away: too far for the
            // 0.00001 of IsSameAs, but within one unit of the 8th digit, 0.0001.
            if (!PresetArchive::Read(text).IsSameAsStored(record)) {
                OLOG("preset", CLog::kError, "error while writing preset ", record.id.ToLogString());
                tLastWriteFailure = "the written file does not read back as the preset";
                return false;
            }
        } catch (const std::exception& error) {
            OLOG("preset", CLog::kError, "Failed to check for errors in file ", Quoted(path),
                 " with error : ", error.what());
            tLastWriteFailure = error.what();
            return false;
        }
    }
    try {
        if (placing == Placing::kNewOnly)
            writer.CommitNew();
        else
            writer.Commit();
    } catch (const std::exception& error) {
        OLOG("preset", CLog::kError, "Failed to write data to ", Quoted(path), " with error : ", error.what());
        tLastWriteFailure = error.what();
        // Tells a refusal because of an existing file from other commit errors, such as a full
        // disk; a caller may want another name in the first case.
        tLastWriteTaken = writer.TargetTaken();
        return false;
    }
    // By now the file is in place, so a failed sync is a warning and the save still counts as
    // successful.
    if (!writer.SyncFailure().empty())
        OLOG("preset", CLog::kWarning, "The file ", Quoted(path), " is in place, but ", writer.SyncFailure());
    // Set after the commit and on no other path, so a caller that takes a write back cannot be
    // handed a file this write did not put in place.
    tLastWritten = writer.Written();
    return true;
}

// Runs a reader; any error it throws is logged as an invalid preset and
// answers false.
template <typename Read>
bool GuardedRead(const std::string& path, Read&& read)
{
    // Must come before the reader runs: a reader may set its own reason and return false, as
    // ReadPresetFile does for a missing file, and that text has to survive.
    tLastReadFailure.clear();
    const std::string notPreset = path + " is not a preset file this version can read";
    try {
        return read();
    } catch (const std::exception& error) {
        OLOG("preset", CLog::kError, "Invalid preset : could not read data ", Quoted(path),
             " with error : ", error.what());
        const std::string text = error.what();
        // rfind from position 0 matches at the very start or not at all. An error that begins with
        // kPresetFileNotRead already names the cause, so the marker is cut off and the rest is
        // shown; other errors, such as a malformed archive, get the general text.
        tLastReadFailure = text.rfind(kPresetFileNotRead, 0) == 0 ? text.substr(kPresetFileNotRead.size()) : notPreset;
    } catch (...) {
        OLOG("preset", CLog::kError, "Invalid preset : could not read data ", Quoted(path));
        tLastReadFailure = notPreset;
    }
    return false;
}

// A host record read without part versions takes its part fields from its slots.
void FillPartFieldsFromSlots(PresetData& record)
{
    const PresetDataId& id = record.id;
    // A part counts as versioned with both an instrument and a version text. With instrumentPart1
    // = 7 and an empty instVersionPart1, part 1 does not count; unless part 2 has both, the fields
    // are taken from the slots. One versioned part is enough to leave both as stored.
    const bool partVersioned = (id.instrumentPart1 != 0 && !id.instVersionPart1.empty()) ||
                               (id.instrumentPart2 != 0 && !id.instVersionPart2.empty());
    if (!partVersioned)
        SetSlotInstrumentFields(record);
}

void UpdateVariationOnRead(PresetData& record)
{
    PresetDataId& id = record.id;
    // Done before the early return, so a record whose parameters yield no variation still ends
    // with 0 instead of -1.
    if (id.variation == -1)
        id.variation = 0;
    if (!record.UpdateVariationFromParameter(0))
        return;
    // For instrument 7 the mode follows the variation: variation 2 gives mode 1, variation 0 gives
    // mode 0. The stored mode stays when the parameters gave no variation.
    if (id.instrumentId == 7)
        id.mode = id.variation != 0 ? 1 : 0;
}

} // namespace

namespace {

// Declared ahead because the two public writers stand before its definition.
bool WritePresetFileAs(const std::string& path, PresetData& record, Placing placing);

} // namespace

bool PresetData::WritePresetFile(const std::string& path, PresetData& record)
{
    return WritePresetFileAs(path, record, Placing::kReplace);
}

bool PresetData::WriteNewPresetFile(const std::string& path, PresetData& record)
{
    return WritePresetFileAs(path, record, Placing::kNewOnly);
}

bool PresetData::LastWriteFoundTaken()
{
    return tLastWriteTaken;
}

// Refers to thread-local state that the next write on this thread replaces. Reading with
// kCheckFileSystem can also write, when it corrects a stored name or bank, so copy the value
// before doing other preset work.
const WrittenFile& PresetData::LastWritten()
{
    return tLastWritten;
}

namespace {

// Shared by both public writers. The results of the last write are reset before the first early
// return, so an empty path or a folder that cannot be made does not report an older outcome.
bool WritePresetFileAs(const std::string& path, PresetData& record, Placing placing)
{
    tLastWriteFailure.clear();
    tLastWriteTaken = false;
    tLastWritten = WrittenFile();
    if (path.empty()) {
        OLOG("preset", CLog::kError, "Couldn't write preset file, empty path");
        tLastWriteFailure = "the path is empty";
        return false;
    }
    std::error_code error;
    // Logged and nothing more: for kNewOnly the decision falls at the commit, since a file could
    // still appear after this test.
    if (fs::exists(path, error))
        OLOG("preset", CLog::kInfo, "Writing preset to a file that already exists.", Quoted(path));
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name has no parent folder to make. create_directories also returns false,
    // without an error, when the folder has come into being since the test, so false counts as a
    // failure only together with an error code.
    if (!folder.empty() && !fs::exists(folder, error) && !fs::create_directories(folder, error) && error) {
        OLOG("preset", CLog::kError, "Couldn't make the folder of ", Quoted(path), ": ", error.message());
        tLastWriteFailure = "cannot make the folder " + folder.string() + ": " + error.message();
        return false;
    }
    return SaveArchive(path, record, true, placing);
}

} // namespace

const std::string& PresetData::LastWriteFailure()
{
    return tLastWriteFailure;
}

const std::string& PresetData::LastReadFailure()
{
    return tLastReadFailure;
}

// The archive is parsed completely before the assignment, so a throw leaves `record` as it was.
PresetData& PresetData::ReadFromStream(PresetData& record, std::istream& stream)
{
    record = PresetArchive::Read(stream);
    return record;
}

// The order matters: the identity is corrected first, then the factory mark is applied, then
// variation and part fields are filled in, and the upgrade works on the completed record. Once the
// archive is parsed, `record` is overwritten, so a later error answers false with the old contents
// already gone.
bool PresetData::ReadPresetFile(const std::string& path, PresetData& record, unsigned flags)
{
    return GuardedRead(path, [&] {
        // Bytes come from the resolved path, but name, bank and side file are worked out from the
        // path the caller asked for.
        const std::string actual = PresetFolders::ResolveReadPath(path);
        if (BoundedFile::Check(actual, kMaxPresetFileBytes) == BoundedFile::Status::kMissing) {
            OLOG("preset", CLog::kError, "Could not read preset. File not found: ", Quoted(path));
            tLastReadFailure = path + " does not exist";
            return false;
        }
        record = PresetArchive::Read(ReadPresetFileBytes(actual));
        if ((flags & kCheckFileSystem) != 0)
            CheckPresetDataAgainstFileSystem(path, record.id);
        if (record.id.isFactory)
            ReadFactoryModified(path, record.id);
        UpdateVariationOnRead(record);
        FillPartFieldsFromSlots(record);
        // Not the Try variant: a record that a rule cannot read throws here, and GuardedRead turns
        // that into a failed read.
        if ((flags & kUpgrade) != 0)
            PostLoadUpgrade(record);
        OLOG("preset", CLog::kInfo, "+ preset ", record.id.name, " in bank ", record.id.bank, " from file ",
             Quoted(path));
        return true;
    });
}

// Decodes the identity without the parameters, so the variation is not derived from them: a stored
// -1 stays -1, and the mode of instrument 7 stays as stored.
bool PresetData::ReadPresetId(const std::string& path, PresetDataId& identity, unsigned flags)
{
    return GuardedRead(path, [&] {
        identity = PresetArchive::ReadIdentity(ReadPresetFileBytes(PresetFolders::ResolveReadPath(path)));
        if ((flags & kCheckFileSystem) != 0)
            CheckPresetDataAgainstFileSystem(path, identity);
        if (identity.isFactory)
            ReadFactoryModified(path, identity);
        if ((flags & kUpgrade) != 0)
            identity.UpgradeClassification();
        return true;
    });
}

void PresetData::CheckPresetDataAgainstFileSystem(const std::string& path, PresetDataId& identity)
{
    const fs::path file(path);
    const std::string fileName = file.filename().string();
    const std::string bankFolder = file.parent_path().filename().string();
    const bool playlist = identity.playlistPreset != 0;
    // The usual case ends here, without reading or writing the file again. For ".../Bass/Warm" the
    // name must be "Warm" and the bank "Bass"; a playlist preset is held to the name alone.
    if (identity.name == fileName && (playlist || identity.bank == bankFolder))
        return;
    const std::string actual = PresetFolders::ResolveReadPath(path);
    // The whole record is needed to rewrite the file, as the caller may hold just an identity. It
    // is read directly from the archive, not through ReadPresetFile, so no upgrade or favourite
    // mark slips into the rewritten file.
    PresetData corrected = PresetArchive::Read(ReadPresetFileBytes(actual));
    corrected.id.name = fileName;
    if (!playlist)
        corrected.id.bank = bankFolder;
    // A file that cannot be rewritten (a read-only factory bank) still reads
    // with the corrected identity.
    if (!SaveArchive(actual, corrected, false))
        OLOG("preset", CLog::kError, "could not correct the name or bank stored in ", Quoted(actual));
    // Reached whether or not the rewrite succeeded. Name and bank alone are copied back, so the
    // caller's other fields stay untouched.
    identity.name = corrected.id.name;
    identity.bank = corrected.id.bank;
}

// Mirrors the preset's last four path levels under "FactoryEdit": root/Inst/Factory/BankA/Pad
// gives root/FactoryEdit/Inst/Factory/BankA/Pad.info. The vintage factory bank is mapped to the
// factory bank's name, so a preset has one mark under either folder name.
std::string PresetData::FactorySideFilePath(const std::string& presetPath)
{
    const fs::path file(PresetFolders::ToWritablePath(presetPath));
    const fs::path bank = file.parent_path();
    const fs::path kind = bank.parent_path();
    const fs::path instrument = kind.parent_path();
    const fs::path root = instrument.parent_path();
    const std::string bankName = bank.filename() == PresetTaxonomy::VintageFactoryBank ? PresetTaxonomy::FactoryBank
                                                                                     : bank.filename().string();
    return (root / "FactoryEdit" / instrument.filename() / kind.filename() / bankName /
            (file.filename().string() + ".info"))
        .string();
}

void PresetData::ReadFactoryModified(const std::string& presetPath, PresetDataId& identity)
{
    const std::string side = FactorySideFilePath(presetPath);
    // A mark is a few bytes: anything else there loses the mark, not the preset.
    constexpr std::uintmax_t kMaxMarkBytes = 64 * 1024;
    std::string bytes;
    const BoundedFile::Status status = BoundedFile::Read(side, kMaxMarkBytes, bytes);
    // No side file means no user choice yet: the favourite flag from the archive stands.
    if (status == BoundedFile::Status::kMissing)
        return;
    if (status != BoundedFile::Status::kRead) {
        OLOG("preset", CLog::kError, "Favourite mark not read: ", BoundedFile::Refusal(side, status, kMaxMarkBytes));
        return;
    }
    identity.favorite = PresetArchive::ReadFactoryModified(bytes).favorite;
}

// Failures to make the folder, open, write or commit surface as exceptions, so callers need a
// handler and not just a test of the result.
bool PresetData::WriteFactoryModified(const std::string& presetPath, const PresetDataId& identity)
{
    const std::string side = FactorySideFilePath(presetPath);
    const fs::path folder = fs::path(side).parent_path();
    std::error_code error;
    if (!fs::exists(folder, error))
        fs::create_directories(folder);
    PresetDataFactoryModified mark;
    mark.favorite = identity.favorite;
    AtomicFileWriter writer(side);
    if (!writer.Open())
        throw std::runtime_error("could not write the favourite mark to " + Quoted(side));
    writer.Write(PresetArchive::Write(mark));
    writer.Commit();
    return true;
}

// One bad file does not stop the export: it is skipped and the rest are still packed.
void PresetData::AddFilesToStream(std::ostream& stream, const std::vector<FileToExport>& files)
{
    std::vector<FileToImport> read;
    for (const FileToExport& entry : files) {
        std::error_code error;
        // Just the log line; the read below meets the missing file again and skips it.
        if (!fs::exists(entry.sourcePath, error))
            OLOG("preset", CLog::kError, "Couldn't find file to export: ", entry.sourcePath);
        // Carried files are samples and wavetables of a preset.
        constexpr std::uintmax_t kMaxCarriedFileBytes = std::uintmax_t{256} << 20;
        try {
            // The entry carries its archive path, so the source location on this machine does not
            // enter the stream.
            FileToImport carried{entry.archivePath, {}};
            const BoundedFile::Status status = BoundedFile::Read(entry.sourcePath, kMaxCarriedFileBytes, carried.data);
            if (status == BoundedFile::Status::kMissing)
                continue;
            if (status != BoundedFile::Status::kRead)
                throw std::runtime_error(BoundedFile::Refusal(entry.sourcePath, status, kMaxCarriedFileBytes));
            read.push_back(std::move(carried));
        } catch (const std::exception&) {
            OLOG("preset", CLog::kError, "Failed to read file for export: ", entry.sourcePath);
        }
    }
    if (read.empty())
        return;
    // Built in full before the stream is touched, so an error while packing leaves no partial
    // archive in it.
    const std::string text = PresetArchive::Write(read);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace Ondrel
