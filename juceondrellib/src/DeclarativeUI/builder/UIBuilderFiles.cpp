// GUI sub-files (predef-xml-file, template-xml-file, xmlfile and xml-file
// components) and the predefined-styles pass.
#include "log/CException.h"
#include "threads/CSingleton.h"
#include "ComponentTemplate.h"
#include "UIBuilder.h"

#include "files/BoundedFile.h"
#include "images/OndrelImageManager.h"
#include "files/Resources.h"
#include "Utils/ArrayDuplicate.h"
#include "Utils/ForSource.h"
#include "Utils/XMLConstants.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;

// Restores the builder's current file name when an include completes.
class CurrentFileScope {
public:
    CurrentFileScope(std::string& current, const std::string& name) : mCurrent(current), mSaved(current)
    {
        mCurrent = name;
    }
    void Restore() { mCurrent = mSaved; }

private:
    std::string& mCurrent;
    std::string mSaved;
};

// Enters a file in the list of files being read; naming one of them again
// would recurse until the stack overflows.
class FileBeingRead {
public:
    FileBeingRead(std::vector<std::string>& files, const std::string& path) : mFiles(files)
    {
        const std::string key = std::filesystem::path(path).lexically_normal().string();
        if (std::find(mFiles.begin(), mFiles.end(), key) != mFiles.end())
            throw Ondrel::CException("GUI file " + path + " includes itself (directly or through another file)",
                                     __FILE__, __LINE__);
        mFiles.push_back(key);
    }
    ~FileBeingRead() { mFiles.pop_back(); }
    FileBeingRead(const FileBeingRead&) = delete;
    FileBeingRead& operator=(const FileBeingRead&) = delete;

private:
    std::vector<std::string>& mFiles;
};

} // namespace

// --- loading ---------------------------------------------------------------

std::unique_ptr<xml_tools::XmlDocument> UIBuilder::LoadXmlFileAndSyntaxVersion(const std::string& path, int& version)
{
    auto& images = *CSingleton<OndrelImageManager>::GetInstance();
    if (images.IsEnabled())
        images.CheckCase(path);
    std::unique_ptr<xml_tools::XmlDocument> document = XMLUtils::LoadXmlDocument(path, false);
    if (!document) {
        // What the user reads on the panel: the file and why it was not read, no source place.
        const std::string refusal = xml_tools::ReadRefusal(path);
        throw std::runtime_error(refusal.empty() ? "Failed to read file " + path : refusal);
    }
    Node* root = document->Root();
    if (root == nullptr || root->type() != rapidxml::node_element)
        throw Ondrel::CException("File " + path + " has no root node.", __FILE__, __LINE__);
    version = static_cast<int>(XMLUtils::GetOptionalIntAttribute("syntax_version", root, nullptr, {}, INT_MAX)
                                   .value_or(1));
    return document;
}

std::unique_ptr<xml_tools::XmlDocument> UIBuilder::LoadAndCheckSyntaxVersion(const std::string& path)
{
    int version = 1;
    std::unique_ptr<xml_tools::XmlDocument> document = LoadXmlFileAndSyntaxVersion(path, version);
    if (version != mShared.mSyntaxVersion)
        throw Ondrel::CException("The file has an incompatible syntax version.\n  " + RelativeToResources(mXmlFile) +
                                     " uses version " + std::to_string(mShared.mSyntaxVersion) + ".\n  " +
                                     RelativeToResources(path) + " uses version " + std::to_string(version) + ".\n",
                                 __FILE__, __LINE__);
    return document;
}

std::unique_ptr<xml_tools::XmlDocument> UIBuilder::LoadGuiSubFile(const std::string& name)
{
    std::string path;
    if (!Ondrel::Resources::GetInstance()->FindFile(name, path, false, true))
        throw Ondrel::CException("template-xml-file: File " + name + " not found", __FILE__, __LINE__);
    return LoadAndCheckSyntaxVersion(path);
}

void UIBuilder::ReadXmlSubFile(const std::string& name, const SubFileReader& reader)
{
    std::string path;
    if (!Ondrel::Resources::GetInstance()->FindFile(name, path, false, true))
        throw Ondrel::CException("template-xml-file: File " + name + " not found", __FILE__, __LINE__);
    const FileBeingRead guard(mFilesBeingRead, path);
    CurrentFileScope current(mCurrentXmlFile, path);
    const std::unique_ptr<xml_tools::XmlDocument> document = LoadAndCheckSyntaxVersion(path);
    reader(document->Root());
    current.Restore();
}

std::string UIBuilder::IncludeFileName(rapidxml::xml_node<char>* node) const
{
    const auto* file = node->first_attribute("filename");
    XMLUtils::ThrowIfAttributeMissing(file, __FILE__, __LINE__, "filename", {});
    return mShared.ReplaceConstants(std::string(file->value(), file->value_size()));
}

void UIBuilder::ReadKeptInclude(rapidxml::xml_node<char>* node,
                                std::vector<std::unique_ptr<xml_tools::XmlDocument>>& documents,
                                const std::function<void(rapidxml::xml_node<char>*)>& reader)
{
    const std::string name = IncludeFileName(node);
    CurrentFileScope current(mCurrentXmlFile, name);
    std::string path;
    if (!Ondrel::Resources::GetInstance()->FindFile(name, path, false, true))
        throw Ondrel::CException("template-xml-file: File " + name + " not found", __FILE__, __LINE__);
    const FileBeingRead guard(mFilesBeingRead, path);
    documents.push_back(LoadAndCheckSyntaxVersion(path));
    Node* root = documents.back()->Root();
    BuildConstantsAndMacrosNode(root->first_node("constants"), true);
    reader(root);
    current.Restore();
}

// --- the three includes ------------------------------------------------------

void UIBuilder::ReadPredefXmlFile(rapidxml::xml_node<char>* node)
{
    ReadKeptInclude(node, mPredefDocuments, [this](Node* root) {
        if (Node* styles = root->first_node("predefined-styles"))
            ReadPredefinedStylesNode(styles);
    });
}

void UIBuilder::LoadTemplateXmlFile(rapidxml::xml_node<char>* node)
{
    ReadKeptInclude(node, mTemplateDocuments, [this](Node* root) {
        Node* templates = root->first_node("templates");
        if (templates == nullptr)
            throw Ondrel::CException("template-xml-file: No node templates found", __FILE__, __LINE__);
        LoadTemplatesNode(templates);
    });
}

void UIBuilder::ReadXmlFileNode(rapidxml::xml_node<char>* node)
{
    ReadXmlSubFile(IncludeFileName(node), [this](Node* root) {
        BuildConstantsAndMacrosNode(root->first_node("constants"), false);
        if (Node* resolutions = root->first_node("resolutions"))
            BuildResolutionsNode(resolutions);
        if (mShared.mSlotIndex == 0)
            if (Node* lookAndFeel = root->first_node("lookandfeel"))
                CSingleton<ALookAndFeel>::GetInstance()->InitFromXML(lookAndFeel, mShared);
    });
}

// --- the predefined-styles pass ------------------------------------------------

void UIBuilder::ReadPredefinedStylesNode(rapidxml::xml_node<char>* node)
{
    if (node == nullptr)
        return;
    for (Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            ReadPredefinedStylesChild(child);
}

rapidxml::xml_node<char>* UIBuilder::KeepNodeCopy(rapidxml::xml_node<char>* node)
{
    if (!mNodeCopies)
        mNodeCopies = std::make_unique<rapidxml::xml_document<char>>();
    return CopyNodeWithConstants(*mNodeCopies, XMLUtils::TagOf(node), mNodeCopies.get(), node, mShared.mStringConstants,
                                 mShared.mVariableSyntax);
}

bool UIBuilder::StrictIfHolds(rapidxml::xml_node<char>* node) const
{
    const auto* constant = node->first_attribute("constant");
    XMLUtils::ThrowIfAttributeMissing(constant, __FILE__, __LINE__, "constant", "if");
    const double value = std::trunc(XMLUtils::EvaluateNumber(mShared, {constant->value(), constant->value_size()}));
    if (node->first_attribute("positive_or_negative") != nullptr && value > 0.0)
        return true;
    if (value == 0.0)
        return false;
    if (value == 1.0)
        return true;
    throw Ondrel::CException("<if>: constant must evaluate to 0 or 1.", __FILE__, __LINE__);
}

void UIBuilder::ReadPredefinedStylesChild(rapidxml::xml_node<char>* child)
{
    const std::string_view tag = XMLUtils::TagOf(child);
    if (tag == "predef-xml-file") {
        ReadPredefXmlFile(child);
    } else if (tag == "predefined-style") {
        ReadPredefinedStyle(child);
    } else if (tag == "array") {
        for (const XMLUtils::ArrayDuplicate& duplicate : XMLUtils::ReplaceNodeGetListOfAliasMap(child, mShared)) {
            XMLUtils::OverrideStringConstants(duplicate.aliases, mShared.mStringConstants, mShared.mVariableSyntax);
            Node* styles = duplicate.node->first_node("predefined-styles");
            xml_tools::CheckMandatoryNode(styles, __FILE__, __LINE__, "predefined-styles", {});
            ReadPredefinedStylesNode(KeepNodeCopy(styles));
        }
    } else if (tag == "for") {
        std::vector<XMLUtils::ForSource> sources = XMLUtils::ReadForNode(child, mShared);
        for (;;) {
            bool more = !sources.empty();
            for (XMLUtils::ForSource& source : sources)
                more = XMLUtils::AdvanceForSource(source, mShared, true) && more;
            if (!more)
                break;
            ReadPredefinedStylesNode(KeepNodeCopy(child));
        }
    } else if (tag == "if") {
        if (StrictIfHolds(child))
            ReadPredefinedStylesNode(child);
    } else {
        throw Ondrel::CException("predefined-styles    - Node not existing    " + std::string(tag), __FILE__,
                                 __LINE__);
    }
}

// --- templates -----------------------------------------------------------------

void UIBuilder::RemoveTemplatesOf(rapidxml::xml_node<char>* node)
{
    for (Node* child = node->first_node("template"); child != nullptr; child = child->next_sibling("template")) {
        const auto* id = child->first_attribute("id");
        if (id == nullptr)
            continue;
        const std::string text = mShared.ReplaceConstants(std::string(id->value(), id->value_size()));
        mShared.mComponentTemplates.erase(text.substr(0, text.find(':')));
    }
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
