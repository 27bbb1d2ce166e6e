/*
 * Reads an instrument's sample export rules from XML: a missing element gives no rules at all,
 * while an element without the attribute gives rules with an empty name list.
 */
#include "Samples/SampleExportHelper.h"

#include <sstream>

namespace Ondrel::WrapperLib {

std::vector<std::string> SampleExportHelper::ReadParamNames(const rapidxml::xml_node<char>& node)
{
    std::vector<std::string> names;
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute("sample_params");
    if (attribute == nullptr)
        return names;
    // rapidxml text need not end in NUL, so the stored size bounds the copy.
    std::istringstream list(std::string(attribute->value(), attribute->value_size()));
    std::string name;
    // Empty pieces are dropped but spaces are kept: "a,, b" gives "a" and " b".
    while (std::getline(list, name, ','))
        if (!name.empty())
            names.push_back(name);
    return names;
}

std::optional<SampleExportHelper> SampleExportHelper::GetSampleExportHelperFromXML(
    const std::string& /*path*/, const rapidxml::xml_node<char>* root,
    JuceOndrelLib::DeclarativeUI::SShared& /*shared*/, uint32_t instrumentId)
{
    const rapidxml::xml_node<char>* node = root != nullptr ? root->first_node("samplesmanager") : nullptr;
    if (node == nullptr)
        return std::nullopt;
    return SampleExportHelper{instrumentId, ReadParamNames(*node)};
}

} // namespace Ondrel::WrapperLib
