#include "Actions/PlaceholderAction.h"

#include "DeclarativeUI/SShared.h"

#include <cstdlib>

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

std::string Tag(const rapidxml::xml_node<char>& node)
{
    return std::string(node.name(), node.name_size());
}

} // namespace

PlaceholderAction::PlaceholderAction(std::string tag, const rapidxml::xml_node<char>& node,
                                     const JuceOndrelLib::DeclarativeUI::SShared& shared)
    : mTag(std::move(tag)), mTitle(Title(node, shared)), mSlot(shared.mSlotIndex)
{
}

PolyLimiter::PolyLimiter(const rapidxml::xml_node<char>& node, const JuceOndrelLib::DeclarativeUI::SShared& shared)
    : PlaceholderAction(Tag(node), node, shared), mLimitedSlot(std::atoi(Attribute(node, "slot_id").c_str()))
{
}

std::unique_ptr<PolyLimiter> PolyLimiter::Create(const rapidxml::xml_node<char>& node, int /*slot*/,
                                                 BaseController* /*controller*/,
                                                 JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    return std::make_unique<PolyLimiter>(node, shared);
}

std::unique_ptr<EngineCache> EngineCache::Create(const rapidxml::xml_node<char>& node, BaseController* /*controller*/,
                                                 JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    return std::make_unique<EngineCache>(Tag(node), node, shared);
}

} // namespace Ondrel::WrapperLib
