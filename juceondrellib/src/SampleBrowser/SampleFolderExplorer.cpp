/*
 * Shows a folder tree as one flat list of rows, in which a row's level alone tells its depth and a
 * folder's contents are the deeper rows right below it. A click or key on a folder sets a request
 * flag on its row; ApplyRequests then inserts or removes rows, after which the list is laid out
 * again. Because this shifts indices, the selection and the cue are found again by item name. The
 * names in mOpenPath outlive the rows, and FillItems uses them to reopen one chain of folders
 * after a refill.
 */
#include "SampleBrowser/SampleFolderExplorer.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/builder/SShared.h"
#include <rapidxml/rapidxml.hpp>
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "Utils/XMLDoubleAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/lists/ZoomableComponent.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace fs = std::filesystem;

SampleFolderExplorer::SampleFolderExplorer(const std::string& name, DeclarativeUI::SShared& shared,
                                           const std::string& wildcard, float folderItemOffsetX)
    : NewSampleList(name, shared, wildcard), mFolderItemOffsetX(folderItemOffsetX)
{
}

std::unique_ptr<SampleFolderExplorer> SampleFolderExplorer::Create(rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const double offset = XMLUtils::GetDoubleAttributeWithMax("folder-item-offsetx", node, style,
                                                              shared.mNumericConstants, 20.0,
                                                              std::numeric_limits<double>::max());
    auto explorer = std::make_unique<SampleFolderExplorer>(
        name, shared, XMLUtils::GetAttributeString(shared, "wildcard", node, style, "*.wav"),
        static_cast<float>(offset));
    ReadSampleListAttributes(*explorer, node, shared);
    return explorer;
}

NewSampleBrowserItem& SampleFolderExplorer::AddTreeItem(const std::string& path, std::size_t index, bool isFolder,
                                                        int64_t level, bool isProtected)
{
    auto item = std::make_unique<NewSampleBrowserItem>(path, isProtected, !mTreeMode, &mStyle, false, isFolder,
                                                       mTreeMode);
    // The level has to be right on each row, since Collapse reads it to find where a folder's
    // contents end and LayoutItems to indent.
    item->mLevel = level;
    NewSampleBrowserItem& added = AddItem(std::move(item), static_cast<int64_t>(index));
    added.mContainer = this;
    return added;
}

void SampleFolderExplorer::AddFolderContents(const std::string& folder, std::size_t insertIndex, int64_t level,
                                             bool isProtected)
{
    // Listing errors are logged by the listing; what was read is shown.
    std::size_t index = insertIndex;
    // The index advances with each row, so the block stays contiguous and in listing order: from
    // 3, two sub-folders and one file land at 3, 4 and 5. Subfolders gives bare names that need
    // the folder in front, while SampleFiles already gives full paths.
    for (const std::string& name : SampleFolderListing::Subfolders(folder, {}))
        AddTreeItem((fs::path(folder) / name).string(), index++, true, level, isProtected);
    for (const std::string& path : SampleFolderListing::SampleFiles(folder, mExtensions))
        AddTreeItem(path, index++, false, level, isProtected);
}

void SampleFolderExplorer::FillItems(bool isProtected, bool)
{
    AddFolderContents(mListFolder, 0, 0, isProtected);
    // Rows inserted while walking are walked too: the chain opens level by level.
    std::size_t opened = 0;
    // With Drums and Kicks in mOpenPath, reaching the Drums row inserts its contents just below,
    // and the same loop then meets Kicks among them. The size is read anew on each pass for this
    // reason. If Drums is gone, Kicks is not looked for.
    for (std::size_t i = 0; i < mItems.size() && opened < mOpenPath.size(); ++i) {
        NewSampleBrowserItem& row = *mItems[i];
        if (row.mIsFolder && fs::path(row.GetItemName()).filename() == fs::path(mOpenPath[opened])) {
            Expand(i);
            ++opened;
        }
    }
    ReindexByNames();
}

std::vector<std::string> SampleFolderExplorer::OpenPathOf(const std::string& path) const
{
    std::vector<std::string> names;
    // The path is expected to start with the list folder; only the lengths are compared. For the
    // list folder /s/User, the path /s/User/Drums/Kicks leaves /Drums/Kicks.
    const std::string relative = path.size() > mListFolder.size() ? path.substr(mListFolder.size()) : std::string();
    for (const fs::path& component : fs::path(relative)) {
        const std::string name = component.string();
        // The leading separator comes out of fs::path as a component of its own, one character
        // long, and is dropped here.
        if (name.size() > 1)
            names.push_back(name);
    }
    return names;
}

void SampleFolderExplorer::Expand(std::size_t index)
{
    // The vector holds pointers, so this reference stays good when the insertion below makes the
    // vector reallocate.
    NewSampleBrowserItem& row = *mItems[index];
    const std::string path = row.GetItemName();
    const int64_t level = row.mLevel;
    row.mExpanded = true;
    // Cleared so that the next ApplyRequests does not insert the same contents again.
    row.mExpandRequested = false;
    row.ShowFolderOpen(true);
    row.repaint();
    AddFolderContents(path, index + 1, level + 1, false);
}

void SampleFolderExplorer::Collapse(std::size_t index)
{
    NewSampleBrowserItem& row = *mItems[index];
    const int64_t level = row.mLevel;
    // The first row that is not deeper ends the folder's contents, opened sub-folders included:
    // with levels 0, 1, 2, 1, 0, closing the first row removes the next three.
    while (index + 1 < mItems.size() && mItems[index + 1]->mLevel > level) {
        // Moved out before the erase so that the row is still alive while it is detached from the
        // parent and the listeners; it is destroyed at the end of the pass.
        std::unique_ptr<NewSampleBrowserItem> gone = std::move(mItems[index + 1]);
        mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index + 1));
        removeChildComponent(gone.get());
        gone->RemoveListener(this);
    }
    row.mExpanded = false;
    row.mCollapseRequested = false;
    row.ShowFolderOpen(false);
    row.repaint();
}

void SampleFolderExplorer::ApplyRequests()
{
    // Walks by index because Expand and Collapse change the vector, which would invalidate
    // iterators. Both change only rows after i, so the rows already visited keep their places.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i]->mExpandRequested)
            Expand(i);
        else if (mItems[i]->mCollapseRequested)
            Collapse(i);
    }
    ReindexByNames();
}

void SampleFolderExplorer::ReindexByNames()
{
    // Gives -1 for an empty name and for one whose row is not in the list at present, such as a
    // selected file inside a folder that was closed.
    const auto indexOf = [this](const std::string& name) -> int64_t {
        if (name.empty())
            return -1;
        for (std::size_t i = 0; i < mItems.size(); ++i)
            if (mItems[i]->GetItemName() == name)
                return static_cast<int64_t>(i);
        return -1;
    };
    mSelectedIndex = indexOf(mSelectedName);
    mCueIndex = indexOf(mCueName);
}

void SampleFolderExplorer::ItemSelected(NewSampleBrowserItem* item, bool notify)
{
    if (item == nullptr)
        return;
    // Set before the rows change. A folder opens and closes below itself, so this index still
    // points at the same row afterwards.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i]->GetItemName() == item->GetItemName()) {
            mFocusIndex = static_cast<int64_t>(i);
            break;
        }
    if (!item->mIsFolder) {
        NewSampleList::ItemSelected(item, notify);
        return;
    }
    // The chain is replaced, not extended: opening a second folder beside an open one leaves both
    // open on screen, but a refill reopens just the newer one. Closing Drums/Kicks drops the last
    // name and keeps Drums.
    mOpenPath = OpenPathOf(item->GetItemName());
    if (item->mExpanded) {
        item->mCollapseRequested = true;
        if (!mOpenPath.empty())
            mOpenPath.pop_back();
    } else {
        item->mExpandRequested = true;
    }
    ApplyRequests();
    // JUCE calls resized() from inside setSize when the size changes, so the flag is up for the
    // whole call, including the LayoutItems that computes the height.
    mLayoutGuard = true;
    setSize(getWidth(), LayoutItems());
    mLayoutGuard = false;
    // The earlier setting must be saved before the next line overwrites it.
    mFocusFlag = getWantsKeyboardFocus();
    setWantsKeyboardFocus(true);
    DeclarativeUI::KeysRecord::Give(*this);
}

int SampleFolderExplorer::LayoutItems()
{
    mStyle.keepExtension = false;
    int y = 0;
    // The indent is the level times the offset: level 2 with an offset of 20 starts 40 to the
    // right.
    for (auto& item : mItems)
        y = PlaceRow(*item, y, static_cast<int>(static_cast<float>(item->mLevel) * mFolderItemOffsetX));
    // One row height is left spare at the bottom: 4 rows of 30 ask for 150, and an empty list for
    // 30.
    return (static_cast<int>(mItems.size()) + 1) * RowHeight();
}

void SampleFolderExplorer::SelectCueRow(bool notify)
{
    if (mItems.empty())
        return;
    const int64_t cue = GetSelectedIndex(false);
    // The remainder keeps an index from a longer list within range: 7 on 5 rows gives 2. The empty
    // list has returned above, so there is no division by zero.
    const int64_t index = (cue < 0 ? 0 : cue) % static_cast<int64_t>(mItems.size());
    ItemSelected(mItems[static_cast<std::size_t>(index)].get(), notify);
    SetSelectedIndex(index, notify);
}

void SampleFolderExplorer::PreviewFocusRow()
{
    // Needs a valid mFocusIndex; keyPressed checks it and moves it only within the list before
    // calling.
    const NewSampleBrowserItem& row = *mItems[static_cast<std::size_t>(mFocusIndex)];
    if (!row.mIsFolder && mOwner != nullptr)
        mOwner->LoadCueSample(row.GetItemName(), row.mLevel);
}

bool SampleFolderExplorer::keyPressed(const juce::KeyPress& key)
{
    if (!IndexIsValid(mFocusIndex))
        return false;
    const int64_t before = mFocusIndex;
    NewSampleBrowserItem* row = mItems[static_cast<std::size_t>(mFocusIndex)].get();
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::upKey) {
        if (mFocusIndex > 0) {
            --mFocusIndex;
            PreviewFocusRow();
        }
    } else if (code == juce::KeyPress::downKey) {
        if (mFocusIndex < static_cast<int64_t>(mItems.size()) - 1) {
            ++mFocusIndex;
            PreviewFocusRow();
        }
    } else if (code == juce::KeyPress::leftKey) {
        // At the top level Left goes to the bank list even from an open folder; deeper down it
        // closes an open folder and does nothing on other rows.
        if (row->mLevel == 0) {
            if (mOwner != nullptr)
                mOwner->OnMoveToBankList();
        } else if (row->mIsFolder && row->mExpanded) {
            ItemSelected(row, true);
        }
    } else if (code == juce::KeyPress::rightKey) {
        if (!row->mIsFolder)
            SelectCueRow(false);
        else if (!row->mExpanded)
            ItemSelected(row, true);
    } else if (code == juce::KeyPress::returnKey) {
        if (row->mIsFolder)
            ItemSelected(row, true);
        else
            SelectCueRow(true);
    } else {
        // Unhandled keys return false so that JUCE offers them to the parent; the arrows and
        // Return count as used even when nothing moved.
        return false;
    }
    if (mFocusIndex != before && IndexIsValid(mFocusIndex)) {
        // The row left behind is checked again, because previewing calls the owner in between.
        if (IndexIsValid(before))
            ShowItemBorder(*mItems[static_cast<std::size_t>(before)], false);
        NewSampleBrowserItem& focused = *mItems[static_cast<std::size_t>(mFocusIndex)];
        ShowItemBorder(focused, true);
        if (mScrollContainer != nullptr)
            mScrollContainer->AutoScrollAt(focused.getX(), focused.getY() + focused.getHeight() / 2,
                                           focused.getHeight() / 2, getHeight());
        focused.repaint();
    }
    return true;
}

} // namespace Ondrel::JuceOndrelLib
