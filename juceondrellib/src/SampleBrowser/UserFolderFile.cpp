/*
 * Keeps a list of folder paths in a small XML file that is read afresh on each call; no list stays
 * in memory in between. ReadFolders, Register and Unregister go through Parse, which checks the
 * size before loading, and ForEachEntry, which applies the count and path length limits. The two
 * writers end in Save. Exceptions from parsing are caught in these three functions and logged, so
 * a file that fails to parse is not overwritten.
 */
#include "SampleBrowser/UserFolderFile.h"

#include "log/CLog.h"
#include "xml/xml_tools.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace Ondrel::JuceOndrelLib::UserFolderFile {

namespace {

const std::string kCorrupted = std::string("Cannot parse ") + kFileName + " file. File is corupted.";

// A parsed file kept with the buffer it was parsed in place from.
struct ParsedFile {
    // Parsed names and values point into the buffer and the nodes belong to the document, so root
    // is usable only while both stay alive and the buffer is unchanged.
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    xml_tools::Node* root = nullptr;
};

// False when the file is empty or has no "rootnode"; throws on a parse error or an oversized file.
// A file that is written back keeps its declaration.
bool Parse(const std::string& path, ParsedFile& parsed, bool keepDeclaration = false)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A failed size query does not stop here; the load that follows then decides. The throw ends
    // in the callers' catch, so an oversized file is logged like a parse error. 1048576 bytes
    // pass, one more does not.
    if (!error && size > kMaxFileBytes)
        throw std::runtime_error("file too large");
    if (!xml_tools::ParseFile(path, parsed.document, parsed.buffer, keepDeclaration))
        return false;
    parsed.root = parsed.document->first_node("rootnode");
    return parsed.root != nullptr;
}

// The "path" of each element from the first "folderpath" on, in sibling order,
// until visit answers false.
void ForEachEntry(xml_tools::Node& root, const std::function<bool(xml_tools::Node&, const std::string&)>& visit)
{
    std::size_t count = 0;
    // Skipped entries count towards the limit as well, since continue still runs the increment.
    for (xml_tools::Node* node = root.first_node("folderpath"); node != nullptr && count < kMaxFolders;
         node = node->next_sibling(), ++count) {
        const xml_tools::Attribute* path = node->first_attribute("path");
        if (path == nullptr || path->value_size() > kMaxPathBytes)
            continue;
        if (!visit(*node, std::string(path->value(), path->value_size())))
            return;
    }
}

void Save(const std::string& file, const ParsedFile& parsed)
{
    if (!xml_tools::SaveFile(file, parsed.document.get()))
        CLog::LogError("internal", std::string("Cannot write ") + kFileName + " file.");
}

} // namespace

std::string PathIn(const std::string& root) { return root + "/" + kFileName; }

std::vector<std::string> ReadFolders(const std::string& root)
{
    std::vector<std::string> folders;
    const std::string file = PathIn(root);
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return folders;
    try {
        ParsedFile parsed;
        if (!Parse(file, parsed))
            return folders;
        ForEachEntry(*parsed.root, [&](xml_tools::Node&, const std::string& path) {
            folders.push_back(path);
            return true;
        });
    } catch (const std::exception&) {
        CLog::LogError("internal", kCorrupted);
        // An exception may come after some paths were added; the result is then empty rather than
        // partial.
        folders.clear();
    }
    return folders;
}

void Register(const std::string& root, const std::string& folder)
{
    const std::string file = PathIn(root);
    try {
        ParsedFile parsed;
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            // An existing file without a usable root is left as it is, not replaced.
            if (!Parse(file, parsed, true))
                return;
        } else {
            parsed.root = xml_tools::AddDeclaration(parsed.document);
            if (parsed.root == nullptr) {
                CLog::LogError("internal", std::string("Error on creating ") + kFileName + " file.");
                return;
            }
        }
        bool known = false;
        ForEachEntry(*parsed.root, [&](xml_tools::Node&, const std::string& path) {
            // Holds the last comparison only, which is enough because the walk stops at the first
            // match. Paths are compared byte for byte, so "/a/b" and "/a/b/" count as two folders.
            known = path == folder;
            return !known;
        });
        if (known)
            return;
        xml_tools::Node* entry = xml_tools::AddNode(*parsed.document, "folderpath", parsed.root);
        xml_tools::AddAttribute(*parsed.document, entry, "path", folder);
        Save(file, parsed);
    } catch (const std::exception&) {
        CLog::LogError("internal", kCorrupted);
    }
}

bool Unregister(const std::string& root, const std::string& folder)
{
    const std::string file = PathIn(root);
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return false;
    try {
        ParsedFile parsed;
        if (!Parse(file, parsed, true))
            return false;
        xml_tools::Node* found = nullptr;
        ForEachEntry(*parsed.root, [&](xml_tools::Node& node, const std::string& path) {
            if (path == folder)
                found = &node;
            return found == nullptr;
        });
        if (found == nullptr)
            return false;
        // Removal waits until the walk is over, so ForEachEntry does not step on from a node that
        // has left the tree.
        parsed.root->remove_node(found);
        Save(file, parsed);
        return true;
    } catch (const std::exception&) {
        CLog::LogError("internal", kCorrupted);
        return false;
    }
}

} // namespace Ondrel::JuceOndrelLib::UserFolderFile
