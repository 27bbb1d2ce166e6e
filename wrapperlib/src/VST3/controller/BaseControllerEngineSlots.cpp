// The engine slots: their queries, the per-slot processor lock, the engine
// swap handshake with the audio thread and the recycling of replaced processors.
#include "BaseController.h"

#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "OndrelProcessor/plugins/PluginSlot.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "Params/ParamInterface.h"
#include "ControllerAudioPath.h"
#include "ControllerLog.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace Ondrel::WrapperLib {
namespace {

constexpr auto kSwapWait = std::chrono::microseconds(499999);

} // namespace

bool BaseController::IsSlotGuiVisible(uint32_t slot) const
{
    return slot < static_cast<uint32_t>(kSlotCount) && mSlotGuiVisible[slot].load() != 0;
}

void BaseController::SetSlotGuiVisible(uint32_t slot, bool visible)
{
    if (slot < static_cast<uint32_t>(kSlotCount))
        mSlotGuiVisible[slot].store(visible ? 1 : 0);
}

bool BaseController::HasSlotEngine(uint32_t slot) const
{
    return GetSlotEngineId(slot) != 0;
}

uint32_t BaseController::GetSlotEngineId(uint32_t slot) const
{
    return slot < static_cast<uint32_t>(kSlotCount) ? mSlotTables[static_cast<size_t>(LookupSlotTable())][slot].mInstrumentId
                                                    : 0;
}

void BaseController::SetEngineChangePending(int table, uint32_t slot, bool pending)
{
    if ((table == 0 || table == 1) && slot < static_cast<uint32_t>(kSlotCount))
        mEngineChangePending[static_cast<size_t>(table)][slot] = pending;
}

bool BaseController::IsEngineChangePending() const
{
    for (const auto& table : mEngineChangePending)
        for (const bool pending : table)
            if (pending)
                return true;
    return false;
}

void BaseController::LockProcessorSlot(bool lock, uint32_t slot)
{
    if (slot == 0 && !lock) {
        static const int kMultiCoreIndex = ReservedParamIds::CommonIndex("MultiCore");
        if (const ParamInterface* multiCore = kMultiCoreIndex < 0 ? nullptr : GetCommonParamInterface(kMultiCoreIndex, 0))
            mMultiCore = multiCore->GetValue().GetFloat() > 0.5f;
    }
    if (!mAudio || mAudio->Mixer() == nullptr || mAudio->Manager() == nullptr)
        return;
    PlugInsManager& manager = *mAudio->Manager();
    const uint32_t count = std::min(manager.GetActiveSlotCount(), static_cast<uint32_t>(kSlotCount));
    for (uint32_t part = slot; part < count; ++part) {
        if (lock)
            manager.LockActiveSlot(part);
        else
            manager.UnlockActiveSlot(part);
        // Slot 0 takes every slot with it.
        if (slot != 0)
            break;
    }
}

void BaseController::RequestSlotEngineSwap(uint32_t slot, uint32_t id, int table)
{
    std::array<uint32_t, kSlotCount> ids{};
    std::array<bool, kSlotCount> others{};
    if (slot >= static_cast<uint32_t>(kSlotCount) || (table != 0 && table != 1))
        return;
    // Only this slot's flag counts: the others are left as they are.
    auto& pending = mEngineChangePending[static_cast<size_t>(table)];
    for (uint32_t other = 0; other < static_cast<uint32_t>(kSlotCount); ++other) {
        others[other] = pending[other];
        if (other != slot)
            pending[other] = false;
    }
    ids[slot] = id;
    RequestEngineSwap(ids, table);
    for (uint32_t other = 0; other < static_cast<uint32_t>(kSlotCount); ++other)
        if (other != slot)
            pending[other] = others[other];
}

void BaseController::RequestEngineSwap(const std::array<uint32_t, kSlotCount>& ids, int table)
{
    if (!mAudio || (table != 0 && table != 1))
        return;
    const auto& pending = mEngineChangePending[static_cast<size_t>(table)];
    bool requested = false;
    for (uint32_t slot = 0; slot < static_cast<uint32_t>(kSlotCount); ++slot) {
        if (!pending[slot])
            continue;
        EngineSlotWords& words = mAudio->Words(slot);
        words.mRequestedEngineId.store(ids[slot]);
        words.mTransitionWord.exchange(1);
        requested = true;
    }
    if (!requested)
        return;
    // A resting instance runs its whole path again at the next block, which takes the requests.
    mRest.Hold();
    WakeExchange();
    const auto start = std::chrono::system_clock::now();
    const auto anyPosted = [this] {
        for (uint32_t slot = 0; slot < static_cast<uint32_t>(kSlotCount); ++slot)
            if (mAudio->Words(slot).mTransitionWord.load() == 1)
                return true;
        return false;
    };
    while (anyPosted() && std::chrono::system_clock::now() - start <= kSwapWait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (anyPosted())
        ControllerLog().LogArgs("internal", CLog::kError, "Timeout before end of engine swap");
    // What the audio thread finished is recycled now; the rest by the processor host's timer.
    CompleteEngineSwaps();
}

void BaseController::WakeExchange()
{
    if (mAudio && mAudio->DataManager() != nullptr)
        mAudio->DataManager()->WakeUp();
}

bool BaseController::CompleteEngineSwaps()
{
    if (!mAudio)
        return false;
    std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
    if (mAudio->Manager() == nullptr)
        return false;
    PlugInsManager& manager = *mAudio->Manager();
    bool running = false;
    for (uint32_t slot = 0; slot < static_cast<uint32_t>(kSlotCount) && slot < manager.GetActiveSlotCount(); ++slot) {
        EngineSlotWords& words = mAudio->Words(slot);
        const int32_t word = words.mTransitionWord.load();
        if (word == 3) {
            manager.ReleaseTransitionSlot(slot);
            words.mTransitionWord.store(0);
        } else if (word != 0) {
            running = true;
        }
        // An incoming processor whose release waited for the audio thread.
        if (words.mTransitionWord.load() != 1 && mAudio->TakeDeferredRelease(slot))
            mAudio->ReleaseIncoming(slot);
    }
    return running;
}

void BaseController::ReleaseProcessorSlots()
{
    if (!mAudio)
        return;
    std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
    if (mAudio->Manager() == nullptr)
        return;
    for (uint32_t slot = 0; slot < static_cast<uint32_t>(kSlotCount); ++slot) {
        // The audio thread may still be bringing this processor in: release it
        // once its request has been taken up.
        if (mAudio->Words(slot).mTransitionWord.load() == 1) {
            mAudio->DeferRelease(slot);
            WakeExchange();
            continue;
        }
        mAudio->ReleaseIncoming(slot);
    }
}

void BaseController::RunTransitionStep()
{
    PlugInsManager& manager = *mAudio->Manager();
    MixState& mix = mAudio->Mix();
    mix.mHostKind = mHostCategory;
    mix.mParallel = mMultiCore ? 1 : 0;
    mix.mWaitForLoading = manager.GetWaitForAsyncLoad() ? 1 : 0;
    const uint32_t mode = manager.GetTransitionKind();
    const uint32_t count = std::min(manager.GetActiveSlotCount(), ControllerAudioPath::kSlotCount);
    if (mode == 0) {
        mix.mTransitionKind = 0;
    } else {
        if (mode != 3)
            mix.mTransitionKind = mode;
        for (uint8_t& swapped : mix.mSwapFlags)
            swapped = 0;
        for (uint32_t slot = 0; slot < count; ++slot) {
            if (mAudio->Words(slot).mTransitionWord.load() != 1)
                continue;
            if (mAudio->StartTransition(slot, count, mode))
                break;
        }
    }
    mAudio->ApplyFadeRequests(count, mode);
}

void BaseController::RunFadeStep(int32_t frames)
{
    mAudio->AdvanceFades(frames);
}

} // namespace Ondrel::WrapperLib
