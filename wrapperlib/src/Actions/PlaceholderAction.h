#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

// TEMPORARY: what every parameter action keeps until the actions themselves
// (forcing, proxying, resetting, linking, splitting, limiting, caching...)
// are built: its tag, its title (the node's "title", else its "name") and the
// part it was built for. It acts on nothing.
class PlaceholderAction : public IParamAction {
public:
    // The title with the context's constants substituted.
    PlaceholderAction(std::string tag, const rapidxml::xml_node<char>& node,
                      const JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t /*id*/, const ParamValue& /*value*/, uint32_t /*source*/) override {}

    const std::string& GetTag() const { return mTag; }
    const std::string& GetTitle() const { return mTitle; }
    int GetSlot() const { return mSlot; }

private:
    std::string mTag;
    std::string mTitle;
    int mSlot;
};

// TEMPORARY: the actions whose Create takes (node, tag, name-to-id, controller,
// context), one type per action class.
template <class Name>
class PlaceholderActionOf : public PlaceholderAction {
public:
    using PlaceholderAction::PlaceholderAction;
    static std::unique_ptr<PlaceholderActionOf> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                                       const ParamNameToId& nameToId, BaseController* controller,
                                                       JuceOndrelLib::DeclarativeUI::SShared& shared);
};

#define ORVEX_PLACEHOLDER_ACTION(Class)                                                                          \
    struct Class##Name {};                                                                                       \
    using Class = PlaceholderActionOf<Class##Name>;
ORVEX_PLACEHOLDER_ACTION(ModMatrixManager)
#undef ORVEX_PLACEHOLDER_ACTION

} // namespace Ondrel::WrapperLib
