/*
 * Finds which template instance in the GUI files yields a control of a given title and returns
 * that control's element with the values filled in. Find first has LoadedTemplates fill the shared
 * context's template table, then lets XMLUtils::FindDeclaration go through the files and tries the
 * instances of a section with ResolveInstance. That pushes an instance's values as constants,
 * looks for the title in the template's content, prints the match through ResolvedText and pops
 * the constants. The template table points into documents that LoadedTemplates owns, so that
 * object has to live for the whole search.
 */
#include "Debug/TemplatedControlSearch.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/ComponentTemplate.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/TemplateInstance.h"
#include "text/StringUtils.h"
#include "Utils/XMLDeclarationSearch.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XmlDocument.h"
#include "xml/XmlPrinter.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib::Debug {

namespace {

using Node = rapidxml::xml_node<char>;
constexpr std::string_view kTemplatePrefix = "template:";

// The element's text with the template's values in place of its parameters:
// numbers first (whole names only), then the "${NAME}" texts.
std::string ResolvedText(const Node& element, const DeclarativeUI::ComponentTemplate& component,
                         const DeclarativeUI::SShared& shared)
{
    std::string text;
    xml_tools::PrintNode(text, &element, 0, 0);
    std::unordered_map<std::string, double> numbers;
    // Only constants named by this template's attributes go into the number table; other numeric
    // constants of the context are not part of this step.
    for (const DeclarativeUI::TemplateAttribute& attribute : component.GetAttributes())
        if (const auto value = shared.mNumericConstants.find(attribute.name); value != shared.mNumericConstants.end())
            numbers.emplace(attribute.name, value->second);
    text = StringUtils::SubstituteConstantValues(text, numbers, {});
    return shared.ReplaceConstants(text);
}

// The content element of the instance titled title, its text resolved; empty when none.
std::string ResolveInstance(const Node& instance, const std::string& title, DeclarativeUI::SShared& shared)
{
    // rapidxml names carry a length and need not end with a zero. Find passes only tags that begin
    // with the prefix, so the substr is in range: template:Knob is looked up as Knob.
    const std::string_view tag(instance.name(), instance.name_size());
    const auto found = shared.mComponentTemplates.find(tag.substr(kTemplatePrefix.size()));
    if (found == shared.mComponentTemplates.end())
        return {};
    const DeclarativeUI::ComponentTemplate& component = found->second;
    DeclarativeUI::TemplateInstance values;
    try {
        values.ReadValues(&instance, shared);
        values.PushConstants(shared, component.GetAttributes());
    } catch (const Ondrel::CException&) {
        // An instance the builder would refuse declares nothing.
        return {};
    }
    std::string text;
    // Caught here so that the pop below also runs after a failed lookup; the constants would
    // otherwise stay in the shared context. The text has to be made before that pop, since
    // ResolvedText reads the pushed values.
    try {
        if (const Node* element = XMLUtils::FindNodeByTitle(const_cast<Node*>(component.GetNode()), title, shared))
            text = ResolvedText(*element, component, shared);
    } catch (const Ondrel::CException&) {
        text.clear();
    }
    values.PopConstants(shared, component.GetAttributes());
    return text;
}

// The GUI's templates, read as the builder reads them (which forgets them once
// built), into the shared context for the search; forgotten again after it.
class LoadedTemplates {
public:
    LoadedTemplates(const std::string& folder, const std::string& mainFile, DeclarativeUI::SShared& shared)
        : mFolder(folder), mShared(shared)
    {
        // Entries already in the table are dropped first, so the search sees just the templates of
        // this GUI.
        mShared.mComponentTemplates.clear();
        try {
            Node* root = Load(mainFile);
            if (root == nullptr)
                return;
            Read(root->first_node("templates"));
            if (Node* sharedComponents = root->first_node("sharedcomponents"))
                for (Node* file = sharedComponents->first_node("template-xml-file"); file != nullptr;
                     file = file->next_sibling("template-xml-file"))
                    ReadFile(file);
        } catch (const Ondrel::CException&) {
            // The templates read so far are searched.
        }
    }
    // The table is emptied in the body, before mDocuments is destroyed, so no template is left
    // pointing into a freed document.
    ~LoadedTemplates() { mShared.mComponentTemplates.clear(); }
    LoadedTemplates(const LoadedTemplates&) = delete;
    LoadedTemplates& operator=(const LoadedTemplates&) = delete;

private:
    // The file's root; its document stays while the templates point into it.
    Node* Load(const std::string& name)
    {
        // Files that include each other are read once.
        if (mDocuments.size() >= kMaxFiles || !mRead.insert(name).second)
            return nullptr;
        // The name went into mRead before the load, so a file that fails to load is not tried
        // again.
        std::unique_ptr<xml_tools::XmlDocument> document = XMLUtils::LoadXmlDocument(mFolder + name, false);
        if (!document)
            return nullptr;
        Node* root = document->Document().first_node("rootnode");
        // Moving the pointer does not move the document, so root stays valid.
        mDocuments.push_back(std::move(document));
        return root;
    }
    void Read(const Node* templates)
    {
        if (templates == nullptr)
            return;
        // An included file comes back through ReadFile, Load and Read, so includes can nest; mRead
        // and kMaxFiles bound the recursion.
        DeclarativeUI::ComponentTemplate::LoadTemplates(templates, mShared, [this](Node* file) { ReadFile(file); });
    }
    void ReadFile(const Node* file)
    {
        const rapidxml::xml_attribute<char>* name = file->first_attribute("filename");
        if (name == nullptr)
            return;
        // The file name may hold constants, which are replaced before Load compares it with the
        // names already read.
        if (Node* root = Load(mShared.ReplaceConstants(std::string(name->value(), name->value_size()))))
            Read(root->first_node("templates"));
    }

    static constexpr std::size_t kMaxFiles = 64;
    std::string mFolder;
    DeclarativeUI::SShared& mShared;
    std::vector<std::unique_ptr<xml_tools::XmlDocument>> mDocuments;
    std::set<std::string> mRead;
};

} // namespace

TemplatedControlSearch::Result TemplatedControlSearch::Find(const std::string& folder, const std::string& mainFile,
                                                            const std::string& title, DeclarativeUI::SShared& shared)
{
    Result result;
    const LoadedTemplates templates(folder, mainFile, shared);
    std::unique_ptr<xml_tools::XmlDocument> holder;
    const XMLUtils::ComponentDeclaration declaration = XMLUtils::FindDeclaration(
        folder, mainFile, "components",
        [&](Node* section) -> Node* {
            // The first instance with a non-empty text ends the search of the section. An unknown
            // template, refused values or a missing title give an empty one, and the next instance
            // is tried.
            for (Node* instance : XMLUtils::FindNodesByNamePrefix(section, kTemplatePrefix))
                if (std::string text = ResolveInstance(*instance, title, shared); !text.empty()) {
                    result.text = std::move(text);
                    return instance;
                }
            return nullptr;
        },
        holder, shared, false, true);
    result.found = declaration.node != nullptr;
    if (!result.found) {
        result.text.clear();
        return result;
    }
    result.file = declaration.file;
    // Copied as text, since the node belongs to a document that is not kept beyond this function.
    result.instanceTag.assign(declaration.node->name(), declaration.node->name_size());
    result.loopValues = declaration.loopValues;
    return result;
}

} // namespace Ondrel::JuceOndrelLib::Debug
