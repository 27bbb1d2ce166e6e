#pragma once

#include "Actions/IParamAction.h"
#include "OndrelProcessor/plugins/EngineCacheDemand.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Ondrel::WrapperLib {

// "engine_cache": how many engines the processor host keeps ready in all and
// per processor (a minimum created in advance, a maximum kept), and how a
// preset change between engines sounds. It reacts to no parameter; at
// processing initialisation the controller copies part 0's into the host.
class EngineCache : public IParamAction {
public:
    using EngineCounts = std::unordered_map<int32_t, EngineCacheDemand>;
    // Values of the smooth-transition kind.
    static constexpr int kNoTransition = 0;
    static constexpr int kSwitchAtFirstNote = 1;
    static constexpr int kPlayBoth = 2;
    static constexpr int kAutoTransition = 3;

    EngineCache(EngineCounts counts, uint32_t maxCount, int transitionKind, bool waitForAsyncLoad);

    // Reads an "engine_cache" node; throws CException.
    static std::unique_ptr<EngineCache> Create(const rapidxml::xml_node<char>& node, BaseController* controller,
                                               JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t /*id*/, const ParamValue& /*value*/, uint32_t /*source*/) override {}

    const EngineCounts& GetEngineCounts() const { return mEngineCounts; }
    uint32_t GetMaxCount() const { return mMaxCount; }
    int GetTransitionKind() const { return mTransitionKind; }
    bool GetWaitForAsyncLoad() const { return mWaitForAsyncLoad; }

private:
    EngineCounts mEngineCounts;
    uint32_t mMaxCount;
    int mTransitionKind;
    bool mWaitForAsyncLoad;
};

} // namespace Ondrel::WrapperLib
