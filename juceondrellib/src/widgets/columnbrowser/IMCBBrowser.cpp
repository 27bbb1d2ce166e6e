#include "widgets/columnbrowser/IMCBBrowser.h"

#include "CLog.h"
#include "CSingleton.h"
#include "ColumnBrowser/MCBRuleFiles.h"
#include "ColumnBrowser/MCBTreeNode.h"
#include "Resources.h"
#include "dialogs/MessagePopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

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
    if (preSelect)
        mPreSelectedNode = node;
    else
        mCurrentNode = node;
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
