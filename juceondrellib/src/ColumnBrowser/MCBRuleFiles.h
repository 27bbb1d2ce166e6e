#pragma once

#include "ColumnBrowser/MCBTreeNode.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The plain-text files a browser's XML names to reshape its tree before it is shown: a merge of leaves
// sharing a name prefix, a reorder file, the top-level categories that stay in place, and a regroup-and-rename
// file. The files are installed with the resources but still read as outside input: each file, line and line
// count is bounded, and whatever breaks a bound is logged and skipped. Message thread, during a tree build.
class MCBRuleFiles {
public:
    // What the browser's attributes say; every empty text skips its step.
    struct Settings {
        std::string mergeDelimiter;
        std::string reorderFile;
        std::string unlistedContentFile;
        std::string unlistedContentCategory;
        std::string regroupAndRenameFile;
        // While set, reorder lines whose destination is "##LEGACY" are ignored instead of deleting.
        bool legacyActivated = false;
    };

    static constexpr std::uintmax_t kMaxFileSize = 4 * 1024 * 1024;
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr size_t kMaxLines = 100000;

    // Calls fn with every line ('\n' separated, a '\r' before it kept, empty lines included). A file that cannot
    // be opened, is no regular file or is too large logs a warning and gives no line; a line that is too long is
    // logged and skipped; reading stops, with a warning, after kMaxLines lines. False when nothing could be read.
    static bool ForEachLineOfFile(const std::string& path, const std::function<void(const std::string&)>& fn);
    // The ';'-separated fields of a line, empty fields dropped; spaces stay.
    static std::vector<std::string> SplitFields(std::string_view line);

    static std::vector<MCBTreeNode::ReorderRule> ReadReorderLeavesFile(const std::string& path, bool legacyActivated);
    // One category name per line, the whole line.
    static std::vector<std::string> ReadReorderUnlistedCategoriesFile(const std::string& path);
    static std::vector<MCBTreeNode::RegroupAndRenameRule> ReadRegroupAndRenameFile(const std::string& path);

    // The four steps in their order: merge, reorder, unlisted content, regroup and rename. The file names are
    // relative to resourcesFolder.
    static void Apply(MCBTreeNode& root, const Settings& settings, const std::string& resourcesFolder);

    // Where a random pick draws from: with a restriction file, the top-level categories of every line naming
    // the current node's category (each line a ';'-separated group, names that are no top-level node ignored);
    // the root alone when there is no file, no current node, or no line gives a candidate.
    static std::vector<MCBTreeNode*> GetRandomCandidates(MCBTreeNode& root, const MCBTreeNode* current,
                                                         const std::string& restrictionFile,
                                                         const std::string& resourcesFolder);

private:
    static void LogIllFormedLine(const std::string& path, const std::string& line);
};

} // namespace Ondrel::JuceOndrelLib
