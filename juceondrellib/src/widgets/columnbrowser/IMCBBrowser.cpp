/*
 * Shows a tree as a row of list columns, one per depth, and moves a selection through it. Clicks,
 * keys and slots lead to SelectNode, which fills columns through ShowNode, marks rows, emits
 * signals and writes parameters. Two cursors, the current and the pre-selected node, point into
 * the tree owned by mRoot, so replacing or removing nodes has to reset them and raise
 * mTreeGeneration. Columns that drop out wait in mListsPendingRemoval, usually until a scroll
 * ends. Attributes must be read before UpdateAfterChildrenLoading, which takes the templates,
 * collects the columns and builds the tree.
 */
#include "widgets/columnbrowser/IMCBBrowser.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "ColumnBrowser/MCBRuleFiles.h"
#include "ColumnBrowser/MCBTreeNode.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "files/Resources.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "dialogs/MessagePopup.h"
#include "widgets/columnbrowser/BrowserShowing.h"
#include "widgets/columnbrowser/IMCBBrowserItem.h"
#include "widgets/columnbrowser/MCBBrowserListContainer.h"
#include "widgets/columnbrowser/MCBSeparator.h"
#include "widgets/lists/ZoomableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// Fifty steps a second while a scroll runs.
constexpr int kAnimationPeriodMs = 20;
// A longer scroll is no animation any more; it also keeps the end time far from overflow.
constexpr double kMaxAnimationMs = 60000.0;
// Columns are made one per tree level: a hostile tree this deep would make thousands of them.
constexpr size_t kMaxLists = 256;

// Null and a node without an index in a parent both count as not shown. Code that has passed this
// check may therefore read the index directly, as RemoveNodeFromTree does.
bool IsShownNode(const MCBTreeNode* node)
{
    return node != nullptr && node->GetIndexInParent().has_value();
}

// The walk starts at the parent, so a node is not its own ancestor. A null node has no ancestors.
bool IsProperAncestor(const MCBTreeNode* ancestor, const MCBTreeNode* node)
{
    for (const MCBTreeNode* up = node != nullptr ? node->GetParent() : nullptr; up != nullptr; up = up->GetParent())
        if (up == ancestor)
            return true;
    return false;
}

// The depth is the column number. The root has depth -1 and is clamped to 0, since a cast of -1 to
// size_t would give a huge column.
size_t ColumnOf(const MCBTreeNode& node)
{
    return node.GetDepth() < 0 ? 0 : static_cast<size_t>(node.GetDepth());
}

// A node without an index gives kNoRow, the marker the columns also use for "no row selected".
uint64_t RowOf(const MCBTreeNode& node)
{
    return node.GetIndexInParent().value_or(MCBBrowserListContainer::kNoRow);
}

// The node's ancestor shown in column 0 (itself there).
const MCBTreeNode* TopAncestor(const MCBTreeNode& node)
{
    const MCBTreeNode* top = &node;
    // Stops at the node whose parent is the root. In root > A > B > C, starting from C, the walk
    // passes B and ends at A, because the root has no parent.
    while (top->GetParent() != nullptr && top->GetParent()->GetParent() != nullptr)
        top = top->GetParent();
    return top;
}

// Asks for repaints of the items, the content and the list, and changes no bounds and no rows.
// Entries can be null because a row's item may not have been made yet.
void RelayoutColumn(MCBBrowserListContainer& list)
{
    for (IMCBBrowserItem* item : list.GetItems())
        if (item != nullptr)
            item->repaint();
    if (SmartComponent* content = list.GetAttachedComponent())
        content->repaint();
    list.repaint();
}

// Makes the item of a row that exists but has none yet. A row past the end, or one that already
// has its item, is left alone.
void EnsureItem(MCBBrowserListContainer& list, uint64_t row)
{
    const auto& items = list.GetItems();
    if (row < items.size() && items[row] == nullptr)
        list.CreateVisibleItems(static_cast<int64_t>(row));
}

// Null has two meanings here: the row is past the end, or its item has not been made. Callers that
// need the item call EnsureItem first.
IMCBBrowserItem* ItemOf(const MCBBrowserListContainer& list, uint64_t row)
{
    const auto& items = list.GetItems();
    return row < items.size() ? items[row] : nullptr;
}

// Goes depth first and takes a list before the lists nested in it. The order matters, because
// UpdateAfterChildrenLoading turns the position in this vector into the column index.
void CollectLists(const SmartComponent& component, std::vector<MCBBrowserListContainer*>& out)
{
    for (const auto& entry : component.GetSmartChildren()) {
        if (entry.child == nullptr)
            continue;
        if (auto* list = dynamic_cast<MCBBrowserListContainer*>(entry.child.get()))
            out.push_back(list);
        CollectLists(*entry.child, out);
    }
}

// The browser's own five names go before the names the caller expects, so that a role number can
// index the parameter ids directly in RoleId. A new role has to keep this order in step with the
// role constants.
DeclarativeUI::ParamAttributesWithExpectedNames WithBrowserRoles(DeclarativeUI::ParamAttributesWithExpectedNames params)
{
    std::vector<std::string> names = {"selected-item", "pre-selected-item", "selected-item-name",
                                      "pre-selected-item-name", "legacy-activated"};
    names.insert(names.end(), params.expectedNames.begin(), params.expectedNames.end());
    params.expectedNames = std::move(names);
    return params;
}

void LogGuiError(const std::exception& e)
{
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, e.what());
}

} // namespace

// --- construction ---------------------------------------------------------------------------

IMCBBrowser::IMCBBrowser(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                         DeclarativeUI::ParamAttributesWithExpectedNames&& params)
    : SmartComponent(name), IViewControlledWithParamList(WithBrowserRoles(std::move(params)), this), mShared(&shared)
{
    // The qualified name reaches the listener base's member; a plain "name" would be the
    // constructor's parameter.
    ISmartComponentListener::name = name;
    if (node != nullptr)
        ReadAttributes(node, shared);
}

// Builds a browser without XML: no attributes are read and no parameter names are expected.
// Templates can be handed over with SetTemplates.
IMCBBrowser::IMCBBrowser(const std::string& name)
    : SmartComponent(name), IViewControlledWithParamList(DeclarativeUI::ParamAttributesWithExpectedNames{}, this)
{
    ISmartComponentListener::name = name;
}

IMCBBrowser::~IMCBBrowser()
{
    // Ends the callbacks before the members that timerCallback uses are destroyed.
    stopTimer();
}

void IMCBBrowser::ReadAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The three readers below differ in what they do with the text. A flag changes its field only
    // when the attribute is present, while the two text readers pass the field's present value as
    // the fallback, so member defaults survive an absent attribute.
    const auto flag = [&](const char* attribute, bool& field) {
        if (const auto value = XMLUtils::GetOptionalBoolAttribute(attribute, node, style, shared.mNumericConstants))
            field = *value;
    };
    const auto literal = [&](const char* attribute, std::string& field) {
        field = XMLUtils::GetStringAttribute(attribute, node, style, field);
    };
    // Unlike literal, this one hands the shared builder state to the lookup. File names that are
    // read as literals stay as written in the XML.
    const auto substituted = [&](const char* attribute, std::string& field) {
        field = XMLUtils::GetAttributeString(shared, attribute, node, style, field);
    };
    literal("default-item", mDefaultItem);
    flag("use-browsing-rotation", mUseBrowsingRotation);
    flag("pre-selection", mPreSelection);
    flag("close-on-click", mCloseOnClick);
    flag("close-on-double-click", mCloseOnDoubleClick);
    flag("close-on-return", mCloseOnReturn);
    flag("close-on-escape", mCloseOnEscape);
    flag("uses-factory-user-path", mUsesFactoryUserPath);
    flag("notify-param-change", mNotifyParamChange);
    literal("random-restriction-file", mRandomRestrictionFile);
    literal("merge-similar-node-delimiter", mMergeDelimiter);
    substituted("reorder-file", mReorderFile);
    literal("regroup-and-rename-file", mRegroupAndRenameFile);
    literal("reorder-unlisted-content", mReorderUnlistedContentFile);
    literal("unlisted-content-category", mUnlistedContentCategory);
    // A file for unlisted content needs a category to put that content in, so the second attribute
    // becomes mandatory once the first is set.
    if (!mReorderUnlistedContentFile.empty())
        XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute("unlisted-content-category", node, style), __FILE__,
                                          __LINE__, "unlisted-content-category", {});
    flag("select-on-click", mSelectOnClick);
    literal("dummy-item", mDummyItem);
    substituted("zoomable-component", mZoomableComponentName);
    substituted("list-container", mListContainerName);
    substituted("list-template", mListTemplateName);
    substituted("item-template", mItemTemplateName);
    substituted("separator-template", mSeparatorTemplateName);
    // Fractions are cut and long times capped: 250.7 becomes 250 and 90000 becomes 60000. Zero,
    // negative, infinite and NaN values give 0, which ScrollToList takes as a jump without
    // animation. The finite check has to come before the cast, which is undefined for such values.
    if (const auto [found, value] = XMLUtils::GetOptionalNumberAttribute("animation-duration-ms", node, style); found)
        mAnimationDurationMs = std::isfinite(value) && value > 0.0
                                   ? static_cast<uint64_t>(std::min(value, kMaxAnimationMs))
                                   : 0;
    mEasing = Easing::GetEasingTypeFromString(XMLUtils::GetAttributeString(shared, "easing", node, style, "InQuad"));
    substituted("leaf-icon-text", mLeafIconText);
    substituted("leaf-icon-text-active", mLeafIconTextActive);
    substituted("node-icon-text", mNodeIconText);
    substituted("node-icon-text-active", mNodeIconTextActive);
}

// A role outside the known ids gives kNoParamId, so callers can ask for a parameter that was not
// declared and simply skip it.
DeclarativeUI::ParamId IMCBBrowser::RoleId(int role) const
{
    return role >= 0 && static_cast<size_t>(role) < mParamIds.size() ? mParamIds[static_cast<size_t>(role)]
                                                                      : DeclarativeUI::kNoParamId;
}

// Takes ownership of both templates and leaves existing columns as they are.
// UpdateAfterChildrenLoading assigns both members again, and sets them to null when no template
// names are declared.
void IMCBBrowser::SetTemplates(std::unique_ptr<MCBBrowserListContainer> listTemplate,
                               std::unique_ptr<IMCBBrowserItem> itemTemplate)
{
    mListTemplate = std::move(listTemplate);
    mItemTemplate = std::move(itemTemplate);
}

// --- children ------------------------------------------------------------------------------

template <class T>
std::unique_ptr<T> IMCBBrowser::TakeTemplate(const std::string& name, const char* kind)
{
    // No name means no template, which is allowed; a name that finds no child is an error and
    // throws.
    if (name.empty())
        return nullptr;
    // Detaching makes the template ours and takes it out of the browser's children, so a list
    // template is not collected as a column later. When the class check below fails, the detached
    // child is destroyed with this pointer.
    std::unique_ptr<SmartComponent> taken = DetachSmartChild(name, true);
    if (taken == nullptr)
        throw CException(std::string("The declared ") + kind + " " + name + " could not be found !", __FILE__,
                         __LINE__);
    // A child of another class leaves the template empty.
    if (dynamic_cast<T*>(taken.get()) == nullptr)
        return nullptr;
    // Released only after the cast has been proved to work, so one owner holds the object at each
    // moment.
    return std::unique_ptr<T>(static_cast<T*>(taken.release()));
}

std::unique_ptr<IMCBBrowserItem> IMCBBrowser::CopyOfItemTemplate(IMCBBrowserItem& declared,
                                                                 const std::string& id) const
{
    std::unique_ptr<IMCBBrowserItem> copy = declared.CreateItem(id);
    copy->InitFromTemplate(declared, -1, {});
    return copy;
}

void IMCBBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (!mZoomableComponentName.empty())
        mZoomableComponent = GetRequiredChildAs<ZoomableComponent>(mZoomableComponentName, true);
    mListContainer = mListContainerName.empty() ? nullptr : FindChild(mListContainerName, true);
    // The templates leave the children before CollectLists runs; otherwise the list template would
    // become a column of its own.
    mItemTemplate = TakeTemplate<IMCBBrowserItem>(mItemTemplateName, "item template");
    mListTemplate = TakeTemplate<MCBBrowserListContainer>(mListTemplateName, "list template");
    mSeparatorTemplate = TakeTemplate<MCBSeparator>(mSeparatorTemplateName, "separator template");

    mLists.clear();
    CollectLists(*this, mLists);
    // Declared columns are numbered by their order in the component tree, and that number is the
    // depth they list.
    for (size_t i = 0; i < mLists.size(); ++i) {
        mLists[i]->SetBrowser(this);
        mLists[i]->SetListIndex(static_cast<int32_t>(i));
    }
    mCurrentListIndex = mLists.empty() ? 0 : mLists.size() - 1;

    // The columns must be collected before the tree is built, because the count set below works on
    // mLists.
    RebuildTree();
    // A leaf needs the columns down to its own, a folder one more for its children. At depth 2
    // that is 3 columns for a leaf and 4 for a folder.
    if (mCurrentNode != nullptr)
        SetVisibleListCount(ColumnOf(*mCurrentNode) + (mCurrentNode->IsLeaf() ? 0 : 1) + 1);
    MakeDedicatedTemplates();
}

// Gives each column in mLists its own item template: a declared item that names the column wins,
// and the browser's default fills the gaps. Separators are handed out by name as well, but a
// column can do without one.
void IMCBBrowser::MakeDedicatedTemplates()
{
    // Several columns may share a name, so the result is a list, and each match gets a separate
    // copy. A name that fits no column is silently ignored.
    const auto listsNamed = [this](const std::string& name) {
        std::vector<MCBBrowserListContainer*> found;
        for (MCBBrowserListContainer* list : mLists)
            if (list->getName().toStdString() == name)
                found.push_back(list);
        return found;
    };
    std::vector<IMCBBrowserItem*> items;
    std::vector<MCBSeparator*> separators;
    // Looks at direct children only. The default templates are no longer among them, since
    // TakeTemplate has detached those.
    for (const auto& entry : GetSmartChildren()) {
        if (auto* item = dynamic_cast<IMCBBrowserItem*>(entry.child.get()))
            items.push_back(item);
        else if (auto* separator = dynamic_cast<MCBSeparator*>(entry.child.get()))
            separators.push_back(separator);
    }
    for (IMCBBrowserItem* item : items) {
        for (const std::string& listName : item->GetListNames())
            for (MCBBrowserListContainer* list : listsNamed(listName))
                list->SetItemTemplate(CopyOfItemTemplate(*item, "Template_Item"));
        // The declared item served as a pattern and must not be drawn itself. juce's
        // removeChildComponent takes it off the screen without deleting it.
        removeChildComponent(item);
    }
    for (MCBBrowserListContainer* list : mLists) {
        // A column that got its template in the loop above keeps it.
        if (list->GetItemTemplate() != nullptr)
            continue;
        if (mItemTemplate == nullptr)
            throw CException("List " + list->getName().toStdString() +
                                 " has no dedicated item template, and there is no default item template in browser",
                             __FILE__, __LINE__);
        list->SetItemTemplate(CopyOfItemTemplate(*mItemTemplate, "Template_Item"));
    }
    // Each named column gets its own clone with the declared bounds, set up with kNoRow because it
    // belongs to no row yet. The direction decides the slot: a vertical separator goes between
    // columns, any other between rows.
    for (MCBSeparator* separator : separators) {
        for (const std::string& listName : separator->mListNames)
            for (MCBBrowserListContainer* list : listsNamed(listName)) {
                auto copy = separator->Clone("tmp", separator->mShared);
                copy->setBounds(separator->getBounds());
                list->SetUpSeparator(*copy, *separator, MCBBrowserListContainer::kNoRow,
                                     MCBBrowserListContainer::kNoRow, 0, 0);
                if (separator->mIsVertical)
                    list->SetColumnSeparatorTemplate(std::move(copy));
                else
                    list->SetRowSeparatorTemplate(std::move(copy));
            }
        removeChildComponent(separator);
    }
}

void IMCBBrowser::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    // The popup lives elsewhere in the GUI, so it is looked up here, once the components have been
    // loaded, and not while the children load.
    mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, "MessagePopup");
    // Listening on the root component brings its clicks to onSmartComponentClicked, not just those
    // on the browser.
    if (shared.mRootComponent != nullptr)
        shared.mRootComponent->AddListener(this);
}

// Returns the column at the index and makes it if needed, together with the missing ones before
// it. Making one needs both the list and the item template and an index below kMaxLists; otherwise
// it throws before anything has changed. The "created" flag is optional.
MCBBrowserListContainer* IMCBBrowser::GetOrCreateList(size_t index, bool* created)
{
    if (index < mLists.size() && mLists[index] != nullptr) {
        if (created != nullptr)
            *created = false;
        return mLists[index];
    }
    if (mListTemplate == nullptr)
        throw CException("New list for index " + std::to_string(index) +
                             " requested, but there is no list template (see attribute \"list-template\")",
                         __FILE__, __LINE__);
    if (mItemTemplate == nullptr)
        throw CException("New list for index " + std::to_string(index) +
                             " requested, but there is no item template (see attribute \"item-template\")",
                         __FILE__, __LINE__);
    if (index >= kMaxLists)
        throw CException("New list for index " + std::to_string(index) + " requested, but a browser shows at most " +
                             std::to_string(kMaxLists) + " columns",
                         __FILE__, __LINE__);
    // Columns cut from the row may still sit in the container. They leave before new ones with the
    // same indices and names are added beside them.
    RemovePendingLists();
    if (created != nullptr)
        *created = true;
    // Fills the gap without holes: with 2 columns present, a request for index 3 makes "List #2"
    // and then "List #3".
    for (size_t p = mLists.size(); p <= index; ++p) {
        std::unique_ptr<MCBBrowserListContainer> list = mListTemplate->Clone("List #" + std::to_string(p));
        MCBBrowserListContainer* raw = list.get();
        // mLists holds plain pointers. Ownership goes to the container, or to mUnplacedLists when
        // there is none, at the end of each round.
        mLists.push_back(raw);
        std::unique_ptr<IMCBBrowserItem> itemTemplate = mItemTemplate->CreateItem("tmp");
        itemTemplate->CopyFromTemplate(*mItemTemplate);
        itemTemplate->UpdateAfterChildrenLoading();
        raw->SetItemTemplate(std::move(itemTemplate));
        // Browser, context, index and an empty row count are set before the column's own loading
        // step runs.
        raw->SetBrowser(this);
        raw->SetContext(IMCBBrowserItem::FindDrawingContext(*this));
        raw->SetListIndex(static_cast<int32_t>(p));
        raw->SetItemCount(0);
        raw->UpdateAfterChildrenLoading();
        if (mListContainer != nullptr) {
            mListContainer->addAndMakeVisible(raw);
            mListContainer->AddSmartChild(std::move(list));
            // The container has a new child and the zoomable component new content, so both run
            // their loading step again, the inner one first.
            mListContainer->UpdateAfterChildrenLoading();
            if (mZoomableComponent != nullptr)
                mZoomableComponent->UpdateAfterChildrenLoading();
        } else {
            mUnplacedLists.push_back(std::move(list));
        }
    }
    return mLists[index];
}

void IMCBBrowser::RemovePendingLists()
{
    std::vector<MCBBrowserListContainer*> pending;
    // The member is emptied before anything is destroyed, so a call that comes back in here meets
    // an empty queue and not columns that are half gone.
    pending.swap(mListsPendingRemoval);
    for (MCBBrowserListContainer* list : pending) {
        // A declared column is never destroyed: it is only emptied.
        if (std::find(mLists.begin(), mLists.end(), list) != mLists.end()) {
            list->SetItemCount(0);
            continue;
        }
        // A column is destroyed by whoever owns it: erased from mUnplacedLists, or removed from
        // the container.
        const auto unplaced = std::find_if(mUnplacedLists.begin(), mUnplacedLists.end(),
                                           [list](const auto& owned) { return owned.get() == list; });
        if (unplaced != mUnplacedLists.end())
            mUnplacedLists.erase(unplaced);
        else if (mListContainer != nullptr)
            mListContainer->RemoveSmartChild(list);
    }
}

MCBBrowserListContainer* IMCBBrowser::ListAt(size_t d) const
{
    return d < mLists.size() ? mLists[d] : nullptr;
}

// --- the tree -------------------------------------------------------------------------------

void IMCBBrowser::RebuildTree()
{
    // The first build always goes ahead, since the rest needs a root. Later rebuilds keep the old
    // tree and its selection while no new data can be made.
    if (mRoot != nullptr && !CanCreateDataTree())
        return;
    // The old tree goes first, and with it both cursors. Depth -1 for the root makes its children
    // depth 0, which is column 0.
    ReplaceTree(CreateFolderNode("", false));
    mRoot->SetDepth(-1);
    CreateDataTree();
    // The order of the steps counts. The dummy item goes in before the rule files so that they
    // treat it like any other node, the filter sees the tree as the rules left it, and sorting
    // comes last, before the default item is looked up.
    CreateDummyItem();
    ApplyRuleFiles();
    if (mNodeFilter)
        PruneTree(*mRoot);
    SortTree();
    // The cursors are set directly and not through SelectNode, so a rebuild emits no signal and
    // writes no parameter here.
    mCurrentNode = GetDefaultItem();
    if (mPreSelection)
        mPreSelectedNode = mCurrentNode;
}

void IMCBBrowser::Reload()
{
    RebuildTree();
    // Without a default item there is no path to show. Just the columns already waiting are
    // cleared away.
    if (mCurrentNode == nullptr) {
        RemovePendingLists();
        return;
    }
    const size_t depth = ColumnOf(*mCurrentNode);
    const size_t count = depth + (mCurrentNode->IsLeaf() ? 0 : 1) + 1;
    // Runs before RefreshColumns so that columns shown again are taken off the removal queue
    // before that call makes new ones, which empties the queue.
    SetVisibleListCount(count);
    mCurrentListIndex = depth;
    RefreshColumns();
    // The columns RefreshColumns made did not exist when the count was set: the row scrolls to them now.
    if (BrowserShowing::IsShowing(*this))
        ScrollToList(count);
}

// --- deletion and random pick ---------------------------------------------------------------

void IMCBBrowser::DeleteItemWithConfirmation(MCBTreeNode* node)
{
    // Without the popup nothing can be confirmed, so nothing is deleted.
    if (node == nullptr || mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    if (mMessagePopup->GetMessageComponent() != nullptr)
        mMessagePopup->SetMessage("Are you sure you want to remove this file ?");
    // The tree may be rebuilt, or the browser destroyed, while the popup waits: the node is then gone.
    const juce::Component::SafePointer<IMCBBrowser> self(this);
    const uint64_t generation = mTreeGeneration;
    mMessagePopup->SetButton(0, "Ok", [self, generation, node] {
        // The pointer is tested first, because reading the generation of a destroyed browser would
        // touch freed memory. An unequal generation means that the node pointer may no longer be
        // valid.
        if (self == nullptr || self->mTreeGeneration != generation)
            return true;
        // A failing deletion is logged here, so the exception does not travel into the popup's
        // code.
        try {
            return self->DeleteNode(node);
        } catch (const std::exception& e) {
            CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, e.what());
            return true;
        }
    }, true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

// Deletes the item behind the node first and the node itself last. In between the cursors are
// moved off it, while its neighbours can still be reached from it. Returns false for null and for
// a refused deletion.
bool IMCBBrowser::DeleteNode(MCBTreeNode* node)
{
    if (node == nullptr)
        return false;
    // Only a done deletion touches the selection: a refused one leaves everything as it was.
    if (!DeleteItem(node))
        return false;
    // The current node lies inside the folder that goes away, so it is dropped without looking for
    // a neighbour.
    if (IsProperAncestor(node, mCurrentNode))
        mCurrentNode = nullptr;
    if (node == mCurrentNode) {
        const MCBTreeNode* parent = node->GetParent();
        if (IsShownNode(node) && parent != nullptr) {
            // The items of the node's column; a browser without columns counts the node's siblings.
            const MCBBrowserListContainer* column = ListAt(ColumnOf(*node));
            const size_t items = column != nullptr ? column->GetItems().size() : parent->GetChildCount();
            // With fewer than two items there is no sibling to go to, so the step goes backwards
            // without wrapping. Otherwise it goes forwards with wrapping, so that the last item
            // has a neighbour too.
            if (items < 2)
                MoveSelection(-1, false, false, false);
            else
                MoveSelection(+1, false, true, false);
        }
        // The step found no other node, and the cursor must not stay on one that is about to be
        // destroyed.
        if (node == mCurrentNode)
            mCurrentNode = nullptr;
    }
    // Cleared before the removal for the same reason, also when the pre-selected node lies deeper
    // inside the deleted folder.
    if (node == mPreSelectedNode || IsProperAncestor(node, mPreSelectedNode))
        mPreSelectedNode = nullptr;
    RemoveNodeFromTree(node);
    // The pre-selection follows the current node even with pre-selection off, and is null when
    // nothing is left to select.
    mPreSelectedNode = mCurrentNode;
    RefreshColumns();
    return true;
}

void IMCBBrowser::RemoveNodeFromTree(MCBTreeNode* node)
{
    if (mRoot == nullptr || !IsShownNode(node))
        return;
    // Found again from the root: only a node of this tree is removed.
    MCBTreeNode* found = mRoot.get();
    // Follows the node's index path down from our root. If the walk ends elsewhere, the node
    // belongs to another tree and nothing is removed.
    for (const size_t row : node->GetIndexPath())
        if ((found = found->GetChild(row)) == nullptr)
            return;
    if (found != node || node->GetParent() == nullptr)
        return;
    // Raised before the removal, so a confirmation popup still holding a node from this tree finds
    // its generation outdated.
    ++mTreeGeneration;
    node->RemoveAllChildren();
    node->GetParent()->RemoveChild(static_cast<size_t>(*node->GetIndexInParent()));
}

void IMCBBrowser::SelectRandomObject()
{
    // Needs an active node, so a browser without a selection does not pick one at random.
    if (GetActiveNode() == nullptr || mRoot == nullptr)
        return;
    // The resources folder is asked for only when a restriction file is set.
    const std::string resources =
        mRandomRestrictionFile.empty() ? std::string() : CSingleton<Resources>::GetInstance()->GetResourcesFolder();
    MCBTreeNode* leaf = mRoot->GetRandomLeaf(
        MCBRuleFiles::GetRandomCandidates(*mRoot, mCurrentNode, mRandomRestrictionFile, resources));
    if (leaf == nullptr)
        return;
    // ShowNode moves one cursor, the pre-selected or the current one depending on the mode. The
    // branches below then make that leaf the real selection, with signals and parameters.
    ShowNode(leaf, false);
    if (mPreSelection) {
        if (mPreSelectedNode != nullptr && mPreSelectedNode->IsLeaf()) {
            mCurrentNode = mPreSelectedNode;
            SelectNode(mCurrentNode, false, false);
        }
    } else if (mCurrentNode != nullptr && mCurrentNode->IsLeaf()) {
        SelectNode(mCurrentNode, false, false);
    }
}

// Compares the exact path text node by node, so the cost grows with the size of the tree.
bool IMCBBrowser::HasItem(const std::string& path) const
{
    return mRoot != nullptr && mRoot->AnyOf([&](const MCBTreeNode& node) { return node.GetPath() == path; });
}

std::unique_ptr<MCBTreeNode> IMCBBrowser::CreateFolderNode(const std::string& name, bool isLeaf)
{
    return std::make_unique<MCBTreeNode>(name, std::string(), isLeaf);
}

void IMCBBrowser::CreateDummyItem()
{
    if (mDummyItem.empty() || mRoot == nullptr)
        return;
    std::vector<std::string> parts;
    // Splits at slashes and skips empty parts: "/A//B/" gives "A" and "B". The min turns "not
    // found" into the end of the text, and start then becomes size + 1, which ends the loop.
    for (size_t start = 0; start <= mDummyItem.size();) {
        const size_t cut = std::min(mDummyItem.find('/', start), mDummyItem.size());
        if (cut > start)
            parts.push_back(mDummyItem.substr(start, cut - start));
        start = cut + 1;
    }
    MCBTreeNode* node = mRoot.get();
    // Existing nodes along the path are reused and missing ones made, with the last part as a leaf
    // and those before it as folders.
    for (size_t i = 0; i < parts.size(); ++i) {
        // A leaf cannot hold the rest of the path: no dummy item then.
        if (node->IsLeaf())
            return;
        MCBTreeNode* child = node->FindChild(parts[i]);
        if (child == nullptr) {
            auto made = CreateFolderNode(parts[i], i + 1 == parts.size());
            // The depth is set from the parent by hand, since it later decides the node's column.
            made->SetDepth(node->GetDepth() + 1);
            child = made.get();
            node->AddChild(std::move(made));
        }
        node = child;
    }
    // A text made of slashes has no parts and would end at the root, which must not be marked.
    if (node != mRoot.get())
        node->mIsDummy = true;
}

void IMCBBrowser::ApplyRuleFiles()
{
    if (mRoot == nullptr)
        return;
    MCBRuleFiles::Settings settings;
    settings.mergeDelimiter = mMergeDelimiter;
    settings.reorderFile = mReorderFile;
    settings.unlistedContentFile = mReorderUnlistedContentFile;
    settings.unlistedContentCategory = mUnlistedContentCategory;
    settings.regroupAndRenameFile = mRegroupAndRenameFile;
    settings.legacyActivated = mLegacyActivated;
    const bool anyFile = !mReorderFile.empty() || !mReorderUnlistedContentFile.empty() || !mRegroupAndRenameFile.empty();
    // The resources folder is asked for only when a file needs it: it logs an error while unset.
    const std::string resources = anyFile ? CSingleton<Resources>::GetInstance()->GetResourcesFolder() : std::string();
    // Called even when no file is set, because the merge delimiter and the legacy flag are
    // settings that need no folder.
    MCBRuleFiles::Apply(*mRoot, settings, resources);
}

void IMCBBrowser::PruneTree(MCBTreeNode& node)
{
    // Runs backwards so that a removal does not shift the rows still to come. Children are pruned
    // before their folder is tested, so the filter sees the folder as it will be and can drop one
    // that has become empty. The root itself is not tested.
    for (size_t i = node.GetChildCount(); i-- > 0;) {
        MCBTreeNode* child = node.GetChild(i);
        if (child == nullptr)
            continue;
        PruneTree(*child);
        if (!(*mNodeFilter)(child))
            node.RemoveChild(i);
    }
}

void IMCBBrowser::ReplaceTree(std::unique_ptr<MCBTreeNode> root)
{
    // The generation rises and both cursors are cleared before the assignment destroys the nodes
    // they point to.
    ++mTreeGeneration;
    mPreSelectedNode = nullptr;
    mCurrentNode = nullptr;
    mRoot = std::move(root);
}

// --- selection and columns -------------------------------------------------------------------

void IMCBBrowser::SelectNode(MCBTreeNode* node, bool preSelect, bool)
{
    // The root is never shown: there is no column for it.
    if (node == nullptr || node->GetDepth() < 0)
        return;
    // Past this check the node has a column. Asking for that column first means that a missing
    // template throws before either cursor has moved.
    const size_t d = ColumnOf(*node);
    GetOrCreateList(d);
    // A node of another folder than its column shows (a jump from code, a default item): the columns up to it
    // show its path first, else its column would keep listing the other folder.
    if (IsShownNode(node) && FindNode(static_cast<int32_t>(d), static_cast<int64_t>(RowOf(*node))) != node)
        ShowPathTo(*node, preSelect);
    ShowNode(node, preSelect);
    // The roles start as the pre-selection ones and are exchanged below once the node is really
    // selected.
    int pathRole = kPreSelectedItem;
    int nameRole = kPreSelectedItemName;
    // At depth 1 a leaf or an empty folder shows 2 columns, and a folder with children 3.
    SetVisibleListCount(!node->IsLeaf() && node->GetChildCount() > 0 ? d + 2 : d + 1);
    const uint64_t row = RowOf(*node);
    if (preSelect) {
        if (IsShownNode(node)) {
            mPreSelectedNode = node;
            if (MCBBrowserListContainer* list = ListAt(d)) {
                // Scrolling needs an item with a position, so it happens only if the item exists
                // already. EnsureItem makes a missing one before the row is marked.
                if (const IMCBBrowserItem* item = ItemOf(*list, row))
                    list->AutoScrollTo(0, item->getY(), item->getHeight(), item->getHeight());
                EnsureItem(*list, row);
                list->PreSelectItem(row);
                if (IMCBBrowserItem* item = ItemOf(*list, row))
                    item->OnPreSelected();
            }
        }
    } else if (IsShownNode(node)) {
        // ShowNode may have moved only the pre-selected cursor, so the current one is set here in
        // both modes.
        mCurrentNode = node;
        if (MCBBrowserListContainer* list = ListAt(d)) {
            EnsureItem(*list, row);
            list->SelectItem(row, true);
        }
        // A folder is a step on the way and not a choice, so just leaves are announced. Listeners
        // get the names of the parent and the first column before the item's own name and path.
        if (node->IsLeaf()) {
            if (const MCBTreeNode* parent = node->GetParent()) {
                EmitNamedSignal("ParentItemNameChanged", parent->GetDisplayName());
                EmitNamedSignal("FirstColumnItemNameChanged", TopAncestor(*node)->GetDisplayName());
            }
            EmitNamedSignal("ItemNameChanged", node->GetDisplayName());
            EmitNamedSignal("ItemPathChanged", node->GetPath(false));
        }
        pathRole = kSelectedItem;
        nameRole = kSelectedItemName;
    }
    // Parameters are written for leaves too, but also for a pre-selected one, which then goes to
    // the pre-selection roles.
    if (mNotifyParamChange && node->IsLeaf())
        WriteSelectionParameters(*node, pathRole, nameRole);
    // Marks the row of each ancestor again, so that the path stays visible across the columns. A
    // node of the first column has no ancestors to mark.
    if (!preSelect && node->GetParent() != mRoot.get() && mCurrentNode != nullptr) {
        const std::vector<size_t> path = mCurrentNode->GetIndexPath();
        for (size_t i = 0; i < mLists.size() && i < path.size(); ++i)
            GetOrCreateList(i)->SelectItem(path[i], false);
    }
    RelayoutLists();
}

void IMCBBrowser::ShowPathTo(const MCBTreeNode& node, bool preSelect)
{
    // For the path {2, 0}, column 0 lists the root's children with row 2 marked, and column 1
    // lists the children of that node with row 0 marked. A column must be filled before its row is
    // marked.
    const std::vector<size_t> path = node.GetIndexPath();
    const MCBTreeNode* parent = mRoot.get();
    for (size_t i = 0; parent != nullptr && i < path.size(); ++i) {
        MCBBrowserListContainer* list = GetOrCreateList(i);
        list->SetItemCount(parent->GetChildCount());
        // The rows the next columns follow: pre-selected ones with pre-selection, selected ones without.
        if (preSelect && mPreSelection)
            list->PreSelectItem(path[i]);
        else
            list->SelectItem(path[i], true);
        parent = parent->GetChild(path[i]);
    }
}

void IMCBBrowser::WriteSelectionParameters(const MCBTreeNode& node, int pathRole, int nameRole)
{
    // The dummy item stands for "nothing chosen": empty texts.
    const std::string path = node.mIsDummy ? std::string() : node.GetPath(false);
    const std::string name = node.mIsDummy ? std::string() : node.GetDisplayName();
    // A role without a parameter is skipped, so a browser may bind the path, the name, both or
    // neither.
    if (const DeclarativeUI::ParamId id = RoleId(pathRole); id != DeclarativeUI::kNoParamId)
        SetParamIdText(id, path, true);
    if (const DeclarativeUI::ParamId id = RoleId(nameRole); id != DeclarativeUI::kNoParamId)
        SetParamIdText(id, name, true);
}

// Moves one cursor to the node and opens the next column if it is a folder. It emits no signals
// and writes no parameters, which is left to SelectNode. A node that is not shown is ignored.
void IMCBBrowser::ShowNode(MCBTreeNode* node, bool preSelect)
{
    if (!IsShownNode(node))
        return;
    const size_t d = ColumnOf(*node);
    MCBBrowserListContainer* list = GetOrCreateList(d);
    const uint64_t row = RowOf(*node);
    // With pre-selection on, the pre-selected cursor moves even when preSelect is false.
    // SelectNode relies on this and sets the current node itself.
    if (mPreSelection || preSelect) {
        mPreSelectedNode = node;
        EnsureItem(*list, row);
        list->PreSelectItem(row);
    } else {
        mCurrentNode = node;
        if (row < list->GetItems().size())
            list->SelectItem(row, true);
        RelayoutColumn(*list);
    }
    const std::vector<size_t> nodePath = node->GetIndexPath();
    const std::vector<size_t> currentPath = mCurrentNode != nullptr ? mCurrentNode->GetIndexPath() : std::vector<size_t>();
    const size_t common = std::min(nodePath.size(), currentPath.size());
    // Tells whether the node lies on the way to the current node, by comparing the paths over
    // their common length. For the node {1, 2} and the current {1, 2, 4} they agree, so the next
    // column marks row 4 again below. With no current node the common length is 0, and the test on
    // d keeps the empty path from being read.
    const bool onPath = std::equal(nodePath.begin(), nodePath.begin() + static_cast<std::ptrdiff_t>(common),
                                   currentPath.begin());
    const MCBTreeNode* active = GetActiveNode();
    const size_t activeColumn = active != nullptr ? ColumnOf(*active) : d;
    if (node->IsLeaf()) {
        // The list index follows the active cursor, which need not be the node shown here.
        mCurrentListIndex = activeColumn;
        SetVisibleListCount(d + 1);
        return;
    }
    const MCBTreeNode* first = node->GetChild(0);
    if (first != nullptr) {
        MCBBrowserListContainer* next = GetOrCreateList(d + 1);
        next->SetItemCount(node->GetChildCount());
        // Takes the old mark off first, because the column now lists another folder. A mark is set
        // again just for a node on the current path.
        next->SelectItem(MCBBrowserListContainer::kNoRow, true);
        RelayoutColumn(*next);
        if (onPath && d < common && currentPath.size() > d + 1)
            next->SelectItem(currentPath[d + 1], true);
    }
    mCurrentListIndex = activeColumn;
    // The first child stands for the whole folder. If it is a leaf, or there is none, nothing
    // follows the next column; if it is a folder, the columns further right are left for the
    // caller to set.
    if (first == nullptr || first->IsLeaf())
        SetVisibleListCount(d + 2);
}

void IMCBBrowser::RefreshColumns()
{
    // Does nothing while hidden, so Open has to make the browser visible before it reloads.
    if (!BrowserShowing::IsShowing(*this))
        return;
    if (mRoot != nullptr && mCurrentNode != nullptr) {
        const std::vector<size_t> path = mCurrentNode->GetIndexPath();
        const MCBTreeNode* previous = mRoot.get();
        for (size_t i = 0; i < path.size(); ++i) {
            // Once a level is missing, previous becomes null and the deeper levels find no node
            // either, so their columns are not refilled.
            const MCBTreeNode* node = previous != nullptr ? previous->GetChild(path[i]) : nullptr;
            MCBBrowserListContainer* list = GetOrCreateList(i);
            if (IsShownNode(node)) {
                const MCBTreeNode* parent = node->GetParent();
                // A parent that is a leaf cannot happen (leaves get no children); it would ask for a
                // column without end.
                list->SetItemCount(parent != nullptr && !parent->IsLeaf() ? parent->GetChildCount() : 0);
                list->SelectItem(path[i], true);
                list->ScrollToPreSelectedItem(true, false);
                list->PreSelectItem(path[i]);
            }
            previous = node;
        }
    } else {
        // No current node means no path, and the columns are queued for removal.
        SetVisibleListCount(0);
    }
    RelayoutLists();
}

void IMCBBrowser::SetVisibleListCount(size_t n)
{
    // Columns shown again do not leave at the end of the scroll.
    mListsPendingRemoval.erase(std::remove_if(mListsPendingRemoval.begin(), mListsPendingRemoval.end(),
                                              [&](MCBBrowserListContainer* list) {
                                                  // A column that was already cut from mLists is not
                                                  // found here and stays in the queue.
                                                  const auto at = std::find(mLists.begin(), mLists.end(), list);
                                                  return at != mLists.end() &&
                                                         static_cast<size_t>(at - mLists.begin()) < n;
                                              }),
                               mListsPendingRemoval.end());
    // Queues each column from n on, once. With 4 columns and n = 2, the ones at 2 and 3 wait; they
    // are still there to be seen while the view scrolls away from them.
    for (size_t i = n; i < mLists.size(); ++i)
        if (std::find(mListsPendingRemoval.begin(), mListsPendingRemoval.end(), mLists[i]) ==
            mListsPendingRemoval.end())
            mListsPendingRemoval.push_back(mLists[i]);
    // With a list template columns can be made again, so the row is really cut. Without one the
    // declared columns keep their places, and RemovePendingLists just empties them.
    if (mListTemplate != nullptr && mLists.size() > n)
        mLists.resize(n);
    ScrollToList(n);
}

void IMCBBrowser::ScrollToList(size_t n)
{
    const MCBBrowserListContainer* last = nullptr;
    const MCBBrowserListContainer* after = nullptr;
    // A row made from a template ends at the last visible column, n - 1. A declared row has a
    // fixed length, so the column at n is aimed at, clamped to the last one, and the one after it
    // counts too if it shows items.
    if (mListTemplate != nullptr) {
        last = n >= 1 ? ListAt(n - 1) : nullptr;
    } else if (!mLists.empty()) {
        const size_t at = n >= mLists.size() ? mLists.size() - 1 : n;
        last = ListAt(at);
        after = ListAt(at + 1);
    }
    if (last == nullptr || mZoomableComponent == nullptr)
        return;
    const int viewWidth = mZoomableComponent->getWidth();
    const bool afterShows = after != nullptr && after->isVisible() && !after->GetItems().empty();
    // Puts the right edge at the view's right edge, but not at the cost of the left edge. In a
    // view 300 wide, a column from 400 to 600 gives min(400, 300) = 300; one from 400 to 800 gives
    // min(400, 500) = 400, so its start stays visible.
    const int target = std::min(last->getX(), (afterShows ? after->getRight() : last->getRight()) - viewWidth);
    if (mAnimationDurationMs == 0) {
        MoveViewTo(target);
        return;
    }
    // A scroll already running just gets the new target and keeps its start point and end time, so
    // quick key presses do not restart it again and again.
    mAnimationTargetPosition = target;
    if (mAnimating)
        return;
    const SteadyClock::TimePoint now = mClock.Now();
    mAnimationStartTime = now;
    mAnimationEndTime = now + std::chrono::milliseconds(mAnimationDurationMs);
    mAnimationStartPosition = mZoomableComponent->GetViewport().getViewPositionX();
    mAnimating = true;
    startTimer(kAnimationPeriodMs);
}

void IMCBBrowser::MoveViewTo(int x)
{
    if (mZoomableComponent == nullptr)
        return;
    OndrelViewport& view = mZoomableComponent->GetViewport();
    // Moves sideways and keeps the vertical position.
    view.setViewPosition(x, view.getViewPositionY());
}

void IMCBBrowser::timerCallback()
{
    Guarded([this] {
        if (!mAnimating) {
            stopTimer();
            return;
        }
        const SteadyClock::TimePoint now = mClock.Now();
        // Past the end the view goes to the exact target, whatever the last step reached. The
        // queued columns are removed after that, when they have been scrolled away from.
        if (now > mAnimationEndTime) {
            mAnimating = false;
            MoveViewTo(mAnimationTargetPosition);
            stopTimer();
            RemovePendingLists();
            return;
        }
        if (now < mAnimationStartTime)
            return;
        const float elapsed = std::chrono::duration<float, std::milli>(now - mAnimationStartTime).count();
        // Between 0 and 1, as times outside the scroll have returned above. The duration is not
        // zero, because ScrollToList starts no timer in that case.
        const float t = elapsed / static_cast<float>(mAnimationDurationMs);
        const float p = Easing::ApplyEasing(mEasing, t);
        const float start = static_cast<float>(mAnimationStartPosition);
        const float span = static_cast<float>(mAnimationTargetPosition) - start;
        // From 100 to 300 with p = 0.25 the view stands at 150. Floor rounds in the same direction
        // on both sides of zero, which a plain cast would not.
        MoveViewTo(static_cast<int>(std::floor(start + span * p)));
    });
}

bool IMCBBrowser::MoveSelection(int offset, bool preSelect, bool wrap, bool descendToLeaf)
{
    MCBTreeNode* start = preSelect ? mPreSelectedNode : mCurrentNode;
    if (start == nullptr)
        return false;
    // Widened to 64 bits before the sign changes, because the smallest int has no positive
    // counterpart.
    const size_t steps = static_cast<size_t>(offset < 0 ? -static_cast<int64_t>(offset) : offset);
    // "use-browsing-rotation" turns wrapping on even where the caller asks for none.
    MCBTreeNode* reached =
        MCBTreeNode::Navigate(start, steps, offset >= 0, wrap || mUseBrowsingRotation, descendToLeaf);
    if (reached == nullptr)
        return false;
    const std::vector<size_t> startPath = start->GetIndexPath();
    const std::vector<size_t> reachedPath = reached->GetIndexPath();
    // Gives the scroll direction for each level. From {1, 0} to {0, 3}, level 0 moves up since 0 <
    // 1, and level 1 does not.
    const auto upwardsAt = [&](size_t level) {
        return level < startPath.size() && level < reachedPath.size() && reachedPath[level] < startPath[level];
    };
    // The step left the folder, so the columns on the way list other nodes and are filled again
    // from the left. Within the same folder SelectNode alone is enough.
    if (reached->GetParent() != start->GetParent()) {
        // The current node's ancestors by level, taken before ShowNode may move the current node.
        std::vector<const MCBTreeNode*> currentLevels;
        for (const MCBTreeNode* up = mCurrentNode; up != nullptr && up->GetParent() != nullptr; up = up->GetParent())
            currentLevels.insert(currentLevels.begin(), up);
        MCBTreeNode* level = mRoot.get();
        size_t levels = 0;
        for (size_t i = 0; i < reachedPath.size() && level != nullptr; ++i) {
            MCBTreeNode* parent = level;
            level = parent->GetChild(reachedPath[i]);
            if (level == nullptr)
                break;
            MCBBrowserListContainer* list = GetOrCreateList(i);
            // Below column 0, ShowNode of the level before has just filled this column with the same
            // children; column 0 always lists the root's. Filling them again would only rebuild the same
            // items.
            if (i == 0 && list->GetItems().size() != parent->GetChildCount())
                list->SetItemCount(parent->GetChildCount());
            // Fills the column of the next level, which is why the loop has to run from the root
            // downwards.
            ShowNode(level, false);
            list->ScrollToPreSelectedItem(false, upwardsAt(i));
            RelayoutColumn(*list);
            // While this column still lists the siblings of the current node's ancestor, the
            // ancestor's row is marked again.
            if (i < currentLevels.size() && currentLevels[i]->GetParent() == level->GetParent())
                list->SelectItem(RowOf(*currentLevels[i]), !preSelect);
            ++levels;
        }
        SetVisibleListCount(levels);
    }
    mCurrentListIndex = ColumnOf(*reached);
    // The walk above just prepared the columns. This call makes the real selection or
    // pre-selection.
    SelectNode(reached, preSelect, true);
    if (MCBBrowserListContainer* list = ListAt(mCurrentListIndex))
        list->ScrollToPreSelectedItem(false, upwardsAt(ColumnOf(*reached)));
    if (!reached->IsLeaf() && reached->GetChildCount() > 0) {
        const MCBTreeNode* last = reached;
        // A folder was reached, so its first children are shown down to the first leaf or empty
        // folder, one column each. No cursor moves along.
        for (const MCBTreeNode* parent = reached; parent != nullptr && !parent->IsLeaf() && parent->GetChildCount() > 0;) {
            const MCBTreeNode* child = parent->GetChild(0);
            if (child == nullptr)
                break;
            MCBBrowserListContainer* list = GetOrCreateList(ColumnOf(*child));
            list->SetItemCount(parent->GetChildCount());
            if (mCurrentNode != nullptr && child->GetParent() == mCurrentNode->GetParent())
                list->SelectItem(RowOf(*mCurrentNode), true);
            last = child;
            parent = child;
        }
        // If the chain ends at depth 3, the four columns 0 to 3 stay visible.
        SetVisibleListCount(ColumnOf(*last) + 1);
    }
    return true;
}

bool IMCBBrowser::SelectParent(bool preSelect)
{
    MCBTreeNode* active = preSelect ? mPreSelectedNode : mCurrentNode;
    // In column 0 the parent would be the root, which has no column. The range check on the index
    // also covers the direct access below.
    if (active == nullptr || active->GetParent() == nullptr || mCurrentListIndex == 0 ||
        mCurrentListIndex >= mLists.size() || !IsShownNode(active))
        return false;
    MCBBrowserListContainer* column = mLists[mCurrentListIndex];
    IMCBBrowserItem* item = ItemOf(*column, RowOf(*active));
    // The item being left goes back to display state 0 before the selection moves on.
    if (item != nullptr && column->GetItemTemplate() != nullptr)
        item->SetDisplayState(*column->GetItemTemplate(), 0);
    // A column Tab goes through keeps taking the focus.
    if (!column->IsInAccessibilityLayer())
        column->setWantsKeyboardFocus(false);
    SelectNode(active->GetParent(), preSelect, false);
    // SelectNode has moved mCurrentListIndex, so this is the parent's column. It must accept the
    // focus before it can be given it.
    if (MCBBrowserListContainer* now = ListAt(mCurrentListIndex)) {
        now->setWantsKeyboardFocus(true);
        if (!now->hasKeyboardFocus(false))
            DeclarativeUI::KeysRecord::Give(*now);
    }
    return true;
}

bool IMCBBrowser::SelectFirstChild(bool preSelect)
{
    MCBTreeNode* active = preSelect ? mPreSelectedNode : mCurrentNode;
    // The column to the right must exist already, counted both from the current list and from the
    // node's depth; this method does not go into one that is not in mLists. A leaf has nothing to
    // open.
    if (active == nullptr || active->IsLeaf() || mCurrentListIndex + 1 >= mLists.size() ||
        ColumnOf(*active) + 1 >= mLists.size())
        return false;
    if (!mLists[mCurrentListIndex]->IsInAccessibilityLayer())
        mLists[mCurrentListIndex]->setWantsKeyboardFocus(false);
    SelectNode(active->GetChild(0), preSelect, false);
    // Looked up again, because SelectNode may have changed both the index and the row of columns.
    if (MCBBrowserListContainer* now = ListAt(mCurrentListIndex)) {
        now->setWantsKeyboardFocus(true);
        if (!now->hasKeyboardFocus(false))
            DeclarativeUI::KeysRecord::Give(*now);
        now->ScrollToPreSelectedItem(true, false);
    }
    return true;
}

void IMCBBrowser::OnListFocused(const MCBBrowserListContainer& list)
{
    // A list that is no longer in the row, such as one waiting for removal, is ignored.
    const auto at = std::find(mLists.begin(), mLists.end(), &list);
    if (at == mLists.end())
        return;
    const size_t wanted = static_cast<size_t>(std::distance(mLists.begin(), at));
    // Each step moves one column; the bound keeps a node that goes nowhere from looping.
    for (size_t step = 0; step < mLists.size() && mCurrentListIndex != wanted; ++step) {
        // The selection follows the focus: from column 3 to column 1 it takes two calls of
        // SelectParent, and the other way SelectFirstChild goes right.
        const bool moved = mCurrentListIndex > wanted ? SelectParent(mPreSelection) : SelectFirstChild(mPreSelection);
        if (!moved)
            break;
    }
}

// Finds the node behind a row as the columns show it, following the marked rows and not the
// cursors. Returns null for negative numbers, a missing column, a missing child or a leaf on the
// way.
MCBTreeNode* IMCBBrowser::FindNode(int32_t listIndex, int64_t row)
{
    if (mRoot == nullptr || listIndex < 0 || row < 0)
        return nullptr;
    const MCBTreeNode* node = mRoot.get();
    for (size_t i = 0; i < static_cast<size_t>(listIndex); ++i) {
        const MCBBrowserListContainer* list = ListAt(i);
        if (list == nullptr)
            return nullptr;
        uint64_t selected = mPreSelection ? list->GetPreSelectedRow() : list->GetSelectedRow();
        // A column without a mark counts as if its first row were marked, which fits the chain of
        // first children that MoveSelection shows.
        if (selected == MCBBrowserListContainer::kNoRow)
            selected = 0;
        if ((node = node->GetChild(selected)) == nullptr)
            return nullptr;
    }
    return node->IsLeaf() ? nullptr : node->GetChild(static_cast<size_t>(row));
}

bool IMCBBrowser::OnItemClicked(int32_t listIndex, int64_t row)
{
    return GuardedCheck([&] { return OnItemClickedUnguarded(listIndex, row); });
}

bool IMCBBrowser::OnItemClickedUnguarded(int32_t listIndex, int64_t row)
{
    const MCBTreeNode* active = GetActiveNode();
    if (active == nullptr)
        return false;
    // The path is copied now, since the selection below moves the cursor it is compared with.
    const std::vector<size_t> before = active->GetIndexPath();
    MCBTreeNode* clicked = nullptr;
    if (listIndex >= 0 && static_cast<size_t>(listIndex) < mLists.size() && row >= 0) {
        const MCBTreeNode* node = mRoot.get();
        // Follows the active node's path, and the first child where that path ends. With the path
        // {2}, a click on row 1 of column 2 goes to child 2, then child 0, then its child 1.
        for (size_t i = 0; node != nullptr && i < static_cast<size_t>(listIndex); ++i)
            node = node->GetChild(i < before.size() ? before[i] : 0);
        if (node != nullptr)
            clicked = node->GetChild(static_cast<size_t>(row));
    }
    // With pre-selection a click on a folder just pre-selects. A leaf does too, unless a click is
    // meant to close the browser or to select at once.
    const bool preSelect =
        mPreSelection && clicked != nullptr && (!clicked->IsLeaf() || (!mCloseOnClick && !mSelectOnClick));
    // A click that found no node passes null, which SelectNode ignores.
    SelectNode(clicked, preSelect, false);
    if (mSelectOnClick) {
        if (mPreSelection) {
            if (mPreSelectedNode != nullptr && mPreSelectedNode->IsLeaf()) {
                mCurrentNode = mPreSelectedNode;
                SelectNode(mCurrentNode, false, false);
            }
        } else if (mCurrentNode != nullptr && mCurrentNode->IsLeaf()) {
            SelectNode(mCurrentNode, false, false);
        }
    }
    active = GetActiveNode();
    const std::vector<size_t> after = active != nullptr ? active->GetIndexPath() : std::vector<size_t>();
    if (mCloseOnClick && active != nullptr && active->IsLeaf())
        Close();
    // Tells whether the active path has changed, so a second click on the same item returns false.
    return after != before;
}

void IMCBBrowser::OnItemDoubleClicked()
{
    Guarded([this] {
        // Read before SelectNode runs, so that the closing rule below judges the item as it was
        // when the double click came.
        MCBTreeNode* preSelected = mPreSelectedNode;
        const bool preSelectedLeaf = preSelected != nullptr && preSelected->IsLeaf();
        if (mPreSelection) {
            if (preSelectedLeaf) {
                mCurrentNode = preSelected;
                SelectNode(preSelected, false, false);
            }
        } else if (mCurrentNode != nullptr && mCurrentNode->IsLeaf()) {
            SelectNode(mCurrentNode, false, false);
        }
        // With pre-selection a double click on a folder leaves the browser open; without it the
        // browser closes whatever is selected.
        if (mCloseOnDoubleClick && (preSelectedLeaf || !mPreSelection))
            Close();
    });
}

bool IMCBBrowser::keyPressed(const juce::KeyPress& key)
{
    return GuardedCheck([&] { return KeyPressedUnguarded(key); });
}

bool IMCBBrowser::KeyPressedUnguarded(const juce::KeyPress& key)
{
    // Returning false leaves the key to the parent components, as juce passes on keys that were
    // not used.
    if (!mKeyNavigationEnabled)
        return false;
    if (key == juce::KeyPress::returnKey) {
        MCBTreeNode* node = mPreSelection ? mPreSelectedNode : mCurrentNode;
        // Return on a folder of columns Tab goes through opens it, as a click does, and goes into it.
        if (node != nullptr && !node->IsLeaf() && ListAt(mCurrentListIndex) != nullptr
            && ListAt(mCurrentListIndex)->IsInAccessibilityLayer()) {
            SelectFirstChild(mPreSelection);
            return true;
        }
        // Return makes the active leaf the real selection in both modes. On a folder nothing is
        // selected, but the browser may still close.
        if (node != nullptr && node->IsLeaf()) {
            mCurrentNode = node;
            SelectNode(node, false, false);
        }
        if (mCloseOnReturn)
            Close();
        return true;
    }
    if (key == juce::KeyPress::escapeKey) {
        // An Escape that does not close the browser is passed on, so a surrounding component can
        // react to it.
        if (!mCloseOnEscape)
            return false;
        Close();
        return true;
    }
    // The arrows report whether the selection moved, so an arrow key at the end of a list goes on
    // to the parent component.
    if (key == juce::KeyPress::upKey)
        return MoveSelection(-1, mPreSelection, false, false);
    if (key == juce::KeyPress::downKey)
        return MoveSelection(+1, mPreSelection, false, false);
    if (key == juce::KeyPress::leftKey)
        return SelectParent(mPreSelection);
    if (key == juce::KeyPress::rightKey)
        return SelectFirstChild(mPreSelection);
    return false;
}

void IMCBBrowser::RelayoutLists()
{
    for (MCBBrowserListContainer* list : mLists)
        RelayoutColumn(*list);
}

// The active node is the one keys and clicks start from: the pre-selected one with pre-selection
// on, else the current one.
MCBTreeNode* IMCBBrowser::GetActiveNode() const
{
    return mPreSelection ? mPreSelectedNode : mCurrentNode;
}

// --- slots and events -------------------------------------------------------------------------

void IMCBBrowser::Validate()
{
    // A pre-selected leaf is confirmed as the selection. Anything else, including no
    // pre-selection, falls through to the last line, which tries to go one column to the right.
    if (mPreSelectedNode != nullptr && mPreSelectedNode->IsLeaf()) {
        if (mPreSelection) {
            mCurrentNode = mPreSelectedNode;
            SelectNode(mCurrentNode, false, false);
        } else if (mCurrentNode != nullptr && mCurrentNode->IsLeaf()) {
            SelectNode(mCurrentNode, false, false);
        }
        return;
    }
    // Passes true whatever the mode, so the step starts at the pre-selected node and does nothing
    // without one.
    SelectFirstChild(true);
}

void IMCBBrowser::Back()
{
    const MCBTreeNode* active = GetActiveNode();
    if (active != nullptr && active->GetParent() != nullptr)
        SelectParent(mPreSelection);
}

void IMCBBrowser::SetItemsBGActiveColor(const std::string& text)
{
    // The colour goes to the templates as well as to the existing columns, so that columns made
    // later look the same.
    if (mItemTemplate != nullptr)
        mItemTemplate->SetBackgroundColourOfState(true, MCBBrowserListContainer::ParseActiveColour(text));
    if (mListTemplate != nullptr)
        mListTemplate->SetItemsBGActiveColor(text);
    for (MCBBrowserListContainer* list : mLists)
        list->SetItemsBGActiveColor(text);
    RelayoutLists();
}

void IMCBBrowser::EmitNamedSignal(const std::string& name, const std::string& text)
{
    // A name's position in kSignalNames is also its slot in mSignals, so the two must keep the
    // same order. The dispatcher is told after the signal's own listeners, and an unknown name is
    // logged and not thrown.
    for (size_t i = 0; i < kSignalNames.size(); ++i) {
        if (name == kSignalNames[i]) {
            DeclarativeUI::EmitOwnedSignal(mSignals[i], text);
            if (mDispatcher != nullptr)
                mDispatcher->OnBrowserSignal(this, name, text);
            return;
        }
    }
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "Signal not found for browser ", getName().toStdString(),
                                             " : ", name);
}

bool IMCBBrowser::RegisterSignalImpl(const std::string& name)
{
    // The browser's own names are handled first; others go to the base class.
    for (size_t i = 0; i < kSignalNames.size(); ++i)
        if (name == kSignalNames[i])
            return DeclarativeUI::MakeOwnedSignal(mSignals[i], *this, name, DeclarativeUI::e_void_string);
    return SmartComponent::RegisterSignalImpl(name);
}

bool IMCBBrowser::RegisterSlotImpl(const std::string& name)
{
    if (name == "SetItemsBGActiveColor") {
        RegisterSlot(name, DeclarativeUI::e_void_string, std::function<void(const std::string&)>([this](const std::string& text) {
                         Guarded([&] { SetItemsBGActiveColor(text); });
                     }));
        return true;
    }
    std::function<void()> action;
    // Called when the slot fires and not when it is registered, so it sees the state of that
    // moment. "Previous" and "Next" move the pre-selection while the browser is on screen, and
    // change the real selection when it is hidden or when a click selects at once.
    const auto navigation = [this] { return mPreSelection && BrowserShowing::IsShowing(*this) && !mSelectOnClick; };
    if (name == "CloseBrowser")
        action = [this] { Close(); };
    else if (name == "OpenBrowser")
        action = [this] { Open(); };
    else if (name == "Previous")
        action = [this, navigation] { MoveSelection(-1, navigation(), false, true); };
    else if (name == "Next")
        action = [this, navigation] { MoveSelection(+1, navigation(), false, true); };
    else if (name == "NavigateToPrevious")
        action = [this] { MoveSelection(-1, mPreSelection, false, false); };
    else if (name == "NavigateToNext")
        action = [this] { MoveSelection(+1, mPreSelection, false, false); };
    else if (name == "Validate")
        action = [this] { Validate(); };
    else if (name == "Back")
        action = [this] { Back(); };
    else if (name == "ToggleVisibleBrowser")
        action = [this] { isVisible() ? Close() : Open(); };
    else if (name == "SelectRandom")
        action = [this] { SelectRandomObject(); };
    else if (name == "RefreshData")
        action = [this] { Reload(); };
    else
        return SmartComponent::RegisterSlotImpl(name);
    // The action is copied into the slot, and Guarded logs an exception so that it does not reach
    // the signal's sender.
    RegisterSlot(name, DeclarativeUI::e_void_void, std::function<void()>([this, action] { Guarded(action); }));
    return true;
}

void IMCBBrowser::Guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        LogGuiError(e);
    }
}

// A failure counts as false, so a key or click that threw is reported as not handled.
bool IMCBBrowser::GuardedCheck(const std::function<bool()>& work)
{
    try {
        return work();
    } catch (const std::exception& e) {
        LogGuiError(e);
        return false;
    }
}

void IMCBBrowser::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const DeclarativeUI::ParamId legacy = RoleId(kLegacyActivated);
    // Reacts to the legacy parameter alone; changes of the selection parameters do not move the
    // selection. Without a tree there is nothing to rebuild yet.
    if (legacy == DeclarativeUI::kNoParamId || id != legacy || mRoot == nullptr)
        return;
    Guarded([this, legacy] {
        const DeclarativeUI::IParameterController* controller = FindParameterController(legacy);
        // No controller counts as switched off. The flag must be set before Reload, since
        // ApplyRuleFiles reads it during the rebuild.
        mLegacyActivated = controller != nullptr && controller->GetItemIndex() > 0;
        Reload();
    });
}

void IMCBBrowser::onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&)
{
    if (mDispatcher != nullptr)
        mDispatcher->OnBrowserClicked(this);
}

IMCBBrowser::ItemInfo IMCBBrowser::GetItemInfo(int32_t listIndex, int64_t row)
{
    const MCBTreeNode* node = FindNode(listIndex, row);
    // An unknown row gives a default-built record, so callers need no check of their own before
    // asking.
    if (node == nullptr)
        return {};
    return {node->mIsFactory, node->IsLeaf(), true, node->GetDisplayName()};
}

void IMCBBrowser::Open()
{
    Guarded([this] {
        // Visible first: RefreshColumns, called by Reload, returns at once while the browser is
        // hidden.
        setVisible(true);
        Reload();
        // Columns that Tab goes through take the focus themselves, the current one first.
        MCBBrowserListContainer* column = ListAt(mCurrentListIndex);
        if (column != nullptr && column->IsInAccessibilityLayer() && column->isShowing()) {
            column->setWantsKeyboardFocus(true);
            DeclarativeUI::KeysRecord::Give(*column);
        } else if (!hasKeyboardFocus(true)) {
            // Skipped when the browser or a child has the focus already, so opening it again does
            // not take the keys from a column.
            setWantsKeyboardFocus(true);
            DeclarativeUI::KeysRecord::Give(*this);
        }
    });
}

void IMCBBrowser::Close()
{
    // The browser stops taking keys before it is hidden. With a dispatcher the hiding is left to
    // that object; otherwise the browser hides itself.
    setWantsKeyboardFocus(false);
    if (mDispatcher != nullptr)
        mDispatcher->OnBrowserClose(this);
    else
        setVisible(false);
}

void IMCBBrowser::mouseEnter(const juce::MouseEvent&)
{
    // Gives the keys to the browser under the mouse, unless it or one of its children has them.
    if (!hasKeyboardFocus(true))
        DeclarativeUI::KeysRecord::Give(*this);
}

const std::string& IMCBBrowser::GetIconText(bool leaf, bool active) const
{
    if (leaf)
        return active ? mLeafIconTextActive : mLeafIconText;
    return active ? mNodeIconTextActive : mNodeIconText;
}

} // namespace Ondrel::JuceOndrelLib
