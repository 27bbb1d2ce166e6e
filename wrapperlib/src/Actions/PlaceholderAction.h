#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

// An action that acts on nothing and keeps its tag, its title (the node's
// "title", else its "name") and the part it was built for: the generic action
// through which the actions file's reading is checked.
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


} // namespace Ondrel::WrapperLib
