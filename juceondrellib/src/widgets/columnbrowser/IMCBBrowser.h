#pragma once

#include "DeclarativeUI/NamedSignal.h"
#include "DeclarativeUI/SmartComponent.h"

#include <array>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

class MCBTreeNode;
class MessagePopup;

// The multi-column browser as its columns and items see it: node look-ups by
// column and row, the item click, selection, deletion and closing, the row
// information a column needs to make an item, and the settings the items and
// columns read. Message thread only.
//
// TEMPORARY: the tree, the random pick and the deletion are here; the
// columns, templates, XML attributes, signals and slots come with the rest of
// the browser. Bodies marked TEMPORARY below do nothing yet or only keep the
// tree-side state (current and pre-selected node), not the columns.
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
    // Makes a shown node the pre-selected (preSelect) or the current node. TEMPORARY: the columns, the
    // signals and the bound parameters do not follow yet.
    virtual void SelectNode(MCBTreeNode* node, bool preSelect, bool fromNavigation);
    // Asks for confirmation in the shared message popup; "Ok" runs DeleteNode. Nothing for a null node or
    // without a popup.
    virtual void DeleteItemWithConfirmation(MCBTreeNode* node);
    // Removes what the node stands for (a file, an entry); true when done.
    virtual bool DeleteItem(MCBTreeNode* node) = 0;
    // Writes what the browser edits; nothing in the browser itself calls it.
    virtual void Save() = 0;
    // Orders the tree after the rules applied. Base: nothing.
    virtual void SortTree() {}
    // The node to show first, or null.
    virtual MCBTreeNode* GetDefaultItem() = 0;
    // (Re)builds the tree under the root.
    virtual void CreateDataTree() = 0;

    // Builds the tree afresh (the concrete tree, the dummy item, the rule files, the node filter, the sort)
    // and shows the default item. TEMPORARY: the columns do not follow yet.
    void Reload();
    // True when a node below the root has that path.
    bool HasItem(const std::string& path) const;

    // The confirmed deletion: the selection moves off the node first (to the next item, wrapping, or with a
    // single item in its column back to the previous one), then the node leaves the tree. False, with
    // nothing changed, when DeleteItem refuses.
    bool DeleteNode(MCBTreeNode* node);
    // Takes a shown node and its children out of the tree.
    void RemoveNodeFromTree(MCBTreeNode* node);
    // Picks a random leaf, within the categories of the random restriction file when one is set, and
    // selects it.
    void SelectRandomObject();

    // Shows the node as pre-selected (pre-selection on or preSelect) or current. TEMPORARY: state only.
    void ShowNode(MCBTreeNode* node, bool preSelect);
    // Moves the pre-selected (preSelect) or current node by offset items; false when there is none.
    // TEMPORARY: state only, the columns do not follow yet.
    bool MoveSelection(int offset, bool preSelect, bool wrap, bool descendToLeaf);
    // Brings the columns in line with the tree after a change. TEMPORARY: nothing.
    void RefreshColumns();
    // The pre-selected node with pre-selection on, else the current node.
    MCBTreeNode* GetActiveNode() const;
    MCBTreeNode* GetRoot() const { return mRoot.get(); }
    // The row's flags and name from FindNode: all true and no name when there is no node.
    virtual ItemInfo GetItemInfo(int32_t listIndex, int64_t row);

    // Emits one of the four named signals (when something asked for it); any other name is logged.
    void EmitNamedSignal(const std::string& name, const std::string& text);
    // "ItemNameChanged", "ParentItemNameChanged", "FirstColumnItemNameChanged", "ItemPathChanged".
    bool RegisterSignalImpl(const std::string& name) override;

    // Shows the browser, rebuilds the tree and takes the keyboard focus.
    void Open() override;
    // Gives up the keyboard focus and hides. TEMPORARY: a dispatcher is not told yet.
    void Close() override;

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
    // "CloseBrowser", "OpenBrowser", "ToggleVisibleBrowser", "SelectRandom", "RefreshData". TEMPORARY: the
    // navigation slots and "SetItemsBGActiveColor" come with the navigation and the templates.
    bool RegisterSlotImpl(const std::string& name) override;
    // Runs a GUI event's work; an exception (a configuration error reached after the build) is logged instead
    // of leaving the event callback, which would end the host.
    void Guarded(const std::function<void()>& work);

    // A node the browser adds itself (the dummy item, folders the rules need).
    static std::unique_ptr<MCBTreeNode> CreateFolderNode(const std::string& name, bool isLeaf);
    // The "dummy-item" path: its folders made when missing, its last part a leaf marked dummy.
    void CreateDummyItem();
    // The four rule steps, with the legacy flag.
    void ApplyRuleFiles();
    // Post-order: drops every node below node that the node filter rejects.
    void PruneTree(MCBTreeNode& node);

    // Replaces the whole tree; the selection is cleared and confirmations still open are voided.
    void ReplaceTree(std::unique_ptr<MCBTreeNode> root);

    std::unique_ptr<MCBTreeNode> mRoot;
    // Bumped whenever nodes are freed, so that a confirmation opened before never uses a freed node.
    uint64_t mTreeGeneration = 0;
    MessagePopup* mMessagePopup = nullptr;
    using TextSignal = DeclarativeUI::NamedSignal<void(const std::string&)>;
    static constexpr std::array<const char*, 4> kSignalNames = {"ItemNameChanged", "ParentItemNameChanged",
                                                                "FirstColumnItemNameChanged", "ItemPathChanged"};
    std::array<std::unique_ptr<TextSignal>, 4> mSignals;
    std::string mRandomRestrictionFile;
    // TEMPORARY: set by the concrete browser or a test until the XML attributes are read.
    std::string mDummyItem;
    std::string mMergeDelimiter, mReorderFile, mReorderUnlistedContentFile, mUnlistedContentCategory,
        mRegroupAndRenameFile;
    bool mLegacyActivated = false;
    std::optional<std::function<bool(MCBTreeNode*)>> mNodeFilter;
    bool mUseBrowsingRotation = false;
    bool mPreSelection = true;
    bool mCloseOnDoubleClick = true;
    bool mKeyNavigationEnabled = true;
    MCBTreeNode* mPreSelectedNode = nullptr;
    MCBTreeNode* mCurrentNode = nullptr;
    std::string mLeafIconText, mLeafIconTextActive, mNodeIconText, mNodeIconTextActive;
};

} // namespace Ondrel::JuceOndrelLib
