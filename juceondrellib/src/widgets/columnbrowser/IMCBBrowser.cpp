#include "widgets/columnbrowser/IMCBBrowser.h"

#include "ColumnBrowser/MCBTreeNode.h"

namespace Ondrel::JuceOndrelLib {

IMCBBrowser::IMCBBrowser(const std::string& name) : SmartComponent(name) {}

IMCBBrowser::~IMCBBrowser() = default;

MCBTreeNode* IMCBBrowser::FindNode(int32_t, int64_t)
{
    return nullptr; // TEMPORARY
}

void IMCBBrowser::OnItemClicked(int32_t, int64_t) {} // TEMPORARY

void IMCBBrowser::SelectNode(MCBTreeNode*, bool, bool) {} // TEMPORARY

void IMCBBrowser::DeleteItemWithConfirmation(MCBTreeNode*) {} // TEMPORARY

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
