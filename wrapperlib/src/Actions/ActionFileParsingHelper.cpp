/*
 * Reads constant definitions from an XML tree into the shared build context, in document order,
 * following includes as it meets them. An included file is read before the next sibling, so its
 * constants are in place for the definitions after the include. The recursion passes one chain of
 * open paths by reference; a scope object adds a path before its file is loaded and removes it on
 * return or exception, which is how a cycle is found.
 */
#include "Actions/ActionFileParsingHelper.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLConstants.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "xml/XmlDocument.h"

#include <algorithm>
#include <filesystem>

namespace Ondrel::WrapperLib {
namespace {

// Copies by length, so the text need not be zero-terminated; the attribute must not be null.
std::string Text(const rapidxml::xml_attribute<char>* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

const rapidxml::xml_attribute<char>* Required(const rapidxml::xml_node<char>* node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, "");
    return attribute;
}

// Without the empty case a name alone would become "/name", a path from the root.
std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

// The empty test comes first because front() on an empty string is undefined. "2nd" and "-x" are
// refused, "x2" passes.
bool StartsBadly(const std::string& name)
{
    return name.empty() || name.front() == '-' || (name.front() >= '0' && name.front() <= '9');
}

// Removes the path from the chain when the include is read (or fails).
struct OpenFileScope {
    OpenFileScope(ActionFileParsingHelper::OpenFiles& files, const std::string& path) : mFiles(files)
    {
        // Checked before the push: a path already added would match itself, and a throw here
        // leaves the chain untouched because the destructor of an unfinished object does not run.
        ActionFileParsingHelper::CheckNotOpen(files, path);
        mFiles.push_back(path);
    }
    ~OpenFileScope() { mFiles.pop_back(); }
    ActionFileParsingHelper::OpenFiles& mFiles;
};

} // namespace

void ActionFileParsingHelper::CheckNotOpen(const OpenFiles& openFiles, const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    for (const std::string& open : openFiles) {
        std::error_code openError;
        // The plain comparison works even if the path can't be resolved; the canonical one also
        // matches different spellings such as "./a.xml" and "a.xml".
        if (open == path || (!error && std::filesystem::weakly_canonical(open, openError) == canonical))
            throw CException("Actions file " + path + " includes itself", __FILE__, __LINE__);
    }
}

bool ActionFileParsingHelper::ParseActionConstants(const rapidxml::xml_node<char>* root,
                                                   JuceOndrelLib::DeclarativeUI::SShared& shared,
                                                   const std::string& folder)
{
    // The root comes without a path, so the chain starts empty and holds only included files.
    OpenFiles openFiles;
    return ParseActionConstants(root, shared, folder, openFiles);
}

bool ActionFileParsingHelper::ParseActionConstants(const rapidxml::xml_node<char>* root,
                                                   JuceOndrelLib::DeclarativeUI::SShared& shared,
                                                   const std::string& folder, OpenFiles& openFiles)
{
    const rapidxml::xml_node<char>* constants = root != nullptr ? root->first_node("constants") : nullptr;
    if (constants == nullptr)
        return true;
    for (const rapidxml::xml_node<char>* child = constants->first_node(); child != nullptr;
         child = child->next_sibling()) {
        const std::string tag(child->name(), child->name_size());
        if (tag == "xmlfile") {
            // Nested includes use this same folder, not that of the including file: with folder
            // "gui", "sub/a.xml" naming "b.xml" leads to "gui/b.xml".
            const std::string path = Joined(folder, Text(Required(child, "filename")));
            std::error_code error;
            if (!std::filesystem::exists(path, error))
                throw CException("Could not find file " + path, __FILE__, __LINE__);
            OpenFileScope open(openFiles, path);
            const std::unique_ptr<xml_tools::XmlDocument> document = XMLUtils::LoadXmlDocument(path, false);
            if (!document)
                throw CException("Failed to read file " + path, __FILE__, __LINE__);
            if (document->Root() == nullptr)
                throw CException("File " + path + " has no root node.", __FILE__, __LINE__);
            ParseActionConstants(document->Root(), shared, folder, openFiles);
            continue;
        }
        // Read before the tag is judged, so an unsupported child without a name throws instead of
        // being logged.
        const std::string name = Text(Required(child, "name"));
        if (StartsBadly(name))
            throw CException("Constants can't begin with a '-' or a number: " + name, __FILE__, __LINE__);
        const rapidxml::xml_attribute<char>* ignore = child->first_attribute("ignore-if-exists");
        // Only the exact text "1" counts.
        const bool ignoreExisting = ignore != nullptr && Text(ignore) == "1";
        if (tag == "double") {
            const double value = XMLUtils::EvaluateNumber(shared, Text(Required(child, "value")));
            XMLUtils::AddDoubleConstant(shared, name, ignoreExisting, value);
        } else if (tag == "string") {
            XMLUtils::AddStringConstant(shared, name, Text(Required(child, "value")), ignoreExisting);
        } else {
            CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError,
                                                     "[XML] Constants Node not supported in param xml: ", tag,
                                                     " title = ", name);
            // Constants added before this child stay in shared.
            return false;
        }
    }
    return true;
}

} // namespace Ondrel::WrapperLib
