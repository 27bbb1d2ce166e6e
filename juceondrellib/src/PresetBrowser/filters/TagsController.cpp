/*
 * Keeps the browser's tag list, the current tag and an optional view in step with the database and
 * the tag files. QueryTags fills mTags, and the lookups by name search that copy, so it has to be
 * read again when the stored tags change. Adding, removing or renaming presets edits a TagFile and
 * goes through WriteTag, which records why a write failed. View updates are posted rather than
 * made at once, so they act on whatever view is attached when they run.
 */
#include "TagsController.h"
#include "DeclarativeUI/component/DeferredKeys.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Json/TagFile.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "ITagsListView.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr int kTagViewMode = 2;
constexpr int kIconSize = 100;
// The margins centre the square: 15 + 70 + 15 makes up the icon's 100.
constexpr float kSquareOffset = 15.0f;
constexpr float kSquareSize = 70.0f;
constexpr float kSquareCorner = 10.0f;
} // namespace

void TagsController::QueryTags()
{
    // Emptied before the query, so an exception from GetTags leaves no tags instead of outdated
    // ones.
    mTags.clear();
    mTags = mOwner.GetModel().GetTags(!mEditMode);
}

void TagsController::Reload()
{
    QueryTags();
    PostViewRefresh(true, false);
    mOwner.RebuildFavoritesNode();
}

void TagsController::SetView(ITagsListView* view)
{
    mView = view;
    // A view that attaches after a tag was chosen catches up here; with no current tag nothing is
    // posted.
    if (mView != nullptr && !mCurrentTag.empty())
        PostViewRefresh(false, false);
}

void TagsController::SetCurrentTagName(std::string name, bool focusResults)
{
    // Compared before the move below, which takes the text out of `name`.
    const bool changed = name != mCurrentTag;
    mCurrentTag = std::move(name);
    // The tag view lists the tag it names: its list follows the name, whoever set it and in what order.
    if (changed)
        RefilterTagView();
    if (mView != nullptr)
        PostViewRefresh(false, focusResults);
}

std::string TagsController::GetCurrentTagDisplayName() const
{
    if (mCurrentTag == kLikedTag)
        return mCurrentTag;
    for (const TagInfo& tag : mTags)
        if (tag.name == mCurrentTag)
            return tag.displayName;
    return {};
}

void TagsController::SetTagShownInList(const std::string& name, bool shown)
{
    for (TagInfo& tag : mTags)
        if (tag.name == name)
            tag.showInMenu = shown;
}

void TagsController::SetHighlightedTag(const std::string& name)
{
    if (mView == nullptr)
        return;
    // The item number given to the view is the tag's position in mTags. An empty name skips the
    // loop and clears the highlight, as an unlisted name does.
    for (size_t index = 0; !name.empty() && index < mTags.size(); ++index)
        if (mTags[index].name == name) {
            mView->SetHighlightedItem(static_cast<int>(index), true);
            return;
        }
    mView->SetHighlightedItem(0, false);
}

bool TagsController::AddPresetsToTag(const std::vector<std::string>& paths, const std::string& tagName)
{
    TagFile tag(tagName, mOwner);
    // Taken before the presets go in: a tag that was hidden and is shown afterwards is missing
    // from the list until Reload.
    const bool wasShown = tag.Data().show_in_menu;
    for (const std::string& path : paths)
        tag.AddPreset(path);
    const bool written = WriteTag(tag, tagName);
    if (written && !wasShown && tag.Data().show_in_menu)
        Reload();
    RefilterTagView();
    return written;
}

bool TagsController::RemovePresetsFromTag(const std::vector<std::string>& paths, const std::string& tagName)
{
    TagFile tag(tagName, mOwner);
    for (const std::string& path : paths)
        tag.RemovePreset(path);
    const bool written = WriteTag(tag, tagName);
    RefilterTagView();
    return written;
}

bool TagsController::RenamePresetInTag(const std::string& oldPath, const std::string& newPath,
                                       const std::string& tagName)
{
    TagFile tag(tagName, mOwner);
    PresetBrowserModel& model = mOwner.GetModel();
    // Entries are compared in their stored form, so both paths are converted first.
    const std::string oldStored = model.ToStoredPresetPath(oldPath, true);
    const std::string newStored = model.ToStoredPresetPath(newPath, true);
    auto& presets = tag.Data().presets;
    const bool hasNew = std::any_of(presets.begin(), presets.end(),
                                    [&newStored](const auto& entry) { return entry.path == newStored; });
    // With entries A and B, renaming A to B drops A and keeps B; with A alone, its entry gets the
    // new path and keeps its place.
    if (hasNew) {
        tag.RemovePreset(oldPath);
    } else {
        for (auto& entry : presets)
            if (entry.path == oldStored)
                entry.path = newStored;
    }
    return WriteTag(tag, tagName);
}

juce::Image TagsController::CreateTagIcon(const std::string& colour, bool round)
{
    juce::Image image(juce::Image::ARGB, kIconSize, kIconSize, true);
    juce::Graphics graphics(image);
    graphics.setColour(AColour::GetColourOrThrow(colour));
    if (round)
        graphics.fillEllipse(0.0f, 0.0f, static_cast<float>(kIconSize), static_cast<float>(kIconSize));
    else
        graphics.fillRoundedRectangle(kSquareOffset, kSquareOffset, kSquareSize, kSquareSize, kSquareCorner);
    return image;
}

bool TagsController::WriteTag(TagFile& tag, const std::string& tagName)
{
    mLastWriteFailure.clear();
    const std::string unchanged = "The tag \"" + tag.Data().display_name + "\" was not changed: ";
    std::string why;
    bool tried = false;
    bool linked = false;
    // The links and the file change together, under the folder's lock.
    const auto link = [&] {
        // The two flags tell the failures apart: `tried` false means the links were not reached,
        // `linked` false that the database refused them, and both true that the file failed after
        // the links were written.
        tried = true;
        return linked = tag.WritePresetLinks();
    };
    if (!tag.WriteLocked(link, false, &why)) {
        if (!tried) {
            mLastWriteFailure = unchanged + "its file could not be written (" + why + ").";
        } else if (!linked) {
            mLastWriteFailure = unchanged + "the preset database could not record it (" +
                                mOwner.GetModel().GetDatabase().LastFailureText() + ").";
        } else {
            // The file is the tag: its links go back to what it holds.
            TagFile(tagName, mOwner).WritePresetLinks();
            mLastWriteFailure = unchanged + "its file could not be written (" + why + ").";
        }
    }
    if (mLastWriteFailure.empty())
        return true;
    // The text stays readable through GetLastWriteFailure until the next write clears it, even
    // when there is no toolbar to show it.
    OLOG("GUI", CLog::kError, mLastWriteFailure);
    if (IBrowserToolbar* toolbar = mOwner.GetToolbar())
        toolbar->TellFailure(mLastWriteFailure);
    return false;
}

void TagsController::RefilterTagView()
{
    if (mOwner.GetBrowsingMode() == kTagViewMode)
        mOwner.filterPresetList(true, true);
}

void TagsController::PostViewRefresh(bool rebuild, bool focusResults)
{
    // The list takes the keys only if the user has not moved on meanwhile.
    mPoster.Post([this, rebuild, focusResults, asked = DeclarativeUI::DeferredKeys()] {
        // Looked at again: the view may have gone since the call was posted.
        if (mView == nullptr)
            return;
        // Asked before the refresh, so nothing the refresh does to the focus can change the
        // answer.
        const bool due = asked.Due();
        mView->RefreshTags(rebuild);
        if (!focusResults || !due)
            return;
        // The page or its result list may be missing; the refresh has been done by then and just
        // the focus stays where it is.
        IPresetBrowserPage* page = mOwner.GetBrowserComponent();
        juce::Component* body = page != nullptr ? page->FindComponent("PRL Body") : nullptr;
        if (body != nullptr)
            DeclarativeUI::KeysRecord::Give(*body);
    });
}

} // namespace Ondrel::JuceOndrelLib
