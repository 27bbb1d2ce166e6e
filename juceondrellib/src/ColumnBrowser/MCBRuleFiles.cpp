/*
 * Reads small text files of ';'-separated lines into rules and applies them to a browser tree.
 * ForEachLineOfFile does the reading and bounding and passes lines to a callback; the readers
 * split them and gather them by folder path, and MCBTreeNode carries out the changes. Apply runs
 * the steps in a fixed order, because later files name folders that earlier steps may have made. A
 * file that cannot be read gives an empty rule list and not an error.
 */
#include "ColumnBrowser/MCBRuleFiles.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "files/BoundedFileStream.h"

#include <filesystem>
#include <fstream>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib {

namespace {

CLog& Log()
{
    return *CSingleton<CLog>::GetInstance();
}

// Gathers rules in order of first appearance of their folder path; entries keep line order.
template <typename Rules>
class RuleCollector {
public:
    // Folder paths A, B, A give positions 0, 1, 0, so the third line joins the first rule.
    // Positions are stored and not pointers because the vector may move its rules as it grows; for
    // the same reason the returned reference holds only until the next call.
    typename Rules::value_type& RuleOf(const std::string& folderPath)
    {
        const auto [entry, added] = mPositions.try_emplace(folderPath, mRules.size());
        if (added) {
            mRules.emplace_back();
            mRules.back().folderPath = folderPath;
        }
        return mRules[entry->second];
    }
    // Empties the collector while its positions remain, so it must be the last call.
    Rules Take() { return std::move(mRules); }

private:
    Rules mRules;
    std::unordered_map<std::string, size_t> mPositions;
};

} // namespace

bool MCBRuleFiles::ForEachLineOfFile(const std::string& path, const std::function<void(const std::string&)>& fn)
{
    BoundedFileStream in(path, kMaxFileSize);
    if (in.GetStatus() != BoundedFile::Status::kRead && in.GetStatus() != BoundedFile::Status::kTooLarge) {
        Log().LogArgs("gui", CLog::kWarning, "Unable to open file: ", path);
        return false;
    }
    if (in.GetStatus() == BoundedFile::Status::kTooLarge) {
        Log().LogArgs("gui", CLog::kWarning, "File ", path, " is larger than ", kMaxFileSize, " bytes; it is ignored");
        return false;
    }
    std::string line;
    size_t count = 0;
    while (std::getline(in, line)) {
        // Lines that are too long count as well. Exactly 100000 lines pass without a warning; the
        // next one stops the reading, and the result is still true.
        if (count++ == kMaxLines) {
            Log().LogArgs("gui", CLog::kWarning, "File ", path, " has more than ", kMaxLines,
                          " lines; the rest is ignored");
            break;
        }
        if (line.size() > kMaxLineLength) {
            Log().LogArgs("gui", CLog::kWarning, "File ", path, " has a line longer than ", kMaxLineLength,
                          " characters; it is ignored");
            continue;
        }
        fn(line);
    }
    return true;
}

std::vector<std::string> MCBRuleFiles::SplitFields(std::string_view line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // "a;;b" gives "a" and "b": the second cut equals its start, so nothing is added. The last
    // pass sets start to size + 1, which ends the loop.
    while (start <= line.size()) {
        size_t cut = line.find(';', start);
        if (cut == std::string_view::npos)
            cut = line.size();
        if (cut > start)
            fields.emplace_back(line.substr(start, cut - start));
        start = cut + 1;
    }
    return fields;
}

void MCBRuleFiles::LogIllFormedLine(const std::string& path, const std::string& line)
{
    Log().LogArgs("gui", CLog::kWarning, "File ", path, " has an ill-formed line: ", line);
}

// A line reads source;folder;destination, and fields after the third are ignored. As empty fields
// are dropped before the count, "a;;b" has two fields and is logged as ill-formed, as is an empty
// line.
std::vector<MCBTreeNode::ReorderRule> MCBRuleFiles::ReadReorderLeavesFile(const std::string& path, bool legacyActivated)
{
    RuleCollector<std::vector<MCBTreeNode::ReorderRule>> rules;
    ForEachLineOfFile(path, [&](const std::string& line) {
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.size() < 3) {
            LogIllFormedLine(path, line);
            return;
        }
        // Skipped before RuleOf, so a folder named by such lines alone gets no rule.
        if (fields[2] == MCBTreeNode::kLegacyDestination && legacyActivated)
            return;
        rules.RuleOf(fields[1]).moves.push_back({fields[0], fields[2]});
    });
    return rules.Take();
}

std::vector<std::string> MCBRuleFiles::ReadReorderUnlistedCategoriesFile(const std::string& path)
{
    std::vector<std::string> categories;
    ForEachLineOfFile(path, [&](const std::string& line) { categories.push_back(line); });
    return categories;
}

// Here the folder comes first, unlike in a reorder line, and the count must be exactly three: a
// fourth field gets the line logged and skipped.
std::vector<MCBTreeNode::RegroupAndRenameRule> MCBRuleFiles::ReadRegroupAndRenameFile(const std::string& path)
{
    RuleCollector<std::vector<MCBTreeNode::RegroupAndRenameRule>> rules;
    ForEachLineOfFile(path, [&](const std::string& line) {
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.size() != 3) {
            LogIllFormedLine(path, line);
            return;
        }
        rules.RuleOf(fields[0]).groups.push_back({fields[1], fields[2]});
    });
    return rules.Take();
}

void MCBRuleFiles::Apply(MCBTreeNode& root, const Settings& settings, const std::string& resourcesFolder)
{
    const auto pathOf = [&](const std::string& name) { return resourcesFolder + "/" + name; };
    if (!settings.mergeDelimiter.empty()) {
        // The context lives on the stack, which is enough because Visit finishes before it goes
        // out of scope. With "_" as delimiter, a leaf "A_B" is from here on "B" in folder "A", and
        // the files below must name it so.
        MCBTreeNode::MergeContext context{settings.mergeDelimiter, &root};
        root.Visit(&context, &MCBTreeNode::MergeSimilarLeaves);
    }
    if (!settings.reorderFile.empty())
        root.ApplyReorderRules(ReadReorderLeavesFile(pathOf(settings.reorderFile), settings.legacyActivated));
    if (!settings.unlistedContentFile.empty()) {
        const std::vector<std::string> listed = ReadReorderUnlistedCategoriesFile(pathOf(settings.unlistedContentFile));
        MCBTreeNode::ReorderRule rule;
        // The moves are only collected here and applied after the loop, since a move changes the
        // child list being indexed.
        for (size_t i = 0; i < root.GetChildCount(); ++i) {
            const std::string_view name = root.GetChild(i)->GetName();
            // The destination folder itself stays in place: a folder never moves into itself.
            if (name == settings.unlistedContentCategory)
                continue;
            bool isListed = false;
            for (const std::string& category : listed)
                isListed = isListed || category == name;
            if (!isListed)
                rule.moves.push_back({std::string(name), settings.unlistedContentCategory});
        }
        root.ApplyReorderRules({rule});
    }
    if (!settings.regroupAndRenameFile.empty())
        root.ApplyRegroupAndRenameRules(ReadRegroupAndRenameFile(pathOf(settings.regroupAndRenameFile)));
}

std::vector<MCBTreeNode*> MCBRuleFiles::GetRandomCandidates(MCBTreeNode& root, const MCBTreeNode* current,
                                                             const std::string& restrictionFile,
                                                             const std::string& resourcesFolder)
{
    std::vector<MCBTreeNode*> candidates;
    const std::vector<size_t> rows = current != nullptr ? current->GetIndexPath() : std::vector<size_t>{};
    // The first index of the path is the row of the top-level ancestor. The root itself has an
    // empty path and so no category.
    const MCBTreeNode* category = rows.empty() ? nullptr : root.GetChild(rows.front());
    if (!restrictionFile.empty() && category != nullptr) {
        ForEachLineOfFile(resourcesFolder + "/" + restrictionFile, [&](const std::string& line) {
            const std::vector<std::string> fields = SplitFields(line);
            bool namesCategory = false;
            for (const std::string& field : fields)
                namesCategory = namesCategory || field == category->GetName();
            if (!namesCategory)
                return;
            // The current category is among the candidates too, and one that appears in two
            // matching lines is added twice.
            for (const std::string& field : fields)
                if (MCBTreeNode* node = root.FindChild(field))
                    candidates.push_back(node);
        });
    }
    // Also reached when the file cannot be read, so the result is never empty.
    if (candidates.empty())
        candidates.push_back(&root);
    return candidates;
}

} // namespace Ondrel::JuceOndrelLib
