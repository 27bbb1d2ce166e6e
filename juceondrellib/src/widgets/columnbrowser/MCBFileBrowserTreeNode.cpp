/*
 * Derives a node's shown text and its disk path, the path by recursing up the parents until an
 * absolute or parentless node ends it.
 */
#include "widgets/columnbrowser/MCBFileBrowserTreeNode.h"

namespace Ondrel::JuceOndrelLib {

std::string MCBFileBrowserTreeNode::DisplayNameOf(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    // Cut before the dot search, so "/a.b/Kick" gives "Kick".
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (const size_t dot = last.rfind('.'); dot != std::string::npos)
        last.resize(dot);
    return last;
}

std::string MCBFileBrowserTreeNode::GetDisplayName() const
{
    return DisplayNameOf(std::string(GetName()));
}

std::string MCBFileBrowserTreeNode::GetPath(bool withoutOwnComponent) const
{
    if (mPathIsAbsolute || GetParent() == nullptr)
        return withoutOwnComponent ? std::string() : GetPathComponent();
    // Under "/s", "a.wav" gives "/s/a.wav", or "/s/" without its own component.
    std::string path = GetParent()->GetPath(false) + "/";
    if (!withoutOwnComponent)
        path += GetPathComponent();
    return path;
}

} // namespace Ondrel::JuceOndrelLib
