// The preset toolbar's export of the current preset or of a bank into an
// archive, and the import of preset files, preset archives, playlist
// archives and Sysex files. The file dialogs run asynchronously; the wait
// message stays on screen until the outcome replaces or closes it.
#include "BrowserToolbarPreset.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "DeclarativeUI/signals/Signals.h"
#include "Preset/archive/PresetArchiveTransfer.h"
#include "Preset/archive/SysexConversion.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetFolders.h"
#include "Preset/data/PresetRecordHelpers.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Utils/FileDialogRunner.h"
#include "text/StringUtils.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/textboxes/TextBox.h"

#include <boost/filesystem/path.hpp>
#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <nlohmann/json.hpp>

#include <cctype>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr uint32_t kTransferInstrument = InstrumentCatalogue::kOwnInstrumentId;
// Revision number sent with every usage event of the transfers, so the preset, bank, file and
// Sysex events share one value.
constexpr int kUsageRevision = 1;
// Expanded by juce::Time::formatted: a quarter past two in the afternoon ends the name with 14h15.
// It has no colon, which Windows refuses in file names, and no seconds, so two exports within one
// minute propose the same name.
constexpr const char* kTimePattern = "%Y%m%d_%Hh%M";
// The dialog's overwrite warning covers just the name the user chose there. A name that gains an
// extension afterwards is checked by ExportAfterOverwriteCheck.
constexpr int kSaveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                           juce::FileBrowserComponent::warnAboutOverwriting;
const std::string kImportFailed = "An error occurred while importing ";

std::string Formatted(const juce::Time& time)
{
    return time.formatted(kTimePattern).toStdString();
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    // An empty ending counts as no match. Without that test every path would end with it, and an
    // empty extension would claim each file for its branch.
    return !end.empty() && juce::String::fromUTF8(text.c_str()).endsWithIgnoreCase(juce::String::fromUTF8(end.c_str()));
}

// Emits a text signal of the page by its name; nothing when it has none.
void EmitPageText(IPresetBrowserPage* page, const std::string& signal, const std::string& value)
{
    // The cast gives null for a null page as well as for one without signals, so callers may pass
    // whatever the controller returns.
    auto* owner = dynamic_cast<DeclarativeUI::Signals*>(page);
    DeclarativeUI::SignalInfo info;
    if (owner == nullptr || !owner->GetSignal(signal, info))
        return;
    if (auto* target = DeclarativeUI::SignalValueCast<boost::signals2::signal<void(const std::string&)>*>(info.value))
        (*target)(value);
}

// A reason that opens its own message ("Cannot write ...") as the clause after a colon.
std::string AsClause(std::string reason)
{
    // The second letter must be lower case, so "Cannot write" becomes "cannot write" while an
    // abbreviation such as "USB drive" keeps its capitals. The casts to unsigned char matter
    // because the character functions are undefined for negative values, which UTF-8 bytes can be.
    if (reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) != 0 &&
        std::islower(static_cast<unsigned char>(reason[1])) != 0)
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

} // namespace

// --- the message popup's set-ups --------------------------------------------------------------

void BrowserToolbarPreset::ShowWaitMessage(int type, const std::string& title, const std::string& message)
{
    // The popup is optional: without one the set-up methods do nothing and the transfers run on
    // without messages.
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(type);
    // An empty title leaves the one already shown in place.
    if (!title.empty() && mMessagePopup->GetTitleComponent() != nullptr)
        mMessagePopup->GetTitleComponent()->SetText(title);
    // Comes after the type is set, since the mark belongs to the type and would return if the
    // order were reversed.
    ClearTitleMark();
    mMessagePopup->SetMessage(message);
    HideWaitButton();
    mMessagePopup->Open();
}

// Waiting or a success is no warning: the title goes without the type's mark.
void BrowserToolbarPreset::ClearTitleMark()
{
    if (mMessagePopup != nullptr && mMessagePopup->GetTitleIconComponent() != nullptr)
        mMessagePopup->GetTitleIconComponent()->SetText("");
}

void BrowserToolbarPreset::HideWaitButton()
{
    // The user cannot close it: it waits for the dialog and the work.
    if (mMessagePopup != nullptr)
        mMessagePopup->SetButton(0, "Please wait", [] { return true; }, false, true);
}

// The flag is shared with the completion callback in ImportPlaylistArchive, which reads it to tell
// a cancelled import from a failed one. It is called once the import has started, so there is
// something to cancel.
void BrowserToolbarPreset::OfferImportCancel(std::shared_ptr<bool> cancelled)
{
    if (mMessagePopup == nullptr)
        return;
    // The popup keeps the button's callback, which may be pressed after the toolbar is gone. The
    // SafePointer then turns null, and the callback just lets the popup close.
    const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    // The message stays until the import has stopped: a new import can start once it is gone.
    mMessagePopup->SetButton(
        0, "Cancel",
        [self, cancelled] {
            if (self == nullptr)
                return true;
            *cancelled = true;
            // The flag is set before this call, so a completion that arrives while CancelImport
            // runs already takes the cancelled branch.
            if (auto* playlists = dynamic_cast<PlaylistController*>(self->Controller().GetPlaylistController()))
                playlists->CancelImport();
            // Hidden, not replaced: this callback is the button's own.
            if (self->mMessagePopup != nullptr && self->mMessagePopup->GetButtons()[0].button != nullptr)
                self->mMessagePopup->GetButtons()[0].button->setVisible(false);
            // False keeps the popup open. The completion callback closes it when the import
            // stopped, or replaces its text when the playlist was kept after all.
            return false;
        },
        true, false);
}

// Ends the wait when there is no outcome to tell: a dismissed file dialog, a playlist import
// stopped by the user, or a backup file.
void BrowserToolbarPreset::CloseWaitMessage()
{
    if (mMessagePopup != nullptr)
        mMessagePopup->Close();
}

// Sets no title and no button itself. A caller that reports a success through it has to call
// ClearTitleMark afterwards, as ShowExportDone does.
void BrowserToolbarPreset::ShowTypedMessage(int type, const std::string& message)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(type);
    mMessagePopup->SetMessage(message);
    mMessagePopup->Open();
}

// Used for preset and Sysex files. It takes the Info type and writes the title "Error" itself,
// while a failed playlist archive is told through ShowTypedMessage with the Error type.
void BrowserToolbarPreset::ShowImportError(const std::string& message)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Info);
    if (mMessagePopup->GetTitleComponent() != nullptr)
        mMessagePopup->GetTitleComponent()->SetText("Error");
    mMessagePopup->SetMessage(message);
    mMessagePopup->Open();
}

void BrowserToolbarPreset::ShowResultMessage(int type, const std::string& message, const std::string& details)
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(type);
    // Only an Info result loses the mark; any other type keeps it as a warning.
    if (type == IMessagePopup::Info)
        ClearTitleMark();
    mMessagePopup->SetMessage(message);
    // With empty details the details field is left as it is, neither filled nor shown.
    if (!details.empty() && mMessagePopup->GetDetails() != nullptr) {
        mMessagePopup->GetDetails()->SetText(details);
        mMessagePopup->GetDetails()->setVisible(true);
    }
    mMessagePopup->SetButton(
        0, "Ok",
        [this] {
            // The signal goes out when the user presses Ok, not when the import ends, so listeners
            // hear of it after the message has been read.
            Emit("ImportSuccessful");
            return true;
        },
        true, true);
    mMessagePopup->Open();
}

// Both the preset and the bank export end here. The presets are taken by value, so the bank export
// can move its selection in instead of copying it.
PresetArchiveTransfer::ExportResult BrowserToolbarPreset::WriteArchive(const std::string& path,
                                                                      std::vector<PresetData> presets)
{
    return PresetArchiveTransfer::Export(mPresetManager, path, std::move(presets));
}

// One folder is remembered for all dialogs: exports and imports both set mExportFolder, so an
// import also moves the place where the next export opens. It is tested on each call because the
// folder may have been removed since.
juce::File BrowserToolbarPreset::DialogFolder() const
{
    // The documents folder need not exist in a fresh home; the home folder does.
    if (mExportFolder.isDirectory())
        return mExportFolder;
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

// --- the export of the current preset ------------------------------------------------------------

std::string BrowserToolbarPreset::PresetExportFileName(const PresetData& preset) const
{
    return ExportFileName("Preset", preset.id.name, mClock());
}

std::string BrowserToolbarPreset::BankExportFileName(const std::string& bank, const juce::Time& time) const
{
    return ExportFileName("Bank", bank, time);
}

// One scheme for both archives: the instrument's full name, the kind, the name and the time, with the
// extension the import chooser offers.
std::string BrowserToolbarPreset::ExportFileName(const std::string& kind, const std::string& name,
                                                 const juce::Time& time) const
{
    // With the bank "Keys" at a quarter past two, the parts join as the instrument's full name,
    // then _Bank_Keys_, the day, and _14h15.
    const std::string stem =
        InstrumentCatalogue::GetFullName(kTransferInstrument, true) + "_" + kind + "_" + name + "_" + Formatted(time);
    // The preset extension comes without its dot, so one is added here. The playlist extension
    // brings its own and is appended directly in onExportPlaylist.
    const std::string& extension = Controller().GetPresetExtension();
    return extension.empty() ? stem : stem + "." + extension;
}

juce::File BrowserToolbarPreset::WithExtension(const juce::File& chosen, const std::string& extension)
{
    // Leading dots are trimmed so that both forms work, the preset extension without a dot and the
    // playlist extension with one.
    const juce::String bare = juce::String::fromUTF8(extension.c_str()).trimCharactersAtStart(".");
    if (bare.isEmpty() || chosen.hasFileExtension(bare))
        return chosen;
    // The extension is added to the whole file name and replaces nothing: with the extension
    // "abc", "Keys" becomes "Keys.abc" and "Keys.v2" becomes "Keys.v2.abc".
    return chosen.getSiblingFile(chosen.getFileName() + "." + bare);
}

void BrowserToolbarPreset::ExportAfterOverwriteCheck(const juce::File& chosen, const std::string& title,
                                                     const std::string& extension, ExportWriter write)
{
    const juce::File target = WithExtension(chosen, extension);
    // Remembered before anything is written, so the next dialog opens here even if the user then
    // declines to overwrite or the write fails.
    mExportFolder = target.getParentDirectory();
    // If the name is unchanged, the dialog has already asked about overwriting. If the user chose
    // "Keys" and "Keys.abc" exists, the dialog never saw that file, so the question is asked
    // below.
    if (target == chosen || !target.exists()) {
        write(*this, target);
        return;
    }
    // Without a popup nobody can be asked, so the existing file is kept and nothing is written.
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Save);
    if (mMessagePopup->GetTitleComponent() != nullptr)
        mMessagePopup->GetTitleComponent()->SetText(title);
    mMessagePopup->SetMessage("There is already a file called " + target.getFullPathName().toStdString() +
                              ". Are you sure you want to overwrite it?");
    const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    // The write tells its outcome in this popup, which stays open for it.
    mMessagePopup->SetButton(
        0, "Overwrite",
        [self, target, write] {
            if (self != nullptr)
                write(*self, target);
            // True closes the popup, which is right only when the toolbar is gone and no outcome
            // will be put into it.
            return self == nullptr;
        },
        true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

// The name passed in opens the sentence, so callers give it with a capital, as in "The bank ...".
// The mark is cleared last because ShowTypedMessage sets the type.
void BrowserToolbarPreset::ShowExportDone(const std::string& what, const juce::File& written)
{
    ShowTypedMessage(IMessagePopup::Info, what + " was exported to " + written.getFullPathName().toStdString() + ".");
    ClearTitleMark();
}

void BrowserToolbarPreset::onExportPreset()
{
    // Copied before the dialog opens, because the dialog returns at once and the user may load
    // another preset meanwhile. The archive holds the preset as it was when the export was asked
    // for.
    const PresetData copy = mPresetManager.GetCurrentPreset();
    const std::string fileName = PresetExportFileName(copy);
    // While the dialog is open the popup says what it asks for; the write that follows tells its end.
    const std::string what = "the preset \"" + copy.id.name + "\"";
    ShowWaitMessage(IMessagePopup::Info, "Export Preset", "Choose where to export " + what + ".");
    PresetBrowserController& controller = Controller();
    // The name is converted from UTF-8 explicitly, since a juce::String built from plain
    // characters expects ASCII and would garble accented names.
    const FileDialogRunner::Request request{"Export " + what, DialogFolder().getChildFile(juce::String::fromUTF8(fileName.c_str())),
                                            controller.GetPresetFileWildcardText(), kSaveFlags};
    const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    // Runs after onExportPreset has returned, so it captures copies and a SafePointer, no
    // references to locals.
    FileDialogRunner::Show(request, [self, copy](const juce::Array<juce::File>& chosen) {
        if (self == nullptr)
            return;
        // An empty list means the user dismissed the dialog. The wait message must be closed here,
        // as its button is not there for the user.
        if (chosen.isEmpty()) {
            self->CloseWaitMessage();
            return;
        }
        self->ExportAfterOverwriteCheck(chosen.getFirst(), "Export Preset", self->Controller().GetPresetExtension(),
                                        [copy](BrowserToolbarPreset& toolbar, const juce::File& target) {
            const PresetData& current = toolbar.mPresetManager.GetCurrentPreset();
            // The event is recorded before the write, so it counts attempts, including those whose
            // archive then fails.
            toolbar.mPresetManager.AddStatisticsEvent("Preset", "Export",
                                                      MakePresetDescriptionJson(current.id, current.modified),
                                                      kUsageRevision);
            const PresetArchiveTransfer::ExportResult result =
                toolbar.WriteArchive(target.getFullPathName().toStdString(), {copy});
            if (result.success) {
                toolbar.ShowExportDone("The preset \"" + copy.id.name + "\"", target);
                return;
            }
            // The archive writer's own reason is preferred; the general sentence stands in when it
            // gave none.
            toolbar.ShowTypedMessage(IMessagePopup::Error, result.message.empty()
                                                               ? "An error occurred while exporting the preset(s)."
                                                               : result.message);
        });
    });
}

// --- the export of a bank ----------------------------------------------------------------------------

void BrowserToolbarPreset::onExportPack(const std::string& bank)
{
    const std::string fileName = BankExportFileName(bank, mClock());
    const std::string what = "the bank \"" + bank + "\"";
    ShowWaitMessage(IMessagePopup::Info, "Export Bank", "Choose where to export " + what + ".");
    PresetBrowserController& controller = Controller();
    const FileDialogRunner::Request request{"Export " + what,
                                            DialogFolder().getChildFile(juce::String::fromUTF8(fileName.c_str())),
                                            controller.GetPresetFileWildcardText(), kSaveFlags};
    const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    // Only the bank's name is carried over. Its presets are read after the user has chosen a file,
    // unlike the single preset, which is copied beforehand, so the bank may have changed or
    // vanished by then.
    FileDialogRunner::Show(request, [self, bank](const juce::Array<juce::File>& chosen) {
        if (self == nullptr)
            return;
        if (chosen.isEmpty()) {
            self->CloseWaitMessage();
            return;
        }
        self->ExportAfterOverwriteCheck(chosen.getFirst(), "Export Bank", self->Controller().GetPresetExtension(),
                                        [bank](BrowserToolbarPreset& toolbar, const juce::File& target) {
            IPresetManager& manager = toolbar.mPresetManager;
            // Selects which banks ReadBankForExport looks at: all of them in sound design mode,
            // otherwise the user's.
            constexpr int kUserBanks = 1;
            constexpr int kAllBanks = 2;
            std::string nothing;
            PresetArchiveTransfer::ExportSelection selection = PresetArchiveTransfer::ReadBankForExport(
                manager, toolbar.Controller(), bank, manager.IsSoundDesignMode() ? kAllBanks : kUserBanks, false, nothing);
            manager.AddStatisticsEvent("Preset", "Export Bank", nlohmann::json(bank), kUsageRevision);
            const std::string notExported = "The bank \"" + bank + "\" was not exported: ";
            // A non-empty reason means there was nothing to export. The archive is then not
            // written, so a file already at the target stays as it was.
            if (!nothing.empty()) {
                // The bank another instance deleted or emptied meanwhile: the lists show it as told, at once.
                toolbar.Controller().LookAtListAfterWrite();
                toolbar.ShowTypedMessage(IMessagePopup::Error, notExported + nothing + ".");
                return;
            }
            // Wholeness and description are both taken before the presets are moved out of the
            // selection, which afterwards could no longer describe them reliably.
            const bool whole = selection.Whole();
            const std::string part = selection.Describe();
            const PresetArchiveTransfer::ExportResult result =
                toolbar.WriteArchive(target.getFullPathName().toStdString(), std::move(selection.presets));
            if (result.success && whole) {
                toolbar.ShowExportDone("The bank \"" + bank + "\"", target);
                return;
            }
            // Done only when the archive holds the whole bank: a part says which part and why.
            if (result.success) {
                toolbar.ShowTypedMessage(IMessagePopup::Error, "The bank \"" + bank + "\" was exported in part to " +
                                                                   target.getFullPathName().toStdString() + ": " + part +
                                                                   ".");
                return;
            }
            // The reason continues a sentence here, so AsClause lowers its first letter: "was not
            // exported: cannot write ...".
            toolbar.ShowTypedMessage(IMessagePopup::Error,
                                     notExported + (result.message.empty() ? std::string("its archive could not be written")
                                                                           : AsClause(result.message)) + ".");
        });
    });
}

// --- the export of a playlist --------------------------------------------------------------------------

void BrowserToolbarPreset::onExportPlaylist(const std::string& playlist)
{
    // Leaves before the wait message is shown, so a browser without playlists or an empty name
    // cannot leave a popup waiting.
    auto* playlists = dynamic_cast<PlaylistController*>(Controller().GetPlaylistController());
    if (playlists == nullptr || playlist.empty())
        return;
    const std::string word = PlaylistController::GetPlaylistWord(false);
    const std::string title = "Export " + word;
    const std::string extension = PlaylistController::GetPlaylistFileExtension();
    const std::string what = "the " + juce::String(word).toLowerCase().toStdString() + " \"" + playlist + "\"";
    ShowWaitMessage(IMessagePopup::Info, title, "Choose where to export " + what + ".");
    // The name the import takes the playlist's name from: the playlist's own, with the extension it filters on.
    const FileDialogRunner::Request request{"Export " + what,
                                            DialogFolder().getChildFile(juce::String::fromUTF8((playlist + extension).c_str())),
                                            "*" + extension, kSaveFlags};
    const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    FileDialogRunner::Show(request, [self, playlist, title, extension, word](const juce::Array<juce::File>& chosen) {
        if (self == nullptr)
            return;
        if (chosen.isEmpty()) {
            self->CloseWaitMessage();
            return;
        }
        self->ExportAfterOverwriteCheck(chosen.getFirst(), title, extension,
                                        [playlist, word](BrowserToolbarPreset& toolbar, const juce::File& target) {
            // Fetched again rather than captured, because the dialog may have stayed open for
            // long. A null controller falls through to the error message below.
            auto* controller = dynamic_cast<PlaylistController*>(toolbar.Controller().GetPlaylistController());
            const std::string lower = juce::String(word).toLowerCase().toStdString();
            if (controller != nullptr &&
                controller->Export(playlist, target.getFullPathName().toStdString(), playlist)) {
                toolbar.ShowExportDone("The " + lower + " \"" + playlist + "\"", target);
                return;
            }
            // Read straight after the failed export, since the controller keeps just its last
            // failure.
            const std::string why = controller != nullptr ? controller->GetLastExportFailure() : std::string();
            // With the reason "the disk is full" the text ends in ": the disk is full."; without a
            // reason a plain full stop closes it.
            toolbar.ShowTypedMessage(IMessagePopup::Error, "An error occurred while exporting the " + lower +
                                                               (why.empty() ? std::string(".") : ": " + why + "."));
        });
    });
}

// --- the import ------------------------------------------------------------------------------------------

void BrowserToolbarPreset::Import(const std::string& patterns)
{
    Controller();
    // Without a preset extension the empty wildcard offers every file.
    std::string chooserPatterns =
        "*" + PlaylistController::GetPlaylistFileExtension() + ";" + (patterns.empty() ? "*" : patterns) + ";";
    // Sysex files are offered only when a converter is present, because importing them depends on
    // one.
    if (mPresetManager.HasSysexConverter())
        chooserPatterns += ";*.syx";
    ShowWaitMessage(IMessagePopup::Info, "Import", "Importing, please wait . . .");
    // Both gather results over a whole run of files and are read when it ends, so they must be
    // emptied before a new run starts.
    mImportedPlaylists.clear();
    mImportNotes.clear();
    int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    // Several files can be chosen in sound design mode only; otherwise the run below holds one
    // file.
    if (mPresetManager.IsSoundDesignMode())
        flags |= juce::FileBrowserComponent::canSelectMultipleItems;
    const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    FileDialogRunner::Show({"Import", DialogFolder(), chooserPatterns, flags},
                           [self](const juce::Array<juce::File>& chosen) {
                               if (self == nullptr)
                                   return;
                               if (chosen.isEmpty()) {
                                   self->CloseWaitMessage();
                                   return;
                               }
                               self->ImportNext(std::vector<juce::File>(chosen.begin(), chosen.end()), 0, true);
                           });
}

// Handles one file per call and then calls itself for the next. A plain loop would not do, since a
// playlist archive finishes later through a callback. One failure makes allSucceeded false for the
// rest of the run, yet the remaining files are still imported.
void BrowserToolbarPreset::ImportNext(std::vector<juce::File> files, size_t index, bool allSucceeded)
{
    if (index >= files.size()) {
        // After a failure no closing text is shown, because it would replace the error message.
        // With three files of which the second fails, the third is still imported and the error
        // stays on screen.
        if (allSucceeded) {
            ShowResultMessage(IMessagePopup::Info, ImportResultText(mImportedPlaylists) + mImportNotes, "");
            Controller().filterPresetList(true, true);
        }
        return;
    }
    const juce::File file = files[index];
    mExportFolder = file.getParentDirectory();
    const std::string path = file.getFullPathName().toStdString();
    if (EndsWithNoCase(path, PlaylistController::GetPlaylistFileExtension())) {
        const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
        // The archive completes later; the next file waits for it.
        const bool started = ImportPlaylistArchive(path, [self, files, index, allSucceeded](bool ok) {
            if (self == nullptr)
                return;
            // The name is taken now, before the next archive starts, because the controller
            // remembers just the latest import.
            if (ok)
                self->mImportedPlaylists.push_back(self->ImportedPlaylistName(files[index]));
            self->ImportNext(files, index + 1, allSucceeded && ok);
        });
        // A refused start must not call the callback as well, or the following file would be
        // imported twice. The callback holds its own copy of the list, so moving it here is fine.
        if (!started)
            ImportNext(std::move(files), index + 1, false);
        return;
    }
    const bool ok = Import(boost::filesystem::path(path));
    ImportNext(std::move(files), index + 1, allSucceeded && ok);
}

// The name the controller imported under comes first, as it may differ from the file's. The file
// name without its extension is the fallback.
std::string BrowserToolbarPreset::ImportedPlaylistName(const juce::File& archive) const
{
    const auto* playlists = dynamic_cast<const PlaylistController*>(Controller().GetPlaylistController());
    if (playlists != nullptr && !playlists->GetImportedName().empty())
        return playlists->GetImportedName();
    return archive.getFileNameWithoutExtension().toStdString();
}

std::string BrowserToolbarPreset::ImportResultText(const std::vector<std::string>& playlists)
{
    // Once a run holds a playlist, the text names playlists only. "Live" and "Studio" give: The
    // playlists "Live", "Studio" were imported with their presets.
    if (playlists.empty())
        return "Presets imported successfully.";
    std::string names;
    for (const std::string& name : playlists)
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
    return playlists.size() == 1 ? "The playlist " + names + " was imported with its presets."
                                 : "The playlists " + names + " were imported with their presets.";
}

// Returns whether the import started, not whether it succeeded; the outcome arrives through done,
// which may be null. A cancelled import does not call done.
bool BrowserToolbarPreset::ImportPlaylistArchive(const std::string& path, std::function<void(bool)> done)
{
    // Told with why: the controller's reason names the archive first.
    const auto failed = [this, path](const std::string& why) {
        // Keeps the path from appearing twice. A reason that begins with the path and a colon is
        // used as it is, an empty one leaves the path alone, and any other is put after the path.
        const std::string text =
            kImportFailed + (why.rfind(path + ": ", 0) == 0 ? why : why.empty() ? path : path + ": " + why);
        ShowTypedMessage(IMessagePopup::Error, text);
        OLOG("playlist", CLog::kError, text);
    };
    auto* playlists = dynamic_cast<PlaylistController*>(Controller().GetPlaylistController());
    const juce::Component::SafePointer<BrowserToolbarPreset> self(this);
    // Created anew for each import, so cancelling one cannot affect a later one.
    const auto cancelled = std::make_shared<bool>(false);
    const bool started = playlists != nullptr && playlists->Import(path, [self, failed, done, cancelled, path](bool ok) {
        // A cancelled import ends the run: the files after it are not imported. Stopped, it kept
        // nothing and goes quietly; past its last step it kept the playlist, and says so.
        if (*cancelled) {
            if (self == nullptr)
                return;
            if (!ok) {
                self->CloseWaitMessage();
                return;
            }
            const std::string name = self->ImportedPlaylistName(juce::File(juce::String::fromUTF8(path.c_str())));
            self->ShowResultMessage(IMessagePopup::Info,
                                    "The import had ended before it could be cancelled: the playlist \"" + name +
                                        "\" was imported with its presets.",
                                    "");
            // The list is refreshed here because a cancelled run does not reach the end of
            // ImportNext, which otherwise does it.
            self->Controller().filterPresetList(true, true);
            return;
        }
        // The failure helper holds a plain pointer to the toolbar, so it may only be called inside
        // this check.
        if (self != nullptr) {
            self->HideWaitButton();
            const auto* controller = dynamic_cast<const PlaylistController*>(self->Controller().GetPlaylistController());
            if (!ok)
                failed(controller != nullptr ? controller->GetLastImportFailure() : std::string());
        }
        // Called last, since it may start the next import, which would replace the failure reason
        // read above. It runs even if the toolbar is gone; the callback from ImportNext tests that
        // itself.
        if (done)
            done(ok);
    });
    if (!started)
        failed(playlists == nullptr ? std::string("this browser keeps no playlists")
                                    : std::string("another playlist import is under way; import it again once that "
                                                  "one has ended"));
    else
        OfferImportCancel(cancelled);
    return started;
}

bool BrowserToolbarPreset::Import(const boost::filesystem::path& file)
{
    const std::string path = file.string();
    if (juce::String::fromUTF8(file.extension().string().c_str()).equalsIgnoreCase(".syx")) {
        std::vector<PresetData> converted;
        std::error_code error;
        // Only a file that exists is counted. The form with an error code is used so that a
        // failing lookup does not throw.
        if (std::filesystem::exists(path, error))
            mPresetManager.AddStatisticsEvent("Preset", "Import Sysex", kUsageRevision);
        // An empty text means the conversion succeeded; anything else is the reason, shown as it
        // stands.
        if (const std::string refusal = SysexConversion::Convert(mPresetManager, path, file.stem().string(), converted);
            !refusal.empty()) {
            ShowImportError(refusal);
            return false;
        }
        return true;
    }
    // Here the result says only that the import began. ImportNext handles playlist archives before
    // it gets to this method, because it has to wait for their end.
    if (EndsWithNoCase(path, PlaylistController::GetPlaylistFileExtension()))
        return ImportPlaylistArchive(path, nullptr);
    const std::string& backup = Controller().GetBackupExtension();
    if (!backup.empty() && EndsWithNoCase(path, "." + backup)) {
        ImportBackupFile(file);
        // Nothing more happens for it: the wait message goes.
        CloseWaitMessage();
        // False keeps ImportNext from announcing imported presets at the end of a run that held a
        // backup.
        return false;
    }
    return ImportPresetFile(path);
}

// Tries the file as an archive first and then as a single preset, adds what was read to the
// database, and loads it when it is just one preset. Each failure shows its own message and
// returns false.
bool BrowserToolbarPreset::ImportPresetFile(const std::string& path)
{
    PresetBrowserController& controller = Controller();
    mPresetManager.AddStatisticsEvent("Preset", "Import Files", kUsageRevision);
    std::vector<PresetData> presets;
    std::vector<PresetDataId> errors;
    PresetArchiveTransfer::NamedReasons notRead;
    bool imported = false;
    std::string refusal;
    try {
        bool read = PresetArchiveTransfer::Import(mPresetManager, path, presets, errors, &refusal, &notRead);
        // A successful read with neither presets nor errors marks a file that is no archive. If
        // errors were listed it was one, and a second attempt as a single preset would hide them.
        if (read && presets.empty() && errors.empty()) {
            // Not an archive: a preset file of its own, else nothing that can be imported.
            PresetData single;
            read = PresetData::ReadPresetFile(path, single, kUpgrade);
            if (read)
                presets.push_back(std::move(single));
            else if (refusal.empty())
                refusal = PresetData::LastReadFailure().empty() ? std::string("it holds no preset")
                                                                : PresetData::LastReadFailure();
        }
        if (read) {
            PresetArchiveTransfer::ImportReport report =
                PresetArchiveTransfer::AddPresetsToDataBase(mPresetManager, presets, true);
            // The presets whose carried files were not written are named with why, as the console does.
            report.AddNotRead(notRead);
            // Some presets may have been added even so, which is why the list is refreshed before
            // returning. The filter change and the loading below are skipped.
            if (!report.Whole()) {
                ShowImportError(StringUtils::AsSentence(report.Describe(path)));
                controller.filterPresetList(true, true);
                return false;
            }
            imported = true;
            // If the archive asks for "Keys" and its presets end up in "Keys 2", the note names
            // both. It is collected here and appended to the success text when the run ends.
            if (!report.bank.empty() && report.bank != report.askedBank)
                mImportNotes += " A bank \"" + report.askedBank + "\" exists already: the presets went into the bank \"" +
                                report.bank + "\".";
            // The bank filter is set to the imported banks so that the new presets show in the
            // list. An import without presets leaves the filters alone.
            if (!presets.empty() && mUpdateFiltersAfterImport) {
                std::vector<std::string> banks;
                for (const PresetData& preset : presets)
                    banks.push_back(preset.id.bank);
                controller.GetPacksController().SetSelectedNames(banks, true);
                // The bank filter shows as a chip, which clears it.
                controller.GetActiveFiltersModel().Rebuild();
                if (IPresetBrowserPage* page = controller.GetBrowserComponent()) {
                    // The page shows a single bank, so the first preset's is used even when the
                    // import spans several.
                    EmitPageText(page, "SetBankName", banks.front());
                    EmitPageText(page, "SetBankImage", controller.GetPacksController().GetItemImagePath(banks.front()));
                }
            }
            // Only a lone preset is loaded. After a larger import the current preset stays.
            if (presets.size() == 1) {
                const PresetDataId& identity = presets.front().id;
                const int32_t current = mPresetManager.GetCurrentPreset().id.instrumentId;
                // A preset loads when it belongs to the current instrument, or when the current id
                // is 60, which accepts presets of any instrument here.
                if (current == 60 || current == identity.instrumentId) {
                    PresetLoader::PresetToLoadInfo load;
                    // The path is built from the preset's identity inside the presets folder, so
                    // the stored copy is loaded and not the file the user picked.
                    load.path = PresetFolders::BuildPresetFilePath(
                        identity,
                        mPresetManager.GetPresetsFolder() + "/" +
                            InstrumentCatalogue::GetFullName(static_cast<uint32_t>(identity.instrumentId), true),
                        mPresetManager.IsSoundDesignMode());
                    load.targetInstrumentId = current;
                    mPresetManager.LoadPresetFromInfo(load);
                } else {
                    // Reported as not imported although the preset is in the database, so that the
                    // user reads why it was not loaded.
                    imported = false;
                    refusal = "its preset " + identity.name + " is a preset of " +
                              InstrumentCatalogue::GetFullName(static_cast<uint32_t>(identity.instrumentId), true) +
                              ": it was imported into the bank " + identity.bank + ", but not loaded here";
                }
            }
        }
    } catch (const std::exception& error) {
        // An exception from reading, storing or loading ends up as an ordinary import error. A
        // reason found earlier is kept, since it is closer to the cause; the exception's own text
        // is in the log either way.
        OLOG("preset", CLog::kError, kImportFailed + path + " : " + error.what());
        imported = false;
        if (refusal.empty())
            refusal = error.what();
    }
    if (!imported) {
        ShowImportError(kImportFailed + path + (refusal.empty() ? std::string() : ": " + refusal));
        return false;
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
