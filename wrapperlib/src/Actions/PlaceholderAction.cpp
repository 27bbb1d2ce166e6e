#include "Actions/PlaceholderAction.h"

#include "DeclarativeUI/builder/SShared.h"


namespace Ondrel::WrapperLib {
namespace {

std::string Attribute(const rapidxml::xml_node<char>& node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute(name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

std::string Title(const rapidxml::xml_node<char>& node, const JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    return shared.ReplaceConstants(node.first_attribute("title") != nullptr ? Attribute(node, "title")
                                                                             : Attribute(node, "name"));
}

} // namespace

PlaceholderAction::PlaceholderAction(std::string tag, const rapidxml::xml_node<char>& node,
                                     const JuceOndrelLib::DeclarativeUI::SShared& shared)
    : mTag(std::move(tag)), mTitle(Title(node, shared)), mSlot(shared.mSlotIndex)
{
}


} // namespace Ondrel::WrapperLib
