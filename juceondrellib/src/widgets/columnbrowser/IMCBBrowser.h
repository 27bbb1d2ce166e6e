#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/Easing.h"
#include "Utils/SteadyClock.h"
#include "xml/XmlForward.h"

#include <array>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IMCBBrowserItem;
class MCBBrowserListContainer;
class MCBSeparator;
class MCBTreeNode;
class MessagePopup;
class ZoomableComponent;

namespace DeclarativeUI {
class SShared;
}

// The multi-column browser: a tree of items (MCBTreeNode) shown as a row of
// columns, one per tree level, each a MCBBrowserListContainer filled with
// items cloned from the item template. Column 0 lists the root's children,
// column n the children of the node selected (or pre-selected) in column
// n - 1. Navigation pre-selects (the "pre-selected-item" parameters follow)
// and validation selects (the "selected-item" parameters and the four
// signals follow). The row of columns scrolls sideways with an eased
// animation. Concrete browsers supply the tree. Message thread only.
class IMCBBrowser : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::IViewControlledWithParamList,
                    public juce::MessageListener,
                    public juce::Timer {
public:
    // What a column needs to make the item of one row.
    struct ItemInfo {
        bool isFactory = true;
        bool isLeaf = true;
        bool isDeletable = true;
        std::string displayName;
    };

    // The four named text signals of a browser (a dispatcher relays the same names).
    static constexpr std::array<const char*, 4> kSignalNames = {"ItemNameChanged", "ParentItemNameChanged",
                                                                "FirstColumnItemNameChanged", "ItemPathChanged"};

    // The parameter roles, in front of the concrete class's own.
    enum Role : int { kSelectedItem = 0, kPreSelectedItem, kSelectedItemName, kPreSelectedItemName, kLegacyActivated };
    static constexpr int kRoleCount = 5;

    // What groups browsers (the dispatcher) hears from each of them.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnBrowserSignal(IMCBBrowser* browser, const std::string& signalName, const std::string& text) = 0;
        virtual void OnBrowserClicked(IMCBBrowser* browser) = 0;
        virtual void OnBrowserClose(IMCBBrowser* browser) = 0;
    };

    // Reads the attributes (errors throw Ondrel::CException); the children are looked at later.
    IMCBBrowser(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                DeclarativeUI::ParamAttributesWithExpectedNames&& params);
    // A browser without XML and without parameters (all attributes at their defaults).
    explicit IMCBBrowser(const std::string& name);
    ~IMCBBrowser() override;

    // The node shown at row of column listIndex: the path follows each column's (pre-)selected row.
    virtual MCBTreeNode* FindNode(int32_t listIndex, int64_t row);
    // An item of column listIndex was clicked; true when the active node's index path changed.
    virtual bool OnItemClicked(int32_t listIndex, int64_t row);
    // An item was double-clicked: the pre-selected leaf (with pre-selection) or the current leaf is
    // validated, then the browser closes when "close-on-double-click" says so.
    void OnItemDoubleClicked();
    // Makes a shown node the pre-selected (preSelect) or the current node: columns, bound parameters and,
    // for a selected leaf, the four signals follow.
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
    // False when the tree's source is gone: a rebuild then keeps the tree shown. Base: true.
    virtual bool CanCreateDataTree() { return true; }

    // Builds the tree afresh (the concrete tree, the dummy item, the rule files, the node filter, the sort)
    // and shows the default item in the columns.
    void Reload();
    // True when a node below the root has that path.
    bool HasItem(const std::string& path) const;
    // The column at index, made from the list template (with its own item template copy) when missing.
    // Without templates it throws Ondrel::CException.
    MCBBrowserListContainer* GetOrCreateList(size_t index, bool* created = nullptr);

    // The confirmed deletion: the selection moves off the node first (to the next item of its column,
    // wrapping, or with a single item back to the previous one), then the node leaves the tree. False, with
    // nothing changed, when DeleteItem refuses.
    bool DeleteNode(MCBTreeNode* node);
    // Takes a shown node and its children out of the tree.
    void RemoveNodeFromTree(MCBTreeNode* node);
    // Picks a random leaf, within the categories of the random restriction file when one is set, and
    // selects it.
    void SelectRandomObject();

    // Shows the node in its column as pre-selected (pre-selection on or preSelect) or current, and its
    // children in the next column.
    void ShowNode(MCBTreeNode* node, bool preSelect);
    // Moves the pre-selected (preSelect) or current node by offset items, crossing into neighbouring folders
    // (or wrapping); the columns along the new path follow. False when there is nowhere to go.
    bool MoveSelection(int offset, bool preSelect, bool wrap, bool descendToLeaf);
    // To the parent (left arrow) and to the first child (right arrow); the keyboard focus follows.
    bool SelectParent(bool preSelect);
    bool SelectFirstChild(bool preSelect);
    // A column that got the keyboard focus (Tab) becomes the current one: the node of the current path in it
    // is selected, so that the arrows and Return act there.
    void OnListFocused(const MCBBrowserListContainer& list);
    // Brings the columns in line with the current node after a rebuild (only while showing).
    void RefreshColumns();
    // Keeps n columns; the others leave once the row has scrolled to show the last one kept.
    void SetVisibleListCount(size_t n);
    // Every item and content of every column laid out again.
    void RelayoutLists();
    // The pre-selected node with pre-selection on, else the current node.
    MCBTreeNode* GetActiveNode() const;
    MCBTreeNode* GetRoot() const { return mRoot.get(); }
    // The row's flags and name from FindNode: all true and no name when there is no node.
    virtual ItemInfo GetItemInfo(int32_t listIndex, int64_t row);

    // Emits one of the four named signals (when something asked for it) and tells the dispatcher; any other
    // name is logged.
    void EmitNamedSignal(const std::string& name, const std::string& text);
    // "ItemNameChanged", "ParentItemNameChanged", "FirstColumnItemNameChanged", "ItemPathChanged".
    bool RegisterSignalImpl(const std::string& name) override;

    // Shows the browser, rebuilds the tree and takes the keyboard focus.
    void Open() override;
    // Gives up the keyboard focus; under a dispatcher the dispatcher decides, else the browser hides.
    void Close() override;

    // --- juce::Component / SmartComponent / IViewControlled ---------------------------
    void mouseEnter(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    // Templates, declared columns, the first tree and the dedicated templates (errors throw).
    void UpdateAfterChildrenLoading() override;
    // The shared confirmation popup; clicks on the main component reach the browser.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    // Only the "legacy-activated" role: the tree is rebuilt with the new flag.
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void handleMessage(const juce::Message&) override {}
    // One step of the scroll animation.
    void timerCallback() override;

    // --- what the items, the columns and the dispatcher read or set -------------------
    bool IsPreSelectionOn() const { return mPreSelection; }
    bool ClosesOnDoubleClick() const { return mCloseOnDoubleClick; }
    bool UsesFactoryUserPath() const { return mUsesFactoryUserPath; }
    const std::string& GetDefaultItemName() const { return mDefaultItem; }
    MCBTreeNode* GetPreSelectedNode() const { return mPreSelectedNode; }
    MCBTreeNode* GetCurrentNode() const { return mCurrentNode; }
    void SetCurrentNode(MCBTreeNode* node) { mCurrentNode = node; }
    // Columns with several items per row turn the arrow-key navigation off.
    void SetKeyNavigationEnabled(bool enabled) { mKeyNavigationEnabled = enabled; }
    bool IsKeyNavigationEnabled() const { return mKeyNavigationEnabled; }
    // The icon texts the columns give leaf and folder rows (normal, active).
    const std::string& GetIconText(bool leaf, bool active) const;
    void SetDispatcher(Listener* dispatcher) { mDispatcher = dispatcher; }
    Listener* GetDispatcher() const { return mDispatcher; }
    const std::vector<MCBBrowserListContainer*>& GetLists() const { return mLists; }
    size_t GetCurrentListIndex() const { return mCurrentListIndex; }
    bool IsAnimating() const { return mAnimating; }
    Easing::EasingType GetEasing() const { return mEasing; }
    uint64_t GetAnimationDurationMs() const { return mAnimationDurationMs; }
    IMCBBrowserItem* GetItemTemplate() const { return mItemTemplate.get(); }
    // The animation's clock (tests step it).
    SteadyClock& GetClock() { return mClock; }
    // The templates of a browser built in code, not from XML (the columns are then made unplaced).
    void SetTemplates(std::unique_ptr<MCBBrowserListContainer> listTemplate,
                      std::unique_ptr<IMCBBrowserItem> itemTemplate);
    // The parameter of a role; kNoParamId when it is not bound.
    DeclarativeUI::ParamId RoleId(int role) const;

protected:
    // "CloseBrowser", "OpenBrowser", "Previous", "Next", "NavigateToPrevious", "NavigateToNext", "Validate",
    // "Back", "ToggleVisibleBrowser", "SelectRandom", "RefreshData", "SetItemsBGActiveColor".
    bool RegisterSlotImpl(const std::string& name) override;
    // Runs a GUI event's work; an exception (a configuration error reached after the build) is logged instead
    // of leaving the event callback, which would end the host. Returns what the work returned (false after
    // an exception).
    bool GuardedCheck(const std::function<bool()>& work);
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
    // The tree built afresh, up to the sort, and the default item made current (and pre-selected).
    void RebuildTree();

    // The slots' bodies.
    void Validate();
    void Back();
    void SetItemsBGActiveColor(const std::string& text);

    std::unique_ptr<MCBTreeNode> mRoot;
    // Bumped whenever nodes are freed, so that a confirmation opened before never uses a freed node.
    uint64_t mTreeGeneration = 0;
    MessagePopup* mMessagePopup = nullptr;
    using TextSignal = DeclarativeUI::NamedSignal<void(const std::string&)>;
    std::array<std::unique_ptr<TextSignal>, 4> mSignals;

    DeclarativeUI::SShared* mShared = nullptr;
    bool mLegacyActivated = false;
    bool mUseBrowsingRotation = false;
    bool mCloseOnEscape = true;
    bool mCloseOnDoubleClick = true;
    bool mCloseOnReturn = true;
    bool mCloseOnClick = true;
    bool mUsesFactoryUserPath = true;
    bool mNotifyParamChange = true;
    std::string mRandomRestrictionFile;
    std::string mMergeDelimiter, mReorderFile, mDummyItem, mReorderUnlistedContentFile, mUnlistedContentCategory,
        mRegroupAndRenameFile;
    std::string mZoomableComponentName, mListContainerName, mListTemplateName, mItemTemplateName,
        mSeparatorTemplateName;
    DeclarativeUI::SmartComponent* mListContainer = nullptr;
    std::unique_ptr<MCBBrowserListContainer> mListTemplate;
    std::unique_ptr<IMCBBrowserItem> mItemTemplate;
    std::unique_ptr<MCBSeparator> mSeparatorTemplate;
    size_t mCurrentListIndex = 0;
    std::vector<MCBBrowserListContainer*> mLists;
    std::vector<MCBBrowserListContainer*> mListsPendingRemoval;
    // Columns made without a list container to hold them.
    std::vector<std::unique_ptr<MCBBrowserListContainer>> mUnplacedLists;
    ZoomableComponent* mZoomableComponent = nullptr;
    bool mPreSelection = true;
    bool mSelectOnClick = true;
    bool mKeyNavigationEnabled = true;
    std::string mDefaultItem;
    MCBTreeNode* mPreSelectedNode = nullptr;
    MCBTreeNode* mCurrentNode = nullptr;
    bool mDefaultItemNotFound = false;
    bool mAnimating = false;
    uint64_t mAnimationDurationMs = 250;
    int32_t mAnimationStartPosition = 0;
    int32_t mAnimationTargetPosition = 0;
    SteadyClock::TimePoint mAnimationStartTime;
    SteadyClock::TimePoint mAnimationEndTime;
    Easing::EasingType mEasing = Easing::InQuad;
    std::string mLeafIconText, mLeafIconTextActive, mNodeIconText, mNodeIconTextActive;
    Listener* mDispatcher = nullptr;
    std::optional<std::function<bool(MCBTreeNode*)>> mNodeFilter;

private:
    void ReadAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    // The declared template of that kind taken out of the children; throws when it is missing.
    template <class T>
    std::unique_ptr<T> TakeTemplate(const std::string& name, const char* kind);
    void MakeDedicatedTemplates();
    std::unique_ptr<IMCBBrowserItem> CopyOfItemTemplate(IMCBBrowserItem& declared, const std::string& id) const;
    // Destroys the columns that wait for the end of the scroll (declared ones are only emptied).
    void RemovePendingLists();
    // Moves the view (at once or animated) so that the last column kept shows.
    void ScrollToList(size_t n);
    void MoveViewTo(int x);
    void WriteSelectionParameters(const MCBTreeNode& node, int pathRole, int nameRole);
    // Columns 0 to the node's own list the folders along its path, each with the path's row selected.
    void ShowPathTo(const MCBTreeNode& node, bool preSelect);
    // The column d when it exists (no creation).
    MCBBrowserListContainer* ListAt(size_t d) const;
    bool KeyPressedUnguarded(const juce::KeyPress& key);
    bool OnItemClickedUnguarded(int32_t listIndex, int64_t row);

    SteadyClock mClock;
};

} // namespace Ondrel::JuceOndrelLib
