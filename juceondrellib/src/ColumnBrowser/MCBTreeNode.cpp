/*
 * Keeps a tree in which a parent owns its children in order and also finds them by name. mChildren
 * owns the nodes, mChildIndex maps names to raw pointers, and each child stores its parent,
 * position and depth; methods that change the list must keep all of these in step. The rule
 * methods move nodes by releasing them, which leaves an empty slot, and clear the slots with
 * RemoveEmptyChildren afterwards. Until then walks have to skip null entries, and sorting or
 * renumbering must wait. Browsing goes from sibling to sibling and climbs when a folder is used
 * up.
 */
#include "ColumnBrowser/MCBTreeNode.h"

#include "log/OAssertIn.h"
#include "text/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {

// A walk that keeps meeting empty folders (a hostile or degenerate tree) gives up after this many steps.
constexpr int kMaxWalkSteps = 1 << 16;

// The segments are views, so the text behind path has to outlive them.
std::vector<std::string_view> Segments(std::string_view path)
{
    std::vector<std::string_view> segments;
    StringUtils::SplitToViews(path, segments, "/", false);
    return segments;
}

// Boost.Filesystem's append: one "/" between the parts unless one of them brings it.
std::string AppendPath(std::string base, const std::string& component)
{
    // "a" and "b" give "a/b", an empty base gives "b", and an empty component leaves the base as
    // it is, without a trailing slash.
    if (component.empty())
        return base;
    if (!base.empty() && base.back() != '/' && component.front() != '/')
        base += '/';
    return base + component;
}

std::string FileName(const std::string& path)
{
    // "a/b" gives "b"; a path ending in a slash gives an empty name.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Case-insensitive order of merge prefixes; a prefix of a longer one sorts first.
bool PrefixLess(const std::string& a, const std::string& b)
{
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // outside ASCII can have.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Built on the same order as the sorted group list, so a binary search and this test agree: "Bass"
// and "BASS" are one prefix.
bool SamePrefix(const std::string& a, const std::string& b)
{
    return !PrefixLess(a, b) && !PrefixLess(b, a);
}

} // namespace

// The name is copied into mName and then moved into mPathComponent. Members are initialised in the
// order of their declaration, so mName has to be declared first.
MCBTreeNode::MCBTreeNode(std::string name, bool isLeaf) : mName(name), mPathComponent(std::move(name)), mIsLeaf(isLeaf)
{
}

MCBTreeNode::MCBTreeNode(std::string name, std::string pathComponent, bool isLeaf)
    : mName(std::move(name)), mPathComponent(std::move(pathComponent)), mIsLeaf(isLeaf)
{
}

MCBTreeNode::~MCBTreeNode() = default;

// Joins the components from the root down and adds no separator. Folders made by the rules or the
// merge have an empty component and so leave their children's paths unchanged.
std::string MCBTreeNode::GetPath(bool) const
{
    return mParent != nullptr ? mParent->GetPath(false) + mPathComponent : mPathComponent;
}

// Takes ownership and puts the child last. A parent and a position from an earlier place are
// overwritten, so a released node can be passed in as it is.
size_t MCBTreeNode::AddChild(std::unique_ptr<MCBTreeNode> child)
{
    OASSERT_IN("gui", !IsLeaf(), "MCBTreeNode::AddChild: node cannot be a leaf (dangles the unique_ptr)");
    const size_t position = mChildren.size();
    child->mParent = this;
    child->mIndexInParent = position;
    // A whole subtree can arrive: under a parent at depth 1, a node of depth 1 gets a shift of 1,
    // and so do all its descendants.
    if (child->mDepth != mDepth + 1)
        child->ShiftDepth(mDepth + 1 - child->mDepth);
    // With two children of one name both stay in the list, but the index points to the newer. This
    // is why removals check that an entry refers to their own child before erasing it.
    mChildIndex[std::string(child->GetName())] = child.get();
    mChildren.push_back(std::move(child));
    return position;
}

void MCBTreeNode::ReserveChildren(size_t count)
{
    // The count is the total number of children expected, not the number to be added to those
    // present.
    mChildren.reserve(count);
    mChildIndex.reserve(count);
}

void MCBTreeNode::ShiftDepth(int64_t delta)
{
    // A leaf, the usual newcomer, needs no walk (and no walk's allocation).
    if (mChildren.empty()) {
        mDepth += delta;
        return;
    }
    // An explicit stack replaces recursion, so a deep tree does not use up the call stack.
    std::vector<MCBTreeNode*> pending{this};
    while (!pending.empty()) {
        MCBTreeNode* node = pending.back();
        pending.pop_back();
        node->mDepth += delta;
        for (const auto& child : node->mChildren)
            if (child)
                pending.push_back(child.get());
    }
}

// Destroys the child with its subtree, so pointers into it end here. A position past the end is
// ignored.
void MCBTreeNode::RemoveChild(size_t position)
{
    if (position >= mChildren.size())
        return;
    if (MCBTreeNode* child = mChildren[position].get()) {
        // Looked up before the erase below, which destroys the node that holds the name.
        const auto entry = mChildIndex.find(std::string(child->GetName()));
        if (entry != mChildIndex.end() && entry->second == child)
            mChildIndex.erase(entry);
    }
    mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(position));
    // The later children have moved down by one. Empty slots may still be present while rules are
    // being applied, hence the check.
    for (size_t i = position; i < mChildren.size(); ++i)
        if (mChildren[i])
            mChildren[i]->mIndexInParent = i;
}

void MCBTreeNode::RemoveAllChildren()
{
    mChildIndex.clear();
    mChildren.clear();
}

// Drops empty slots and childless folders of this level only, keeping the order of the rest. It
// does not go into the kept folders, so one that holds nothing but an empty folder stays.
void MCBTreeNode::RemoveEmptyChildren()
{
    std::vector<std::unique_ptr<MCBTreeNode>> kept;
    kept.reserve(mChildren.size());
    for (auto& child : mChildren) {
        if (!child)
            continue;
        if (!child->mIsLeaf && child->mChildren.empty()) {
            const auto entry = mChildIndex.find(std::string(child->GetName()));
            if (entry != mChildIndex.end() && entry->second == child.get())
                mChildIndex.erase(entry);
            continue;
        }
        kept.push_back(std::move(child));
    }
    // The assignment destroys the dropped folders; their index entries were erased in the loop
    // while their names could still be read.
    mChildren = std::move(kept);
    Renumber();
}

// Sorts this level and then each level below; children that compare equal keep their order. The
// list must have no empty slots, as the comparison dereferences every entry. The name index needs
// no update because it holds nodes, not positions.
void MCBTreeNode::SortChildren(const std::function<bool(const MCBTreeNode&, const MCBTreeNode&)>& before)
{
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [&](const std::unique_ptr<MCBTreeNode>& a, const std::unique_ptr<MCBTreeNode>& b) {
                         return before(*a, *b);
                     });
    Renumber();
    for (const auto& child : mChildren)
        child->SortChildren(before);
}

void MCBTreeNode::Renumber()
{
    // Expects a list without empty slots, so it runs after they are removed.
    for (size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->mIndexInParent = i;
}

void MCBTreeNode::Visit(void* context, void (*function)(void*, MCBTreeNode&))
{
    // The node comes before its children, so folders made by the function are visited as well. In
    // a merge with "_", the leaf "A_B_C" first becomes "B_C" in folder "A", and the visit to "A"
    // can then split it again.
    function(context, *this);
    // The list is read again at every step: the function may have added children.
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (MCBTreeNode* child = mChildren[i].get())
            child->Visit(context, function);
}

// Depth first, in child order; a folder without leaves adds nothing.
void MCBTreeNode::CollectLeaves(std::vector<MCBTreeNode*>& out)
{
    if (mIsLeaf) {
        out.push_back(this);
        return;
    }
    for (const auto& child : mChildren)
        if (child)
            child->CollectLeaves(out);
}

// The draw is among leaves and not among starts: of two folders with 9 and 1 leaves, the first is
// picked about nine times in ten. A start listed twice has its leaves counted twice. The test for
// an empty list also keeps the modulo from dividing by zero.
MCBTreeNode* MCBTreeNode::GetRandomLeaf(const std::vector<MCBTreeNode*>& starts) const
{
    std::vector<MCBTreeNode*> leaves;
    for (MCBTreeNode* start : starts)
        if (start != nullptr)
            start->CollectLeaves(leaves);
    if (leaves.empty())
        return nullptr;
    return leaves[static_cast<size_t>(std::rand()) % leaves.size()];
}

MCBTreeNode* MCBTreeNode::FindChild(std::string_view name) const
{
    const auto entry = mChildIndex.find(std::string(name));
    return entry == mChildIndex.end() ? nullptr : entry->second;
}

MCBTreeNode* MCBTreeNode::GetChild(size_t position) const
{
    return position < mChildren.size() ? mChildren[position].get() : nullptr;
}

// Each segment is looked up among the children of the node found before it. A path without
// segments gives this node, and one missing segment gives null.
MCBTreeNode* MCBTreeNode::FindByPath(std::string_view path)
{
    MCBTreeNode* node = this;
    for (std::string_view segment : Segments(path)) {
        node = node->FindChild(segment);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

// Tests the descendants but not this node, depth first, and stops at the first match.
bool MCBTreeNode::AnyOf(const std::function<bool(const MCBTreeNode&)>& predicate) const
{
    for (const auto& child : mChildren)
        if (child && (predicate(*child) || child->AnyOf(predicate)))
            return true;
    return false;
}

// The second child of the first top-level folder gives {0, 1}. The root gives an empty path, which
// callers have to allow for before reading its first element.
std::vector<size_t> MCBTreeNode::GetIndexPath() const
{
    if (mParent == nullptr || !mIndexInParent)
        return {};
    std::vector<size_t> path = mParent->GetIndexPath();
    path.push_back(static_cast<size_t>(*mIndexInParent));
    return path;
}

MCBTreeNode* MCBTreeNode::GetFirstLeaf()
{
    if (mIsLeaf)
        return this;
    // Goes on to the next child when a folder has no leaf below it, so leading empty folders do
    // not end the search.
    for (const auto& child : mChildren)
        if (child)
            if (MCBTreeNode* leaf = child->GetFirstLeaf())
                return leaf;
    return nullptr;
}

// --- browsing walk ---------------------------------------------------------------------------

MCBTreeNode* MCBTreeNode::GetPreviousNode(bool rotate)
{
    return Step(false, rotate);
}

MCBTreeNode* MCBTreeNode::GetNextNode(bool rotate)
{
    return Step(true, rotate);
}

// The nearest item among the siblings in the walk's direction, wrapping with rotate; each sibling is
// looked at once, so a folder of empty folders ends the search.
MCBTreeNode* MCBTreeNode::SiblingItem(bool forward, bool rotate)
{
    MCBTreeNode* parent = mParent;
    if (!mIndexInParent || parent == nullptr || parent->mIsLeaf || parent->mChildren.empty())
        return nullptr;
    const size_t count = parent->mChildren.size();
    size_t position = static_cast<size_t>(*mIndexInParent);
    // With rotate the last position looked at is the node's own: from position 2 of 3 going
    // forward, the loop looks at 0, 1 and 2. A node that is the sole item among its siblings is
    // then its own neighbour.
    for (size_t looked = 0; looked < count; ++looked) {
        if (forward) {
            if (position + 1 < count)
                ++position;
            else if (rotate)
                position = 0;
            else
                return nullptr;
        } else {
            if (position >= 1)
                --position;
            else if (rotate)
                position = count - 1;
            else
                return nullptr;
        }
        MCBTreeNode* sibling = parent->GetChild(position);
        if (sibling == nullptr)
            return nullptr;
        if (sibling->IsItem())
            return sibling;
    }
    return nullptr;
}

// Enters a folder at the near end: its first child going forward, its last going backward. It
// stops early at a leaf or an empty folder, so the result can lie above the wanted depth and
// callers have to check it.
MCBTreeNode* MCBTreeNode::DescendTowards(int64_t depth, bool forward)
{
    MCBTreeNode* node = this;
    bool first = mParent == nullptr; // the root always descends
    while (node != nullptr && !node->mIsLeaf && !node->mChildren.empty() && (first || node->mDepth < depth)) {
        first = false;
        node = forward ? node->mChildren.front().get() : node->mChildren.back().get();
    }
    return node;
}

MCBTreeNode* MCBTreeNode::Step(bool forward, bool rotate)
{
    // Siblings come first, so with rotate the walk wraps inside its folder before it thinks of
    // leaving it.
    if (MCBTreeNode* sibling = SiblingItem(forward, rotate))
        return sibling;
    // Climb: the neighbour of each ancestor in turn, descended to this node's depth.
    for (MCBTreeNode* ancestor = mParent; ancestor != nullptr; ancestor = ancestor->mParent) {
        // From the last leaf of folder A, going forward without rotate, A's neighbour B is found
        // and descended to its first leaf; going backward from there leads to the last leaf of A.
        // The neighbour search is this same method, called on the ancestor.
        MCBTreeNode* candidate = ancestor->Step(forward, rotate);
        for (int steps = 0; candidate != nullptr && steps < kMaxWalkSteps; ++steps) {
            if (candidate->mIsLeaf)
                return candidate;
            if (!candidate->mChildren.empty()) {
                MCBTreeNode* reached = candidate->DescendTowards(mDepth, forward);
                if (reached == nullptr || reached->IsItem())
                    return reached;
                // The descent ended at something that is no item, such as an empty folder, so the
                // search goes on from there and not from the folder above it.
                candidate = reached;
            }
            candidate = candidate->Step(forward, rotate);
        }
    }
    // The root has neither siblings nor a parent, which ends the recursion of the climb.
    if (mParent == nullptr)
        return nullptr;
    if (mParent->mIsLeaf)
        return mParent;
    return mParent->DescendTowards(mDepth, forward);
}

// When the walk runs out before all steps are made, the result is the last node reached and not
// null.
MCBTreeNode* MCBTreeNode::Navigate(MCBTreeNode* start, size_t steps, bool forward, bool rotate, bool descendToLeaf)
{
    MCBTreeNode* node = start;
    for (size_t i = 0; node != nullptr && i < steps; ++i) {
        MCBTreeNode* next = forward ? node->GetNextNode(rotate) : node->GetPreviousNode(rotate);
        if (next == nullptr)
            break;
        node = next;
    }
    if (!descendToLeaf || node == nullptr)
        return node;
    // Takes the end the walk comes from: the first child going forward, the last going backward.
    // An empty folder ends the descent, so the result need not be a leaf.
    while (!node->mIsLeaf && !node->mChildren.empty() && node->mDepth != -1) {
        node = forward ? node->mChildren.front().get() : node->mChildren.back().get();
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

// --- rule surgery ----------------------------------------------------------------------------

std::unique_ptr<MCBTreeNode> MCBTreeNode::Release(std::string_view name)
{
    // The index entry goes at once, so the name can no longer be found, while the slot stays and
    // the siblings' positions remain right. The caller becomes the owner of the node.
    const auto entry = mChildIndex.find(std::string(name));
    if (entry == mChildIndex.end())
        return nullptr;
    MCBTreeNode* child = entry->second;
    mChildIndex.erase(entry);
    for (auto& slot : mChildren)
        if (slot.get() == child)
            return std::move(slot); // the empty entry stays until the caller removes empty entries
    return nullptr;
}

void MCBTreeNode::Rename(std::string name)
{
    // The old entry has to go before mName changes, as it is found by the old name. The path
    // component is left alone: a new display name does not change the node's path. A sibling that
    // already has the new name loses its index entry to this node.
    if (mParent != nullptr) {
        const auto entry = mParent->mChildIndex.find(std::string(GetName()));
        if (entry != mParent->mChildIndex.end() && entry->second == this)
            mParent->mChildIndex.erase(entry);
    }
    mName = std::move(name);
    if (mParent != nullptr)
        mParent->mChildIndex[std::string(GetName())] = this;
}

// The destination path starts at base, while the child is looked up in oldParent; the two may be
// different folders. The result is the moved node, or null when nothing was moved, which includes
// the deletion below.
MCBTreeNode* MCBTreeNode::MoveChild(MCBTreeNode& base, MCBTreeNode& oldParent, std::string_view destinationPath,
                                    const std::string& childName)
{
    if (destinationPath == kLegacyDestination) {
        if (MCBTreeNode* child = oldParent.FindChild(childName); child != nullptr && child->mIndexInParent)
            oldParent.RemoveChild(static_cast<size_t>(*child->mIndexInParent));
        return nullptr;
    }
    // A node cannot move into itself or below itself: a rule asking for it is ignored before any folder is made.
    MCBTreeNode* child = oldParent.FindChild(childName);
    // Looks for the child among base and its ancestors; moving it then would put the node below
    // itself.
    for (const MCBTreeNode* up = &base; child != nullptr && up != nullptr; up = up->mParent)
        if (up == child)
            return nullptr;
    MCBTreeNode* destination = &base;
    for (std::string_view segment : Segments(destinationPath)) {
        MCBTreeNode* next = destination->FindChild(segment);
        if (next != nullptr && next == child)
            return nullptr;
        if (next == nullptr) {
            // Missing folders of the destination are made with an empty path component, as they
            // exist in the tree but not in any path.
            auto folder = std::make_unique<MCBTreeNode>(std::string(segment), std::string(), false);
            next = folder.get();
            destination->AddChild(std::move(folder));
        }
        destination = next;
    }
    // Tested after the loop, so the destination folders are made even when no child has this name.
    if (child == nullptr)
        return nullptr;
    std::unique_ptr<MCBTreeNode> moved = oldParent.Release(childName);
    if (!moved)
        return nullptr;
    // The child leaves the folder whose component stood before its own, so it takes that component
    // along: "x" from a folder with component "Bass" becomes "Bass/x". The root's component is not
    // taken.
    const std::string prefix =
        !childName.empty() && oldParent.mParent != nullptr ? oldParent.mPathComponent : std::string();
    moved->mPathComponent = AppendPath(prefix, moved->mPathComponent);
    moved->mPathIsAbsolute = true;
    destination->AddChild(std::move(moved));
    // Still valid: ownership has moved to the destination, but the node itself has stayed at its
    // address.
    return child;
}

// Moves the children of a folder whose names start with a prefix, case-sensitively, to a
// destination counted from this node, and cuts the prefix from their names. Groups run in order,
// each on what the one before has left.
void MCBTreeNode::ApplyRegroupAndRenameRules(const std::vector<RegroupAndRenameRule>& rules)
{
    if (mIsLeaf)
        return;
    for (const RegroupAndRenameRule& rule : rules) {
        for (const RegroupAndRenameRule::Group& group : rule.groups) {
            MCBTreeNode* folder = FindByPath(rule.folderPath);
            if (folder == nullptr)
                break;
            // Names are gathered first because the moves below change the list being read; a name
            // can also be looked up again safely after a node is gone.
            std::vector<std::string> names;
            for (const auto& child : folder->mChildren)
                if (child && child->GetName().substr(0, group.prefix.size()) == group.prefix)
                    names.emplace_back(child->GetName());
            for (const std::string& name : names) {
                // Earlier moves may have removed the folder (a rule moving one of its ancestors).
                folder = FindByPath(rule.folderPath);
                if (folder == nullptr)
                    break;
                // The rename below cuts the prefix and the one character after it, whatever it is:
                // prefix "Bass" turns "Bass-Deep" into "Deep". A deleted child gives null and is
                // not renamed.
                MCBTreeNode* moved = MoveChild(*this, *folder, group.destinationPath, name);
                // A child named exactly like the prefix has nothing after it and keeps its name.
                if (moved != nullptr && moved->GetName().size() > group.prefix.size())
                    moved->Rename(std::string(moved->GetName().substr(group.prefix.size() + 1)));
            }
            if ((folder = FindByPath(rule.folderPath)) != nullptr)
                folder->RemoveEmptyChildren();
        }
    }
}

// Carries out moves rule by rule, in file order, so a later rule sees the tree as the earlier ones
// have left it. A rule whose folder does not exist is skipped.
void MCBTreeNode::ApplyReorderRules(const std::vector<ReorderRule>& rules)
{
    if (mIsLeaf)
        return;
    for (const ReorderRule& rule : rules) {
        // Moves can delete or move any folder, the rule's own included: it is found again before each use.
        const auto ruleFolder = [&] { return rule.folderPath == kRootPath ? this : FindByPath(rule.folderPath); };
        if (ruleFolder() == nullptr)
            continue;
        for (const ReorderRule::Move& move : rule.moves) {
            const std::string& source = move.source;
            if (!source.empty() && source.back() == '*') {
                const std::string sourcePath = source.size() >= 2 ? source.substr(0, source.size() - 2) : source;
                MCBTreeNode* sourceFolder = FindByPath(sourcePath);
                if (sourceFolder == nullptr)
                    continue;
                std::vector<std::string> names;
                for (const auto& child : sourceFolder->mChildren)
                    if (child)
                        names.push_back(FileName(child->mPathComponent));
                for (const std::string& name : names) {
                    MCBTreeNode* folder = ruleFolder();
                    sourceFolder = FindByPath(sourcePath);
                    if (folder == nullptr || sourceFolder == nullptr)
                        break;
                    // For a wildcard the destination is counted from the rule's folder. For a
                    // single source, in the branch below, it is counted from this node, and the
                    // rule's folder is where the child is looked up.
                    MoveChild(*folder, *sourceFolder, move.destinationPath, name);
                }
                // Done after the last name, since the moves leave empty slots behind; if the
                // source folder itself is gone, there is nothing to clear.
                if ((sourceFolder = FindByPath(sourcePath)) != nullptr)
                    sourceFolder->RemoveEmptyChildren();
            } else if (MCBTreeNode* folder = ruleFolder()) {
                MoveChild(*this, *folder, move.destinationPath, source);
            }
        }
        // Single moves leave their empty slots in the rule's folder until here, so they are
        // cleared once for the whole rule.
        if (MCBTreeNode* folder = ruleFolder())
            folder->RemoveEmptyChildren();
    }
    // Top-level folders emptied by the moves go last, even when the rule list is empty.
    RemoveEmptyChildren();
}

// Has the signature Visit expects and handles the direct leaves of one node. A leaf "Bass-1"
// becomes "1" in a folder "Bass" when the delimiter is "-"; a single leaf is enough to make a
// folder. Subfolders are left for their own visit.
void MCBTreeNode::MergeSimilarLeaves(void* context, MCBTreeNode& node)
{
    const auto& merge = *static_cast<const MergeContext*>(context);
    if (merge.delimiter.empty() || merge.root == nullptr)
        return;
    struct Group {
        std::string prefix;
        std::vector<std::unique_ptr<MCBTreeNode>> leaves;
    };
    std::vector<Group> groups; // kept in prefix order
    for (auto& slot : node.mChildren) {
        if (!slot || !slot->mIsLeaf)
            continue;
        const std::string name(slot->GetName());
        // The first delimiter decides, so "A-B-C" splits into "A" and "B-C".
        const size_t at = name.find(merge.delimiter);
        if (at == std::string::npos)
            continue;
        std::string prefix = name.substr(0, at);
        // Erased while the old name is still the key; after the next step the entry could not be
        // found by the leaf's name.
        const auto entry = node.mChildIndex.find(name);
        if (entry != node.mChildIndex.end() && entry->second == slot.get())
            node.mChildIndex.erase(entry);
        slot->mName = name.substr(at + merge.delimiter.size());
        // Two levels below this node, as a folder comes between. AddChild then finds the right
        // depth in a new folder and corrects it if the leaf goes to an existing one.
        slot->mDepth = node.mDepth + 2;
        auto place = std::lower_bound(groups.begin(), groups.end(), prefix,
                                      [](const Group& g, const std::string& p) { return PrefixLess(g.prefix, p); });
        // The search gives the first group that does not sort before the prefix, which is either
        // the same prefix or the place to insert a new one. The first spelling met names the
        // group: "Bass-1" and "BASS-2" both go to "Bass".
        if (place == groups.end() || !SamePrefix(place->prefix, prefix))
            place = groups.insert(place, Group{std::move(prefix), {}});
        place->leaves.push_back(std::move(slot));
    }
    if (groups.empty())
        return;
    // The leaves moved into groups have left empty slots, which must go before new folders are
    // added so that positions are right.
    node.RemoveEmptyChildren();
    for (Group& group : groups) {
        // Looked up under the root and not under this node, so leaves from different folders can
        // end up in one top-level folder. This look-up is by exact spelling, unlike the grouping.
        MCBTreeNode* existing = merge.root->FindChild(group.prefix);
        // A leaf of that name cannot take children: the group then gets a folder of its own.
        if (existing != nullptr && !existing->mIsLeaf) {
            // The folder is about to hold leaves from elsewhere, so its component must no longer
            // stand before theirs. It is handed down to the present children first: "Bass" and "a"
            // give "Bass/a". This has to happen before the new leaves are added, or they would get
            // it too.
            if (!existing->mPathComponent.empty()) {
                for (const auto& child : existing->mChildren)
                    if (child)
                        child->mPathComponent = existing->mPathComponent + "/" + child->mPathComponent;
                existing->mPathComponent.clear();
            }
            for (auto& leaf : group.leaves)
                existing->AddChild(std::move(leaf));
            continue;
        }
        auto folder = std::make_unique<MCBTreeNode>(group.prefix, std::string(), false);
        // Set before the leaves are added, so their preset depth already fits and AddChild has
        // nothing to shift.
        folder->mDepth = node.mDepth + 1;
        for (auto& leaf : group.leaves)
            folder->AddChild(std::move(leaf));
        // New folders go after the children already present, in the case-insensitive order of
        // their prefixes.
        node.AddChild(std::move(folder));
    }
}

} // namespace Ondrel::JuceOndrelLib
