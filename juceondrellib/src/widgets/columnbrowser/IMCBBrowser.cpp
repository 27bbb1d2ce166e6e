#include "widgets/columnbrowser/IMCBBrowser.h"

#include "CLog.h"
#include "CSingleton.h"
#include "ColumnBrowser/MCBRuleFiles.h"
#include "ColumnBrowser/MCBTreeNode.h"
#include "Resources.h"
#include "DeclarativeUI/OwnedSignal.h"
#include "dialogs/MessagePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace {

bool IsShown(const MCBTreeNode* node)
{
    return node != nullptr && node->GetIndexInParent().has_value();
}

bool IsProperAncestor(const MCBTreeNode* ancestor, const MCBTreeNode* node)
{
    for (const MCBTreeNode* up = node != nullptr ? node->GetParent() : nullptr; up != nullptr; up = up->GetParent())
        if (up == ancestor)
            return true;
    return false;
}

} // namespace

IMCBBrowser::IMCBBrowser(const std::string& name) : SmartComponent(name) {}

IMCBBrowser::~IMCBBrowser() = default;

MCBTreeNode* IMCBBrowser::FindNode(int32_t, int64_t)
{
    return nullptr; // TEMPORARY
}

void IMCBBrowser::OnItemClicked(int32_t, int64_t) {} // TEMPORARY

void IMCBBrowser::SelectNode(MCBTreeNode* node, bool preSelect, bool)
{
    // TEMPORARY: the columns, the four signals and the bound parameters follow with the navigation.
    if (!IsShown(node))
        return;
    if (preSelect) {
        mPreSelectedNode = node;
        return;
    }
    mCurrentNode = node;
    if (!node->IsLeaf())
        return;
    if (const MCBTreeNode* parent = node->GetParent()) {
        EmitNamedSignal("ParentItemNameChanged", parent->GetDisplayName());
        const MCBTreeNode* top = node;
        while (top->GetParent() != nullptr && top->GetParent()->GetParent() != nullptr)
            top = top->GetParent();
        EmitNamedSignal("FirstColumnItemNameChanged", top->GetDisplayName());
    }
    EmitNamedSignal("ItemNameChanged", node->GetDisplayName());
    EmitNamedSignal("ItemPathChanged", node->GetPath(false));
}

void IMCBBrowser::EmitNamedSignal(const std::string& name, const std::string& text)
{
    for (size_t i = 0; i < kSignalNames.size(); ++i) {
        if (name == kSignalNames[i]) {
            DeclarativeUI::EmitOwnedSignal(mSignals[i], text);
            // TEMPORARY: the dispatcher that relays the signals comes with it.
            return;
        }
    }
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "Signal not found for browser ", getName().toStdString(), " : ",
                                             name);
}

bool IMCBBrowser::RegisterSignalImpl(const std::string& name)
{
    for (size_t i = 0; i < kSignalNames.size(); ++i)
        if (name == kSignalNames[i])
            return DeclarativeUI::MakeOwnedSignal(mSignals[i], *this, name, DeclarativeUI::e_void_string);
    return SmartComponent::RegisterSignalImpl(name);
}

void IMCBBrowser::DeleteItemWithConfirmation(MCBTreeNode* node)
{
    if (node == nullptr || mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    if (mMessagePopup->GetMessageComponent() != nullptr)
        mMessagePopup->SetMessage("Are you sure you want to remove this file ?");
    // The tree may be rebuilt, or the browser destroyed, while the popup waits: the node is then gone.
    const juce::Component::SafePointer<IMCBBrowser> self(this);
    const uint64_t generation = mTreeGeneration;
    mMessagePopup->SetButton(0, "Ok", [self, generation, node] {
        if (self == nullptr || self->mTreeGeneration != generation)
            return true;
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

bool IMCBBrowser::DeleteNode(MCBTreeNode* node)
{
    if (node == nullptr)
        return false;
    // Only a done deletion touches the selection: a refused one leaves everything as it was.
    if (!DeleteItem(node))
        return false;
    if (IsProperAncestor(node, mCurrentNode))
        mCurrentNode = nullptr;
    if (node == mCurrentNode) {
        // TEMPORARY: the node's siblings stand for the column of its depth until the columns are built.
        const MCBTreeNode* parent = node->GetParent();
        if (IsShown(node) && parent != nullptr) {
            if (parent->GetChildCount() < 2)
                MoveSelection(-1, false, false, false);
            else
                MoveSelection(+1, false, true, false);
        }
        if (node == mCurrentNode)
            mCurrentNode = nullptr;
    }
    if (node == mPreSelectedNode || IsProperAncestor(node, mPreSelectedNode))
        mPreSelectedNode = nullptr;
    RemoveNodeFromTree(node);
    mPreSelectedNode = mCurrentNode;
    RefreshColumns();
    return true;
}

void IMCBBrowser::RemoveNodeFromTree(MCBTreeNode* node)
{
    if (mRoot == nullptr || !IsShown(node))
        return;
    // Found again from the root: only a node of this tree is removed.
    MCBTreeNode* found = mRoot.get();
    for (const size_t row : node->GetIndexPath())
        if ((found = found->GetChild(row)) == nullptr)
            return;
    if (found != node || node->GetParent() == nullptr)
        return;
    ++mTreeGeneration;
    node->RemoveAllChildren();
    node->GetParent()->RemoveChild(static_cast<size_t>(*node->GetIndexInParent()));
}

void IMCBBrowser::SelectRandomObject()
{
    if (GetActiveNode() == nullptr || mRoot == nullptr)
        return;
    const std::string resources =
        mRandomRestrictionFile.empty() ? std::string() : CSingleton<Resources>::GetInstance()->GetResourcesFolder();
    MCBTreeNode* leaf = mRoot->GetRandomLeaf(
        MCBRuleFiles::GetRandomCandidates(*mRoot, mCurrentNode, mRandomRestrictionFile, resources));
    if (leaf == nullptr)
        return;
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

void IMCBBrowser::ShowNode(MCBTreeNode* node, bool preSelect)
{
    // TEMPORARY: the columns do not follow yet.
    if (!IsShown(node))
        return;
    if (mPreSelection || preSelect)
        mPreSelectedNode = node;
    else
        mCurrentNode = node;
}

bool IMCBBrowser::MoveSelection(int offset, bool preSelect, bool wrap, bool descendToLeaf)
{
    MCBTreeNode* start = preSelect ? mPreSelectedNode : mCurrentNode;
    if (start == nullptr)
        return false;
    const size_t steps = static_cast<size_t>(offset < 0 ? -static_cast<int64_t>(offset) : offset);
    MCBTreeNode* reached =
        MCBTreeNode::Navigate(start, steps, offset >= 0, wrap || mUseBrowsingRotation, descendToLeaf);
    if (reached == nullptr)
        return false;
    // TEMPORARY: the columns along the new path are not brought up to date yet.
    SelectNode(reached, preSelect, true);
    return true;
}

void IMCBBrowser::RefreshColumns() {} // TEMPORARY

MCBTreeNode* IMCBBrowser::GetActiveNode() const
{
    return mPreSelection ? mPreSelectedNode : mCurrentNode;
}

void IMCBBrowser::Reload()
{
    ReplaceTree(CreateFolderNode("", false));
    mRoot->SetDepth(-1);
    CreateDataTree();
    CreateDummyItem();
    ApplyRuleFiles();
    if (mNodeFilter)
        PruneTree(*mRoot);
    SortTree();
    mCurrentNode = GetDefaultItem();
    if (mPreSelection)
        mPreSelectedNode = mCurrentNode;
    // TEMPORARY: the visible column count, the current column and the columns follow with the navigation.
    RefreshColumns();
}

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
    for (size_t start = 0; start <= mDummyItem.size();) {
        const size_t cut = std::min(mDummyItem.find('/', start), mDummyItem.size());
        if (cut > start)
            parts.push_back(mDummyItem.substr(start, cut - start));
        start = cut + 1;
    }
    MCBTreeNode* node = mRoot.get();
    for (size_t i = 0; i < parts.size(); ++i) {
        // A leaf cannot hold the rest of the path: no dummy item then.
        if (node->IsLeaf())
            return;
        MCBTreeNode* child = node->FindChild(parts[i]);
        if (child == nullptr) {
            auto made = CreateFolderNode(parts[i], i + 1 == parts.size());
            made->SetDepth(node->GetDepth() + 1);
            child = made.get();
            node->AddChild(std::move(made));
        }
        node = child;
    }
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
    MCBRuleFiles::Apply(*mRoot, settings, resources);
}

void IMCBBrowser::PruneTree(MCBTreeNode& node)
{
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
    ++mTreeGeneration;
    mPreSelectedNode = nullptr;
    mCurrentNode = nullptr;
    mRoot = std::move(root);
}

IMCBBrowser::ItemInfo IMCBBrowser::GetItemInfo(int32_t listIndex, int64_t row)
{
    const MCBTreeNode* node = FindNode(listIndex, row);
    if (node == nullptr)
        return {};
    return {node->mIsFactory, node->IsLeaf(), true, node->GetDisplayName()};
}

void IMCBBrowser::Open()
{
    setVisible(true);
    Reload();
    if (!hasKeyboardFocus(true)) {
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
}

void IMCBBrowser::Close()
{
    setWantsKeyboardFocus(false);
    setVisible(false);
}

bool IMCBBrowser::RegisterSlotImpl(const std::string& name)
{
    std::function<void()> action;
    if (name == "CloseBrowser")
        action = [this] { Close(); };
    else if (name == "OpenBrowser")
        action = [this] { Open(); };
    else if (name == "ToggleVisibleBrowser")
        action = [this] { isVisible() ? Close() : Open(); };
    else if (name == "SelectRandom")
        action = [this] { SelectRandomObject(); };
    else if (name == "RefreshData")
        action = [this] { Reload(); };
    else
        return SmartComponent::RegisterSlotImpl(name);
    RegisterSlot(name, DeclarativeUI::e_void_void, std::function<void()>([this, action] { Guarded(action); }));
    return true;
}

void IMCBBrowser::Guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, e.what());
    }
}

void IMCBBrowser::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e); // TEMPORARY
}

bool IMCBBrowser::keyPressed(const juce::KeyPress& key)
{
    return SmartComponent::keyPressed(key); // TEMPORARY
}

const std::string& IMCBBrowser::GetIconText(bool leaf, bool active) const
{
    if (leaf)
        return active ? mLeafIconTextActive : mLeafIconText;
    return active ? mNodeIconTextActive : mNodeIconText;
}

} // namespace Ondrel::JuceOndrelLib
