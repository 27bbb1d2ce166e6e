/*
 * Builds and reads a tree in which each parent owns its children and each child points back to its
 * parent. The item methods answer from the category or from the children, depending on
 * itemsFromCategory.
 */
#include "BrowseNode.h"

#include "SmartFilledController.h"

#include <utility>

namespace Ondrel::JuceOndrelLib {

BrowseNode* BrowseNode::AddChild(std::string childName, int childKind, SmartFilledController* childCategory,
                                 IBrowseButton* childView)
{
    auto child = std::make_unique<BrowseNode>();
    child->name = std::move(childName);
    child->kind = childKind;
    child->category = childCategory;
    child->view = childView;
    child->parent = this;
    children.push_back(std::move(child));
    // The node lives on the heap, so this pointer stays valid when the vector grows.
    return children.back().get();
}

int BrowseNode::GetItemCount() const
{
    if (itemsFromCategory)
        return category != nullptr ? static_cast<int>(category->GetBrowsedItems().size()) : 0;
    return static_cast<int>(children.size());
}

std::string BrowseNode::GetItemName(int index) const
{
    if (itemsFromCategory)
        return category != nullptr ? category->GetItemName(index) : std::string();
    const BrowseNode* child = ChildAt(index);
    return child != nullptr ? child->name : std::string();
}

BrowseNode* BrowseNode::ChildAt(int index) const
{
    // The negative test must precede the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        return nullptr;
    return children[static_cast<size_t>(index)].get();
}

void BrowseNode::ForgetViews()
{
    // Only the views are cleared; categories, names and links stay.
    view = nullptr;
    for (const auto& child : children)
        child->ForgetViews();
}

} // namespace Ondrel::JuceOndrelLib
