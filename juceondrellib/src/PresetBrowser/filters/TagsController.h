#pragma once

#include "PresetBrowser/controller/MessageThreadPoster.h"
#include "PresetBrowser/database/queries/TagRecord.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ITagsListView;
class PresetBrowserController;
class TagFile;

// The user's preset tags inside the browser: the tag list read from the
// database, the tag whose presets the browser shows, and the edit mode in
// which hidden tags are listed too. Presets join and leave a tag through its
// file, whose links the database follows. Message thread only.
class TagsController {
public:
    using TagInfo = TagRecord;

    explicit TagsController(PresetBrowserController& owner) : mOwner(owner) {}
    PresetBrowserController& GetBrowserController() const { return mOwner; }

    // The tag list read again: every tag in edit mode, else only those shown
    // in the menu. Database errors propagate.
    void QueryTags();
    // QueryTags, then the view's items are rebuilt (posted) and the
    // browser's tag menu too.
    void Reload();
    // The view attaches itself; it detaches with nullptr before it goes.
    void SetView(ITagsListView* view);
    ITagsListView* GetView() const { return mView; }
    // Without a view only the name is stored; with one its state follows
    // (posted), and with `focusResults` the result list takes the focus. In
    // the tag view a new name filters the list again at once.
    void SetCurrentTagName(std::string name, bool focusResults = false);
    const std::string& GetCurrentTagName() const { return mCurrentTag; }
    // "Liked" for the favourites view, a listed tag's display name, else "".
    std::string GetCurrentTagDisplayName() const;
    void SetHighlightedTag(const std::string& name);
    bool IsEditMode() const { return mEditMode; }
    void SetEditMode(bool on) { mEditMode = on; }
    const std::vector<TagInfo>& GetTags() const { return mTags; }
    // The listed tag of that name follows a change of its menu flag.
    void SetTagShownInList(const std::string& name, bool shown);

    // False when the tag could not be written: nothing changed, and the panel's error popup tells
    // why (GetLastWriteFailure).
    bool AddPresetsToTag(const std::vector<std::string>& paths, const std::string& tagName);
    bool RemovePresetsFromTag(const std::vector<std::string>& paths, const std::string& tagName);
    // A preset file was renamed or moved: the tag follows it and keeps one entry.
    bool RenamePresetInTag(const std::string& oldPath, const std::string& newPath, const std::string& tagName);
    const std::string& GetLastWriteFailure() const { return mLastWriteFailure; }
    // The small icon beside tag names: a full circle, or a rounded square.
    // Throws for a colour text the colour table does not know.
    static juce::Image CreateTagIcon(const std::string& colour, bool round);

    void SetPoster(MessageThreadPoster::Poster poster) { mPoster.SetPoster(std::move(poster)); }

private:
    // The links first: only when they were written does the file change; a file that could not be
    // written takes the links back to what it holds. A failure is told in the panel.
    bool WriteTag(TagFile& tag, const std::string& tagName);
    // The shown tag's contents follow in the tag view mode.
    void RefilterTagView();
    void PostViewRefresh(bool rebuild, bool focusResults);

    PresetBrowserController& mOwner;
    bool mEditMode = false;
    ITagsListView* mView = nullptr;
    std::vector<TagInfo> mTags;
    std::string mCurrentTag;
    std::string mLastWriteFailure;
    MessageThreadPoster mPoster;
};

} // namespace Ondrel::JuceOndrelLib
