#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

class MCBTreeNode;

// The multi-column browser as its columns and items see it: node look-ups by
// column and row, the item click, selection, deletion and closing, the row
// information a column needs to make an item, and the settings the items and
// columns read. Message thread only.
//
// TEMPORARY: only the part its columns and items use; the browser's tree,
// columns, templates, navigation, signals and slots come with the browser
// itself. Bodies marked TEMPORARY below do nothing yet.
class IMCBBrowser : public DeclarativeUI::SmartComponent {
public:
    // What a column needs to make the item of one row.
    struct ItemInfo {
        bool isFactory = true;
        bool isLeaf = true;
        bool isDeletable = true;
        std::string displayName;
    };

    explicit IMCBBrowser(const std::string& name);
    ~IMCBBrowser() override;

    // The node shown at row of column listIndex; null when there is none. TEMPORARY: always null.
    virtual MCBTreeNode* FindNode(int32_t listIndex, int64_t row);
    // An item of column listIndex was clicked. TEMPORARY: nothing.
    virtual void OnItemClicked(int32_t listIndex, int64_t row);
    // Makes node the current selection. TEMPORARY: nothing.
    virtual void SelectNode(MCBTreeNode* node, bool notify, bool fromParameter);
    // Asks the user, then deletes the node. TEMPORARY: nothing.
    virtual void DeleteItemWithConfirmation(MCBTreeNode* node);
    // The row's flags and name from FindNode: all true and no name when there is no node.
    virtual ItemInfo GetItemInfo(int32_t listIndex, int64_t row);

    // TEMPORARY: SmartComponent's handling; the browser's own comes with it.
    void mouseEnter(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;

    // The settings the items read.
    bool IsPreSelectionOn() const { return mPreSelection; }
    bool ClosesOnDoubleClick() const { return mCloseOnDoubleClick; }
    MCBTreeNode* GetPreSelectedNode() const { return mPreSelectedNode; }
    MCBTreeNode* GetCurrentNode() const { return mCurrentNode; }
    void SetCurrentNode(MCBTreeNode* node) { mCurrentNode = node; }
    // Columns with several items per row turn the arrow-key navigation off.
    void SetKeyNavigationEnabled(bool enabled) { mKeyNavigationEnabled = enabled; }
    bool IsKeyNavigationEnabled() const { return mKeyNavigationEnabled; }
    // The icon texts the columns give leaf and folder rows (normal, active).
    const std::string& GetIconText(bool leaf, bool active) const;

protected:
    bool mPreSelection = true;
    bool mCloseOnDoubleClick = true;
    bool mKeyNavigationEnabled = true;
    MCBTreeNode* mPreSelectedNode = nullptr;
    MCBTreeNode* mCurrentNode = nullptr;
    std::string mLeafIconText, mLeafIconTextActive, mNodeIconText, mNodeIconTextActive;
};

} // namespace Ondrel::JuceOndrelLib
