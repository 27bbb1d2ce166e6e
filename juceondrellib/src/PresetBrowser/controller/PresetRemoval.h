#pragma once

#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Presets taken away with their files, as one change that the list and the disk show alike. The
// rows are marked as going in one transaction: from then on they are no longer listed. The files go
// only once it committed; then a second transaction drops the rows of the files that went (with the
// rest of the change, such as a bank's row) and lists again those whose file could not go. A stop in
// between is finished by the next start (FinishInterrupted): the files of rows marked going are
// removed and their rows go; one whose file cannot go then is listed again. No file goes whose row
// could not be marked.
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
    // A folder that goes whole with the presets (a playlist's, its copies inside): it is moved aside
    // in one rename before any row is marked, so that it is there or gone, never half, and a stop
    // never leaves it with its copies gone; one that cannot be moved keeps every preset of the
    // removal. What was moved aside is then removed, or swept at a later start.
    void AddFolder(std::string folder) { mFolders.push_back(std::move(folder)); }
    // The name a folder is moved aside to, and whether a name is one (a hidden "<.name>.<pid>.going").
    static std::string AsideName(const std::string& folder);
    static bool IsAsideName(const std::string& name);
    // Called between the removal's steps (a test meets another instance's work there): "rows
    // marked" once the marks are committed, "rows dropped" once the second transaction ended.
    using StepHook = std::function<void(const std::string& step)>;
    void SetStepHook(StepHook hook) { mStepHook = std::move(hook); }
    Outcome Run(const RowWork& alsoAfter = {});

    // A removal that a stop (kill -9, a crash) cut short, finished as above; at the start, before the
    // first listing.
    static void FinishInterrupted(PresetBrowserModel& model, const std::string& dataFolder);
    // "P3 (Input/output error), P4, P5 (Permission denied)".
    static std::string Describe(const std::vector<Kept>& kept);

private:
    // Why the file (with wholeFolder, the folder and all in it) cannot go; empty when it went, or
    // was not there.
    static std::string RemoveFile(const std::string& path, const std::string& dataFolder, bool wholeFolder);

    PresetBrowserModel& mModel;
    std::string mDataFolder;
    std::vector<Preset> mPresets;
    std::vector<std::string> mFolders;
    StepHook mStepHook;
};

} // namespace Ondrel::JuceOndrelLib
