#pragma once

#include "ColumnBrowser/MCBTreeNode.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// A node of the file browser's tree: a file or folder on disk. Top-level nodes hold their absolute path,
// nodes below hold their own name and find their path through their parent.
class MCBFileBrowserTreeNode : public MCBTreeNode {
public:
    using MCBTreeNode::MCBTreeNode;

    // The last path element without its extension ("Kick 01.wav" gives "Kick 01").
    std::string GetDisplayName() const override;
    // An absolute node (or one without parent): its component; else the parent's path, "/" and the component.
    std::string GetPath(bool withoutOwnComponent = false) const override;

    // Display name of any file-system name, as GetDisplayName gives it.
    static std::string DisplayNameOf(const std::string& name);

    // The node is a user folder or lies inside one.
    bool mIsUserFolder = false;
};

} // namespace Ondrel::JuceOndrelLib
