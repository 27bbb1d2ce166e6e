#include "Samples/SampleHelper.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Samples/ISamplesManager.h"
#include "xml/xml_tools.h"

namespace Ondrel::JuceOndrelLib {

namespace {

std::string Location(int line) { return "SampleHelper:" + std::to_string(line) + " [GetSampleHelper] "; }

std::string AttributeOr(const xml_tools::Node* node, const char* name, const std::string& fallback)
{
    const xml_tools::Attribute* attribute = node->first_attribute(name);
    return attribute == nullptr ? fallback : std::string(attribute->value(), attribute->value_size());
}

int IntegerAttributeOr(const xml_tools::Node* node, const char* name, int fallback)
{
    const std::string text = AttributeOr(node, name, {});
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

bool SampleHelper::GetSampleHelper(const std::string& descriptionPath, int32_t instrumentId, SampleHelper& helper)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(descriptionPath, error)) {
        CSingleton<CLog>::GetInstance()->LogArgs("sample", CLog::kError, Location(__LINE__) + "SamplesParameters.xml file not existing.");
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(descriptionPath, error);
    if (error || size > kMaxDescriptionBytes)
        throw CException("Failed to parse file: " + descriptionPath + " (too large)", __FILE__, __LINE__);
    const xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    if (!xml_tools::ParseFile(descriptionPath, document, buffer, false))
        throw CException("Failed to parse file: " + descriptionPath, __FILE__, __LINE__);
    const xml_tools::Node* root = document->first_node("rootnode");
    xml_tools::GetMandatoryNode(root, __FILE__, __LINE__, "rootnode");

    const uint32_t id = instrumentId < 0 ? InstrumentCatalogue::kEntryCount : static_cast<uint32_t>(instrumentId);
    const std::string name = InstrumentCatalogue::GetName(id);
    bool matched = false;
    for (const xml_tools::Node* entry = root->first_node("samplesmanager"); entry != nullptr;
         entry = entry->next_sibling("samplesmanager")) {
        if (xml_tools::GetAttributeValue(entry, "value") != name)
            continue;
        matched = true;
        if (entry->first_node("sample") == nullptr)
            continue;
        helper = SampleHelper();
        helper.exportAll = IntegerAttributeOr(entry, "export-all", 0) > 0;
        const InstrumentCatalogue::Entry* catalogue = InstrumentCatalogue::GetEntry(id);
        helper.slug = catalogue == nullptr ? std::string() : catalogue->slug;
        for (const xml_tools::Node* sample = entry->first_node("sample"); sample != nullptr;
             sample = sample->next_sibling("sample")) {
            helper.samples.push_back({xml_tools::GetAttributeValue(sample, "param"), IntegerAttributeOr(sample, "preview", 0)});
            const std::string subfolder = AttributeOr(sample, "export-subfolder", {});
            if (!subfolder.empty())
                helper.exportSubfolders.push_back(subfolder);
        }
        return true;
    }
    if (!matched && UsesSamples(id))
        CSingleton<CLog>::GetInstance()->LogArgs("sample", CLog::kError,
             Location(__LINE__) + "The instrument " + name +
                 " has samples but no samplesmanager node defined in SamplesParameters.xml");
    return false;
}

} // namespace Ondrel::JuceOndrelLib
