#pragma once

#include "ColumnBrowser/MCBTreeNode.h"

#include <memory>
#include <string>
#include <string_view>

// Trees written as text for test tables: "Pads(Warm,Cold),Solo,Empty()" is a root holding the folder Pads with
// two leaves, the leaf Solo and the empty folder Empty. TreeShape writes a tree back in the same form.
namespace TreeShape {

using Ondrel::JuceOndrelLib::MCBTreeNode;

inline void ParseChildren(MCBTreeNode& parent, std::string_view& text)
{
    while (!text.empty() && text.front() != ')') {
        const size_t end = text.find_first_of(",()");
        const std::string name(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        const bool folder = !text.empty() && text.front() == '(';
        auto node = std::make_unique<MCBTreeNode>(name, !folder);
        node->SetDepth(parent.GetDepth() + 1);
        MCBTreeNode& added = *node;
        parent.AddChild(std::move(node));
        if (folder) {
            text.remove_prefix(1);
            ParseChildren(added, text);
            text.remove_prefix(1); // ')'
        }
        if (!text.empty() && text.front() == ',')
            text.remove_prefix(1);
    }
}

// A browser's root (depth -1, so that its children show in column 0).
inline std::unique_ptr<MCBTreeNode> Parse(std::string_view text)
{
    auto root = std::make_unique<MCBTreeNode>("", false);
    root->SetDepth(-1);
    ParseChildren(*root, text);
    return root;
}

inline std::string Of(const MCBTreeNode& folder)
{
    std::string text;
    for (size_t i = 0; i < folder.GetChildCount(); ++i) {
        const MCBTreeNode& child = *folder.GetChild(i);
        text += (i > 0 ? "," : "") + std::string(child.GetName());
        if (!child.IsLeaf())
            text += "(" + Of(child) + ")";
    }
    return text;
}

} // namespace TreeShape
