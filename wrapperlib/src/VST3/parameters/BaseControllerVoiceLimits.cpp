// The parts' voice limiters and the engine cache settings: the poly-limit step
// after each preset load, the effective values on the way to the engines, and
// part 0's cache settings handed to the processor host.
#include "VST3/controller/BaseController.h"

#include "Actions/EngineCache.h"
#include "Actions/PolyLimiter.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "Params/ParamIds.h"
#include "VST3/controller/ControllerAudioPath.h"
#include "VST3/controller/ControllerLog.h"

#include <exception>
#include <mutex>

namespace Ondrel::WrapperLib {

bool BaseController::ApplyPolyLimits(const SlotData& request)
{
    ApplyVoiceLimits();
    // The engines take the part's preset values with their voice limits; part 0
    // stands for every part. The caller holds the parts' processor locks.
    const auto part = static_cast<uint32_t>(request.mSlotId);
    bool bound = true;
    for (uint32_t each = part; each < static_cast<uint32_t>(kSlotCount); ++each) {
        bound = BindSlotEngine(each, true) && bound;
        if (part != 0)
            break;
    }
    return bound;
}

void BaseController::ApplyVoiceLimits()
{
    const bool multi = mSlotTables[0][1].mInstrumentId != 0 && mSlotTables[0][2].mInstrumentId != 0;
    for (uint32_t part = 0; part < static_cast<uint32_t>(kSlotCount); ++part)
        ApplyVoiceLimit(part, static_cast<int>(mSlotTables[0][part].mInstrumentId), multi);
}

void BaseController::ApplyVoiceLimit(uint32_t part, int instrumentId, bool multi)
{
    PolyLimiter* limiter = mSlotTables[0][part].mPolyLimiter.get();
    if (limiter == nullptr)
        return;
    // The processor host's binding reads the limiter's parameter ids: it waits meanwhile.
    std::unique_lock<std::recursive_mutex> hostLock;
    if (mAudio)
        hostLock = std::unique_lock<std::recursive_mutex>(mAudio->HostLock());
    try {
        limiter->ApplyVoiceLimit(instrumentId, multi);
    } catch (const std::exception& error) {
        // A description fault of the instrument: that part runs without a limit.
        ControllerLog().LogArgs("parameters", CLog::kError, "Voice limit of part ", part, " not applied: ",
                                error.what());
    }
}

std::optional<float> BaseController::GetVoiceLimitedValue(uint32_t id) const
{
    const uint32_t part = ParamIds::GetPart(id);
    if (part >= static_cast<uint32_t>(kSlotCount))
        return std::nullopt;
    const PolyLimiter* limiter = mSlotTables[0][part].mPolyLimiter.get();
    return limiter != nullptr ? limiter->GetOverriddenValue(id) : std::nullopt;
}

std::vector<std::pair<uint32_t, float>> BaseController::GetVoiceLimitValues(uint32_t part) const
{
    if (part >= static_cast<uint32_t>(kSlotCount))
        return {};
    const PolyLimiter* limiter = mSlotTables[0][part].mPolyLimiter.get();
    return limiter != nullptr ? limiter->GetOverriddenValues() : std::vector<std::pair<uint32_t, float>>{};
}

void BaseController::DetachPolyLimiters()
{
    for (uint32_t part = 0; part < static_cast<uint32_t>(kSlotCount); ++part)
        ApplyVoiceLimit(part, 0, false);
}

void BaseController::ApplyEngineCacheSettings(PlugInsManager& manager)
{
    const EngineCache* settings = mSlotTables[0][0].mEngineCache.get();
    if (settings == nullptr)
        return;
    if (&manager.GetCacheDemand() != &settings->GetEngineCounts())
        manager.GetCacheDemand() = settings->GetEngineCounts();
    manager.SetCacheCapacity(settings->GetMaxCount());
    manager.SetTransitionKind(static_cast<uint32_t>(settings->GetTransitionKind()));
    manager.SetWaitForAsyncLoad(settings->GetWaitForAsyncLoad());
    // The engines loaded before the settings arrived were cached under the defaults.
    manager.InitEngineCache();
}

} // namespace Ondrel::WrapperLib
