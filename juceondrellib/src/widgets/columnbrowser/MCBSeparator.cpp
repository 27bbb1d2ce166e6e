/*
 * Builds a separator template from its XML node and makes blank copies of it for the columns.
 * Create constructs the object and then reads its attributes, while Clone passes on only a name
 * and the shared context.
 */
#include "widgets/columnbrowser/MCBSeparator.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

MCBSeparator::MCBSeparator(const std::string& name, DeclarativeUI::SShared* shared)
    : SmartComponent(name), mShared(shared)
{
}

MCBSeparator::~MCBSeparator() = default;

std::unique_ptr<MCBSeparator> MCBSeparator::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    auto separator = std::make_unique<MCBSeparator>(name, &shared);
    separator->ReadAttributes(node);
    return separator;
}

std::unique_ptr<MCBSeparator> MCBSeparator::Clone(const std::string& name, DeclarativeUI::SShared* shared) const
{
    return std::make_unique<MCBSeparator>(name, shared);
}

void MCBSeparator::ReadAttributes(const rapidxml::xml_node<char>* node)
{
    // The stored shared context resolves the constants, so it must outlive this call. An empty
    // result is only logged: Create still returns the separator, with no column named.
    mListNames = DeclarativeUI::UIBuilderUtils::GetSplitAttribute(*mShared, kListNamesAttribute, node, nullptr, ";");
    if (mListNames.empty())
        CSingleton<CLog>::GetInstance()->LogArgs("GUI", CLog::kDebug, "Mandatory attribute ", kListNamesAttribute,
                                                 " not found or is empty for component : ", getName().toStdString());
    // Read from the node alone, with no fallback to a style; without the attribute the separator
    // is horizontal.
    const rapidxml::xml_attribute<char>* vertical = node->first_attribute("is-vertical");
    mIsVertical = vertical != nullptr && XMLUtils::ReadBoolAttribute(vertical, node->name(), *mShared);
}

} // namespace Ondrel::JuceOndrelLib
