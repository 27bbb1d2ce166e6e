#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

// "poly_limiter": keeps the voices one part asks of its engine within the
// limit its instrument declares, per single and multi mode. The user's
// polyphony and unison parameters keep their values; the limiter works out
// the effective values the engine receives instead (the controller asks
// GetOverriddenValue on its way to the engine), writes the part's voice limit,
// budget and CPU limit, forces declared parameters when an instrument comes
// in, and keeps a display parameter showing the effective poly voice count.
class PolyLimiter : public IParamAction {
public:
    // A parameter set to a value in its own units (an item index when discrete).
    struct ForcedParam {
        std::string mName;
        float mScaledValue = 0.0f;
    };
    // What one instrument declares for one mode.
    struct VoiceConfig {
        std::string mPolyParam;
        std::string mPolyOnParam;
        std::string mUnisonParam;
        std::string mUnisonOnParam;
        std::string mOutputPolyParam;
        int mMaxVoices = 0;
        int mBudget = 0;
        float mMaxAllowedCpu = 0.0f;
        bool mPolyOnInverted = false;
        std::vector<ForcedParam> mForcedParams;
    };
    // Index 0: single mode, 1: multi mode.
    using ConfigPair = std::array<VoiceConfig, 2>;

    PolyLimiter(uint32_t slot, std::map<int, ConfigPair> configs, BaseController* controller);
    ~PolyLimiter() override;

    // Reads a "poly_limiter" node of part's actions file; throws CException.
    static std::unique_ptr<PolyLimiter> Create(const rapidxml::xml_node<char>& node, int slot,
                                               BaseController* controller,
                                               JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    // Selects the configuration of an instrument and mode and applies it;
    // instrument 0 only detaches the limiter. Throws CException when part 0's
    // poly parameter is not internal (the limiter then stays detached).
    void ApplyVoiceLimit(int instrumentId, bool multi);
    // The effective value the engine takes for id instead of the user's.
    std::optional<float> GetOverriddenValue(uint32_t id) const;
    // The effective (id, value) pairs: poly, unison, unison switch, each when found.
    std::vector<std::pair<uint32_t, float>> GetOverriddenValues() const;

    // The voice count an item stands for: 1 for "mono" or "legato" (any
    // case), else the number from its first digit on, else its processor
    // value + 1. Below 1 counts as 1 (the limit divides by it).
    static int VoiceCountOfItem(const std::string& name, int processorValue);

    uint32_t GetLimitedSlot() const { return mSlot; }
    uint32_t GetSourceTag() const { return static_cast<uint32_t>(mSourceTag); }
    int GetCurrentInstrument() const { return mCurrentInstrument; }
    int GetMaxVoices() const { return mMaxVoices; }
    const std::map<int, ConfigPair>& GetConfigs() const { return mConfigs; }
    const std::vector<int>& GetPolyVoices() const { return mPolyVoices; }

private:
    // Resolves name in part into id and the voice count of each of its items.
    void ResolveVoiceParam(uint32_t part, const std::string& name, std::optional<uint32_t>& id,
                           std::vector<int>& voices, bool mustBeInternal, bool listen);
    // A switch (no voice table): found and listened to, or nothing.
    std::optional<uint32_t> ResolveSwitch(const std::string& name);
    void UnregisterParams();
    void ApplyForcedParams(const VoiceConfig& config);
    void WriteReserved(const char* name, float value);
    void UpdateVoiceLimit();
    void UpdateDisplay(int voices);
    float CurrentValue(uint32_t id) const;
    void Write(uint32_t id, float value);
    // Sends the parameter again so that the controller's engine path takes the effective value.
    void Resend(uint32_t id);

    uint32_t mSlot;
    std::optional<uint32_t> mDisplayParamId;
    std::vector<int> mDisplayVoices;
    int32_t mSourceTag;
    BaseController* mController;
    std::map<int, ConfigPair> mConfigs;
    int mCurrentInstrument = 0;
    std::optional<uint32_t> mPolyParamId;
    std::optional<uint32_t> mPolyOnParamId;
    std::optional<uint32_t> mUnisonParamId;
    std::optional<uint32_t> mUnisonOnParamId;
    std::optional<uint32_t> mOutputPolyParamId;
    std::vector<int> mPolyVoices;
    std::vector<int> mUnisonVoices;
    std::vector<int> mOutputVoices;
    bool mPolyOnInverted = false;
    int mMaxVoices = 0;
    // Read by the processor host's binding while the message thread updates them.
    std::atomic<float> mLastPolyValue{0.0f};
    std::atomic<float> mLastUnisonValue{0.0f};
    std::atomic<float> mLastUnisonOnValue{0.0f};
};

} // namespace Ondrel::WrapperLib
