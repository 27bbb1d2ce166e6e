#pragma once

#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Presets taken away with their files, as one change that the list and the disk show alike. The
// rows are marked as going in one transaction (read in it, when a reader is set): from then on they
// are no longer listed, and no other writer changes them. The files go in a second transaction,
// under the writer lock, of the rows still marked going: it drops the rows of the files that went
// (with the rest of the change, such as a bank's row) and lists again those whose file could not go;
// a row another instance took back meanwhile (a save over it) keeps its file. A stop, or a second
// transaction that fails, leaves the rows marked going for the next start to finish
// (FinishInterrupted) the same way. No file goes whose row could not be marked.
class PresetRemoval {
public:
    using Preset = PresetBrowserModel::PresetFileRow;
    // A preset that stays, with why its file could not go (the user's words).
    using Kept = std::pair<std::string, std::string>;
    struct Outcome {
        // Why nothing was done, when the rows could not be marked: nothing changed then.
        std::string refusal;
        size_t removed = 0;
        std::vector<Kept> kept;
        // Why the second transaction failed: the files went, but the database could not drop their
        // rows, which stay unlisted until the next start drops them.
        std::string unrecorded;
        bool Whole() const { return refusal.empty() && kept.empty() && unrecorded.empty(); }
    };
    // More row work of the change, run in the second transaction after the rows of the files that
    // went are gone; the database's result code.
    using RowWork = std::function<int()>;

    // dataFolder: only files below it are ever removed, whatever a row says.
    PresetRemoval(PresetBrowserModel& model, std::string dataFolder);

    void Add(Preset preset) { mPresets.push_back(std::move(preset)); }
    // The presets read inside the marking transaction instead (a bank's rows): one another instance
    // records after it is not taken. The database's result code.
    using Reader = std::function<int(std::vector<Preset>& presets)>;
    void SetReader(Reader reader) { mReader = std::move(reader); }
    // The presets the removal took up (those read, once it ran).
    const std::vector<Preset>& Presets() const { return mPresets; }
    // A folder that goes whole with the presets (a playlist's, its copies inside): it is moved aside
    // in one rename before any row is marked, so that it is there or gone, never half, and a stop
    // never leaves it with its copies gone; one that cannot be moved keeps every preset of the
    // removal. What was moved aside is then removed, or swept at a later start.
    void AddFolder(std::string folder) { mFolders.push_back(std::move(folder)); }
    // The name a folder is moved aside to, and whether a name is one (a hidden "<.name>.<pid>.going").
    static std::string AsideName(const std::string& folder);
    static bool IsAsideName(const std::string& name);
    // Called between the removal's steps (a test meets another instance's work there): "rows
    // marked" once the marks are committed, "rows dropped" once the files went with their rows.
    using StepHook = std::function<void(const std::string& step)>;
    void SetStepHook(StepHook hook) { mStepHook = std::move(hook); }
    Outcome Run(const RowWork& alsoAfter = {});

    // A removal that a stop (kill -9, a crash) cut short, finished as above; at the start, before the
    // first listing.
    static void FinishInterrupted(PresetBrowserModel& model, const std::string& dataFolder);
    // "P3 (Input/output error), P4, P5 (Permission denied)".
    static std::string Describe(const std::vector<Kept>& kept);

private:
    // The second transaction: of the rows marked going (those of `presets`; every one when null),
    // those still so lose their files and rows (a user bank left without a preset with them), under
    // the writer lock. A row no longer going is kept (another instance took it back); one whose row
    // went was removed by another instance. Without the lock (the transaction cannot begin), the
    // files of `presets` go all the same and their rows stay marked.
    struct Removed {
        std::vector<std::string> gone;
        std::vector<Kept> kept;
        std::string unrecorded;
        // The preset's file goes: true, its key among the gone; else it is kept with why.
        bool RemoveFileOf(const Preset& preset, const std::string& dataFolder);
    };
    static Removed RemoveGoing(PresetBrowserModel& model, const std::string& dataFolder,
                               const std::vector<Preset>* presets, const RowWork& alsoAfter);
    // Why the file (with wholeFolder, the folder and all in it) cannot go; empty when it went, or
    // was not there.
    static std::string RemoveFile(const std::string& path, const std::string& dataFolder, bool wholeFolder);

    PresetBrowserModel& mModel;
    std::string mDataFolder;
    std::vector<Preset> mPresets;
    std::vector<std::string> mFolders;
    Reader mReader;
    StepHook mStepHook;
};

} // namespace Ondrel::JuceOndrelLib
