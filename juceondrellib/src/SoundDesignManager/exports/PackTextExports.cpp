/*
 * Writes line-based text files about the selected presets or the last validation. The public tasks
 * set a status, take the selection and pass it to a writer; the spelling export needs no selection
 * and reads the controller's warning results under the validation mutex. Each writer opens a
 * replaced-file stream, adds its lines while moving the progress on, and has to commit before it
 * may report success. The selection CSV opens each preset's file, while the comments and artists
 * come from the listed identities alone.
 */
#include "PackTextExports.h"

#include <exception>
#include <stdexcept>
#include <mutex>

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "files/ReplacedFileStream.h"
#include "ExportFiles.h"
#include "PresetBatchEdit.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr int kSpellIssueKind = 44;

std::string InstrumentName(int32_t id)
{
    // A negative id has no name and must not reach the unsigned cast.
    return id < 0 ? std::string() : InstrumentCatalogue::GetName(static_cast<uint32_t>(id));
}

std::string FullName(int32_t id)
{
    return id < 0 ? std::string() : InstrumentCatalogue::GetFullName(static_cast<uint32_t>(id), true);
}

} // namespace

PackTextExports::PackTextExports(SoundDesignerModeController& controller, PathFinder finder)
    : mController(controller), mFinder(std::move(finder))
{
    // Without a finder from the caller, the browser's look-up is used. The lambda keeps this, so
    // the object must outlive its use and must not be moved.
    if (!mFinder)
        mFinder = [this](const PresetDataId& identity) {
            return PresetBatchEdit::ListedPresetPath(mController, identity);
        };
}

std::string PackTextExports::ScopeFileName(const std::string& suffix) const
{
    const TaskInputs inputs = mController.Inputs();
    // The pack name is made fit for a file name on the way: folder "/out", pack "A/B" and suffix
    // ".csv" give "/out/A_B.csv".
    return ExportFiles::PathInFolder(inputs.exportFolder, inputs.pack, suffix);
}

std::string PackTextExports::CommentLine(const PresetDataId& preset)
{
    // The comment "warm; soft" is written as "warm. soft", so it cannot add a field to the line.
    return PresetFolders::BuildPresetFilePath(preset, FullName(preset.instrumentId), preset.isFactory) +
           ExportFiles::kSeparator + ExportFiles::CommentField(preset.comment);
}

void PackTextExports::ExportPresetsToCsv()
{
    mController.SetStatus("Exporting " + mController.Inputs().pack + " to CSV", Success);
    // The selection is taken once here, so the number of presets and the progress share stay fixed
    // while the file is written.
    const std::vector<PresetDataId> presets = mController.GetSelectedPresets();
    WriteSelectionCsv(presets);
}

void PackTextExports::WriteSelectionCsv(const std::vector<PresetDataId>& presets)
{
    ReplacedFileStream out(ScopeFileName(".csv"));
    if (!out.Writable()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    out << "Preset;Designer;Bank;Instrument;Type;Subtype;Artist;Comment\n" << std::flush;
    const auto field = [](const std::string& text) { return ExportFiles::QuoteField(text, ';'); };
    for (const PresetDataId& preset : presets) {
        PresetData record;
        // The read decides whether the preset gets a row; the columns themselves come from the
        // listed identity. An unreadable preset is left out and the export goes on.
        if (!PresetData::ReadPresetFile(mFinder(preset), record, kUpgrade))
            continue;
        // A cancel leaves before the commit, so the rows written so far are not committed.
        if (mController.IsCancelRequested()) {
            mController.SetProgress(1.0);
            mController.SetStatus("Export cancelled", Warning);
            return;
        }
        // The comment loses its separators first and is quoted after that. The text a;"b" becomes
        // a."b", and its quotes then make the field "a.""b""".
        out << field(preset.name) << ';' << field(preset.soundDesigner) << ';' << field(preset.bank) << ';'
            << field(InstrumentName(preset.instrumentId)) << ';' << field(preset.type) << ';' << field(preset.subtype)
            << ';' << field(preset.artist) << ';' << field(ExportFiles::CommentField(preset.comment)) << '\n'
            << std::flush;
        // The division stands inside the loop, so an empty selection never reaches it. With 5
        // presets each row adds 0.2.
        mController.SetProgress(mController.GetProgress() + 1.0 / static_cast<double>(presets.size()));
    }
    // A write that failed on the way may show up only now, so success is reported after the
    // commit.
    if (!out.Commit()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    mController.SetStatus("Successfully exported to CSV", Success);
}

void PackTextExports::ExportComments()
{
    mController.SetStatus("Exporting comments to text", Success);
    const std::vector<PresetDataId> presets = mController.GetSelectedPresets();
    WriteComments(presets);
}

void PackTextExports::WriteComments(const std::vector<PresetDataId>& presets)
{
    ReplacedFileStream out(ScopeFileName("_COMMENTS.csv"));
    if (!out.Writable()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    // No preset file is opened here, so a preset whose file is gone still gets its line.
    for (const PresetDataId& preset : presets) {
        out << CommentLine(preset) << '\n' << std::flush;
        mController.SetProgress(mController.GetProgress() + 1.0 / static_cast<double>(presets.size()));
    }
    mController.SetProgress(1.0);
    if (!out.Commit()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    mController.SetStatus("Successfully exported comments to text", Success);
}

void PackTextExports::ExportArtists()
{
    mController.SetStatus("Exporting artists to csv", Success);
    mController.SetProgress(0.0);
    const std::vector<PresetDataId> presets = mController.GetSelectedPresets();
    WriteArtists(presets);
}

void PackTextExports::WriteArtists(const std::vector<PresetDataId>& presets)
{
    try {
        ReplacedFileStream out(ScopeFileName("_ARTISTS.csv"));
        if (out.Writable()) {
            // From here a failed write throws std::ios_base::failure, which the catch below
            // handles, so the loop needs no test of its own. It is set after the check that the
            // stream can be written.
            out.exceptions(std::ios::badbit | std::ios::failbit);
            for (const PresetDataId& preset : presets) {
                out << preset.name << ExportFiles::kSeparator << preset.artist << '\n';
                mController.SetProgress(mController.GetProgress() + 1.0 / static_cast<double>(presets.size()));
            }
            // Thrown so that a failed commit takes the same way out as a failed write: a log entry
            // and an error status.
            if (!out.Commit())
                throw std::runtime_error("the artists file was not written");
        }
        mController.SetProgress(1.0);
    } catch (const std::exception&) {
        CSingleton<CLog>::GetInstance()->LogArgs("preset", CLog::kError, "Could not generate artist file for pack");
        mController.SetStatus(ExportFiles::kOpenError, Error);
        mController.SetProgress(1.0);
    }
}

void PackTextExports::ExportSpellIssues()
{
    mController.SetStatus("Exporting spell issues to text", Success);
    // The name is fixed and holds no pack name, so exports into the same folder use the same file.
    ReplacedFileStream out(mController.Inputs().exportFolder + "/preset_spell_issues.txt");
    if (!out.Writable()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    {
        // No validation yet, or none that found a misspelling: an empty file.
        const std::lock_guard<std::mutex> lock(mController.ValidationMutex());
        const auto& entries = mController.WarningResults().Entries();
        // The look-up uses find, which adds no empty entry to the results when the kind is absent.
        if (const auto found = entries.find(kSpellIssueKind); found != entries.end())
            for (const PresetValidationReport::Entry& entry : found->second)
                out << entry.message << '\n' << std::flush;
    }
    mController.SetProgress(1.0);
    // The mutex is already released here, so the commit does not hold up a validation.
    if (!out.Commit()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    mController.SetStatus("Successfully exported spell issues to text", Success);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
