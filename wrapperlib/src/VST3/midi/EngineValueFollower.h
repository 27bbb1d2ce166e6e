#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace Ondrel::WrapperLib {

// How the controller's copy of a parameter follows the values the audio side's controllers made the
// engine play (message thread only). A value follows when it moved the engine from the copy's value,
// or only followed values moved the copy since (several controllers drive one parameter); one older
// than a value already followed was overtaken in the engine. In a run of taken values the parameter
// takes only the last: an overtaken value carries the chain on without setting it.
class EngineValueFollower {
public:
    // A value the engine played for target, from basis to result, sequence in the audio side's order
    // (0: unordered); current is the parameter's value. The value the parameter takes now, if any.
    std::optional<float> Take(uint32_t target, float current, float basis, float result, uint32_t sequence,
                              bool overtaken);
    // The parameter took value from the engine.
    void Followed(uint32_t target, float value) { mFollowed[target].mValue = value; }
    // The run ended: apply(target, value) for each chain whose last value never came, unless
    // something else set its parameter since (current(target): the parameter's value).
    template <typename Current, typename Apply>
    void Close(Current&& current, Apply&& apply)
    {
        std::map<uint32_t, Open> open;
        open.swap(mOpen);
        for (const auto& [target, chain] : open)
            if (current(target) == chain.mStart)
                apply(target, chain.mReached);
    }

private:
    struct FollowedValue {
        float mValue = 0.0f;
        uint32_t mSequence = 0;
    };
    std::map<uint32_t, FollowedValue> mFollowed; // per target, what the last followed value gave it
    struct Ahead {
        float mBasis = 0.0f;
        float mResult = 0.0f;
        uint32_t mSequence = 0;
    };
    std::map<uint32_t, Ahead> mAhead; // per target, the newest values that did not follow (a chain)
    struct Open {
        float mStart = 0.0f;   // the parameter's value when the chain began
        float mReached = 0.0f; // the value the chain has reached
    };
    std::map<uint32_t, Open> mOpen; // per target, the run's chain not yet applied
};

} // namespace Ondrel::WrapperLib
