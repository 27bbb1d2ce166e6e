#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

// TEMPORARY: what the voice limiter and the engine cache keep until they are
// built: its tag, its title (the node's "title", else its "name") and the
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

// TEMPORARY: the voice limit of the part its "slot_id" names (0 when absent).
class PolyLimiter : public PlaceholderAction {
public:
    PolyLimiter(const rapidxml::xml_node<char>& node, const JuceOndrelLib::DeclarativeUI::SShared& shared);
    static std::unique_ptr<PolyLimiter> Create(const rapidxml::xml_node<char>& node, int slot,
                                               BaseController* controller,
                                               JuceOndrelLib::DeclarativeUI::SShared& shared);
    // The part the limiter belongs to.
    int GetLimitedSlot() const { return mLimitedSlot; }

private:
    int mLimitedSlot;
};

// TEMPORARY: the part's cache of engines.
class EngineCache : public PlaceholderAction {
public:
    using PlaceholderAction::PlaceholderAction;
    static std::unique_ptr<EngineCache> Create(const rapidxml::xml_node<char>& node, BaseController* controller,
                                               JuceOndrelLib::DeclarativeUI::SShared& shared);
};

} // namespace Ondrel::WrapperLib
