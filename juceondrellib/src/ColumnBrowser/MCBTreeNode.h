#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The model of a multi-column browser: folders become columns, leaves the items a user picks. A node owns
// its children in display order, finds them by name, knows its column depth and its place among its
// siblings. Besides the plain tree it holds the previous/next walk, the random pick and the surgery of the
// browser's rules (merging leaves by a delimiter, regrouping with renaming, reordering).
// Two children may share a name; the index then answers with the one added last.
class MCBTreeNode {
public:
    // Where the leaves of a merge are looked for and how their names split.
    struct MergeContext {
        std::string_view delimiter;
        MCBTreeNode* root = nullptr;
    };
    struct RegroupAndRenameRule {
        struct Group {
            std::string destinationPath;
            std::string prefix;
        };
        std::string folderPath;
        std::vector<Group> groups;
    };
    struct ReorderRule {
        struct Move {
            // A child name, or a folder path followed by "/*" for all of its children.
            std::string source;
            std::string destinationPath;
        };
        // "##ROOT" names the root.
        std::string folderPath;
        std::vector<Move> moves;
    };

    static constexpr std::string_view kRootPath = "##ROOT";
    static constexpr std::string_view kLegacyDestination = "##LEGACY";

    MCBTreeNode(std::string name, bool isLeaf);
    MCBTreeNode(std::string name, std::string pathComponent, bool isLeaf);
    virtual ~MCBTreeNode();
    MCBTreeNode(const MCBTreeNode&) = delete;
    MCBTreeNode& operator=(const MCBTreeNode&) = delete;

    virtual std::string_view GetName() const { return mName; }
    virtual std::string GetDisplayName() const { return mName; }
    // The parent's path followed directly by this node's component (a root: its component alone).
    virtual std::string GetPath(bool withoutOwnComponent = false) const;

    // Adding to a leaf is a programming error: it is logged in "gui" and throws when "gui" is at "except".
    size_t AddChild(std::unique_ptr<MCBTreeNode> child);
    // Makes room for that many children, so a long list of additions does not regrow.
    void ReserveChildren(size_t count);
    void RemoveChild(size_t position);
    void RemoveAllChildren();
    // Drops folders without children and renumbers the others.
    void RemoveEmptyChildren();
    // Orders the children of every node below (stable, depth first) and renumbers them.
    void SortChildren(const std::function<bool(const MCBTreeNode&, const MCBTreeNode&)>& before);

    bool IsLeaf() const { return mIsLeaf; }
    void Visit(void* context, void (*function)(void*, MCBTreeNode&));
    void CollectLeaves(std::vector<MCBTreeNode*>& out);
    // One of the leaves below the start nodes, drawn with rand(); null without leaves.
    MCBTreeNode* GetRandomLeaf(const std::vector<MCBTreeNode*>& starts) const;
    MCBTreeNode* FindByPath(std::string_view path);
    bool AnyOf(const std::function<bool(const MCBTreeNode&)>& predicate) const;
    std::vector<size_t> GetIndexPath() const;
    MCBTreeNode* GetFirstLeaf();
    MCBTreeNode* GetPreviousNode(bool rotate);
    MCBTreeNode* GetNextNode(bool rotate);
    static MCBTreeNode* Navigate(MCBTreeNode* start, size_t steps, bool forward, bool rotate, bool descendToLeaf);
    // Moves old parent's child of that name under the destination path found (or made) from base;
    // "##LEGACY" deletes it. The moved node, or null.
    static MCBTreeNode* MoveChild(MCBTreeNode& base, MCBTreeNode& oldParent, std::string_view destinationPath,
                                  const std::string& childName);
    void ApplyRegroupAndRenameRules(const std::vector<RegroupAndRenameRule>& rules);
    void ApplyReorderRules(const std::vector<ReorderRule>& rules);
    // A Visit callback (context: a MergeContext).
    static void MergeSimilarLeaves(void* context, MCBTreeNode& node);

    size_t GetChildCount() const { return mChildren.size(); }
    MCBTreeNode* GetChild(size_t position) const;
    MCBTreeNode* FindChild(std::string_view name) const;
    MCBTreeNode* GetParent() const { return mParent; }
    std::optional<uint64_t> GetIndexInParent() const { return mIndexInParent; }
    int64_t GetDepth() const { return mDepth; }
    void SetDepth(int64_t depth) { mDepth = depth; }
    const std::string& GetPathComponent() const { return mPathComponent; }
    // Renames the node and re-keys it in its parent's index.
    void Rename(std::string name);

    bool mPathIsAbsolute = false;
    bool mIsFactory = true;
    bool mIsDummy = false;

private:
    bool IsItem() const { return mIsLeaf || !mChildren.empty(); }
    void ShiftDepth(int64_t delta);
    void Renumber();
    // The next item backwards (or forwards) from this node, skipping empty folders.
    MCBTreeNode* Step(bool forward, bool rotate);
    MCBTreeNode* SiblingItem(bool forward, bool rotate);
    MCBTreeNode* DescendTowards(int64_t depth, bool forward);
    std::unique_ptr<MCBTreeNode> Release(std::string_view name);

    std::vector<std::unique_ptr<MCBTreeNode>> mChildren;
    std::unordered_map<std::string, MCBTreeNode*> mChildIndex;
    std::optional<uint64_t> mIndexInParent;
    std::string mName;
    std::string mPathComponent;
    MCBTreeNode* mParent = nullptr;
    int64_t mDepth = 0;
    bool mIsLeaf;
};

} // namespace Ondrel::JuceOndrelLib
