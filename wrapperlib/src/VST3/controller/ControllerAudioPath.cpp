/*
 * Builds and tears down the processor host, shields the engine from buffers the host shares
 * between input and output, and moves engines in and out of the slots while sound is running. In a
 * block, HideSilentInputs and ProtectInputs alter the host's input arrays and RestoreInputs undoes
 * both. A swap goes from StartTransition, which exchanges processors, through ApplyFadeRequests,
 * which arms fades, to AdvanceFades, which lowers gains after mixing and reports the end. The
 * atomic words in mWords carry requests and results between threads, while mMix holds the states
 * and gains of the slots.
 */
#include "ControllerAudioPath.h"

#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "OndrelProcessor/plugins/PluginSlot.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "VST3/host/BusSilence.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::WrapperLib {

ControllerAudioPath::ControllerAudioPath(std::atomic<uint32_t>& inputPending) : mInputPending(inputPending) {}

ControllerAudioPath::~ControllerAudioPath()
{
    DestroyProcessorHost();
}

void ControllerAudioPath::CreateProcessorHost()
{
    // The mixer reads the manager and the data manager: it goes first.
    DestroyProcessorHost();
    mManager = std::make_unique<PlugInsManager>();
    mDataManager = std::make_unique<ProcessDataManager>(&mInputPending);
    // The mixer is built on references to the other two objects, so neither may be replaced on its
    // own while this mixer lives.
    mMixer = std::make_unique<PlugInsMixer>(*mManager, *mDataManager);
}

void ControllerAudioPath::StopProcessorHostTimer()
{
    if (mDataManager != nullptr)
        mDataManager->StopTimerAndWait();
}

// Processing is switched off before anything is freed, and the mixer goes first because it refers
// to both managers. Null members are skipped, so a second call, or the destructor after an
// explicit call, does nothing more.
void ControllerAudioPath::DestroyProcessorHost()
{
    if (mMixer != nullptr)
        mMixer->SetProcessing(false);
    mMixer.reset();
    mManager.reset();
    mDataManager.reset();
}

void ControllerAudioPath::SetSampleRateRange(float minimum, float maximum)
{
    mMinSampleRate = minimum;
    mMaxSampleRate = maximum;
}

// The exchange returns the previous state, so a lasting bad rate is reported once. With a range of
// 44100 to 96000, a first 192000 gives true, a second gives false, and 48000 in between arms the
// report again. A NaN rate fails both comparisons and counts as unsupported.
bool ControllerAudioPath::UpdateSampleRateSupport(float rate)
{
    if (mMinSampleRate <= rate && rate <= mMaxSampleRate) {
        mSampleRateSupported.store(true);
        return false;
    }
    return mSampleRateSupported.exchange(false);
}

float ControllerAudioPath::ClampSampleRate(float rate) const
{
    // std::clamp is undefined when the upper bound lies below the lower one, so the upper bound is
    // raised if needed: a range of 48000 to 0 yields 48000 for every ordinary rate.
    return std::clamp(rate, mMinSampleRate, std::max(mMinSampleRate, mMaxSampleRate));
}

void ControllerAudioPath::SizeInputCopies(int32_t maxSamplesPerBlock)
{
    // Negative sizes become 0, after which only empty blocks fit the copies. Resizing may
    // allocate, which is why it must not happen during a block.
    const auto size = static_cast<size_t>(std::max(maxSamplesPerBlock, 0));
    for (std::vector<float>& copy : mInputCopies) {
        copy.resize(size);
        copy.shrink_to_fit();
    }
}

bool ControllerAudioPath::ProtectInputs(Steinberg::Vst::ProcessData& data)
{
    // Cleared before any early return, so that RestoreInputs cannot write back an array from an
    // earlier block.
    mHostInputChannels = nullptr;
    if (data.numInputs < 1 || data.inputs == nullptr || data.numOutputs < 1 || data.outputs == nullptr)
        return false;
    Steinberg::Vst::AudioBusBuffers& input = data.inputs[0];
    const Steinberg::Vst::AudioBusBuffers& output = data.outputs[0];
    // The copies and the pointer array have two entries, so a wider bus is passed through
    // untouched. A bus hidden by HideSilentInputs has a null array and also stops here.
    if (input.numChannels > 2 || input.channelBuffers32 == nullptr || output.channelBuffers32 == nullptr)
        return false;
    const int32_t channels = std::min(input.numChannels, output.numChannels);
    if (channels <= 0)
        return false;
    bool copied = false;
    mInputChannelPointers[0] = mInputChannelPointers[1] = nullptr;
    for (int32_t channel = 0; channel < channels; ++channel) {
        float* hostInput = input.channelBuffers32[channel];
        std::vector<float>& copy = mInputCopies[static_cast<size_t>(channel)];
        const auto samples = static_cast<size_t>(std::max(data.numSamples, 0));
        // A block longer than the announced maximum cannot be copied (the copies are sized
        // before processing): the engine then reads the host's buffer, never past the copy.
        if (hostInput != nullptr && hostInput == output.channelBuffers32[channel] && samples <= copy.size()) {
            std::memcpy(copy.data(), hostInput, samples * sizeof(float));
            mInputChannelPointers[channel] = copy.data();
            copied = true;
        } else {
            mInputChannelPointers[channel] = hostInput;
        }
    }
    // With no shared channel the host's own array stays in place and there is nothing to restore.
    if (!copied)
        return false;
    mHostInputChannels = input.channelBuffers32;
    input.channelBuffers32 = mInputChannelPointers;
    return true;
}

// Has to run before ProtectInputs: in the reverse order it would save this object's own pointer
// array as the host's, and RestoreInputs would hand that back to the host.
void ControllerAudioPath::HideSilentInputs(Steinberg::Vst::ProcessData& data)
{
    mHiddenInputChannels.fill(nullptr);
    if (data.inputs == nullptr)
        return;
    // Buses beyond the two that can be remembered are left as they are, since their arrays could
    // not be restored.
    const int32_t buses = std::min(data.numInputs, static_cast<int32_t>(mHiddenInputChannels.size()));
    for (int32_t bus = 0; bus < buses; ++bus) {
        Steinberg::Vst::AudioBusBuffers& input = data.inputs[bus];
        if (input.numChannels <= 0 || input.channelBuffers32 == nullptr)
            continue;
        if (!BusSilence::Silent(input, data.numSamples))
            continue;
        mHiddenInputChannels[static_cast<size_t>(bus)] = input.channelBuffers32;
        input.channelBuffers32 = nullptr;
    }
}

void ControllerAudioPath::RestoreInputs(Steinberg::Vst::ProcessData& data)
{
    if (mHostInputChannels != nullptr && data.numInputs > 0 && data.inputs != nullptr)
        data.inputs[0].channelBuffers32 = mHostInputChannels;
    // The saved pointers belong to this call's buffers, so they are dropped even when they could
    // not be written back.
    mHostInputChannels = nullptr;
    mInputChannelPointers[0] = mInputChannelPointers[1] = nullptr;
    for (size_t bus = 0; bus < mHiddenInputChannels.size(); ++bus) {
        if (mHiddenInputChannels[bus] != nullptr && static_cast<int32_t>(bus) < data.numInputs && data.inputs != nullptr)
            data.inputs[bus].channelBuffers32 = mHiddenInputChannels[bus];
        mHiddenInputChannels[bus] = nullptr;
    }
}

void ControllerAudioPath::SilenceOutputs(Steinberg::Vst::ProcessData& data)
{
    if (data.outputs == nullptr || data.numSamples <= 0)
        return;
    const auto bytes = sizeof(float) * static_cast<size_t>(data.numSamples);
    for (int32_t bus = 0; bus < data.numOutputs; ++bus) {
        Steinberg::Vst::AudioBusBuffers& buffers = data.outputs[bus];
        if (buffers.numChannels <= 0 || buffers.channelBuffers32 == nullptr)
            continue;
        for (int32_t channel = 0; channel < buffers.numChannels; ++channel)
            if (buffers.channelBuffers32[channel] != nullptr)
                std::memset(buffers.channelBuffers32[channel], 0, bytes);
        // The flags are set to match the zeros just written; a bus skipped above keeps its flags.
        buffers.silenceFlags = BusSilence::AllChannels(buffers.numChannels);
    }
}

void ControllerAudioPath::FlagFirstBusSilence(Steinberg::Vst::ProcessData& data, bool silent)
{
    if (data.outputs == nullptr || data.numOutputs <= 0)
        return;
    Steinberg::Vst::AudioBusBuffers& buffers = data.outputs[0];
    buffers.silenceFlags = silent && buffers.numChannels > 0 ? BusSilence::AllChannels(buffers.numChannels) : 0;
}

} // namespace Ondrel::WrapperLib

namespace Ondrel::WrapperLib {

// Parks the sounding processor in the transition slot, where it can still be faded. Needs a
// processor host and a slot below kSlotCount. If the lock is not obtained, the previous engine id
// and the swap flag stay unchanged too.
void ControllerAudioPath::SwapOut(uint32_t slot)
{
    // Skipped while the message side recycles the slot's outgoing processor.
    if (!mManager->TryLockTransitionSlotFromAudio(slot))
        return;
    std::swap(mManager->GetActiveSlots()[slot], mManager->GetTransitionSlots()[slot]);
    mManager->ReleaseTransitionSlotFromAudio(slot);
    EngineSlotWords& words = mWords[slot];
    words.mPreviousEngineId.store(words.mCurrentEngineId.load());
    mMix.mSwapFlags[slot] = 1;
}

// After the exchange the pending slot holds whatever was active before, which ReleaseIncoming can
// later cache or destroy on the message side.
void ControllerAudioPath::BringIn(uint32_t slot)
{
    std::swap(mManager->GetActiveSlots()[slot], mManager->GetPendingSlots()[slot]);
    EngineSlotWords& words = mWords[slot];
    words.mCurrentEngineId.store(words.mRequestedEngineId.load());
}

bool ControllerAudioPath::StartTransition(uint32_t slot, uint32_t count, uint32_t mode)
{
    mSwapInProgress.store(true);
    // A transition still in its second stage: its fade is hurried and this
    // request is taken up in a later block.
    for (uint32_t other = 0; other < count; ++other) {
        if (mMix.mPartState[other] != MixState::kCrossFading)
            continue;
        if (mMix.mPartFade[other] == MixState::kFastFade)
            return true;
        // Hurrying sets the fade word to 2 so that AdvanceFades lowers the gain. Full gain is
        // given only to a slot that was not fading yet; resetting one in mid-fade would make it
        // jump louder.
        mWords[other].mFadeWord.exchange(2);
        if (mMix.mPartFade[other] == MixState::kNoFade)
            mMix.mPartGain[other] = 1.0f;
        mMix.mPartFade[other] = MixState::kFastFade;
        return true;
    }
    // A slot already switching had its old processor parked by an earlier request, so a further
    // request exchanges only the incoming one. Slot 0's state decides for the whole group.
    const bool swapOut = mMix.mPartState[slot] == MixState::kNormal;
    // A request on slot 0 takes along the slots whose own transition word is 1; a request on
    // another slot concerns that slot alone.
    const auto affected = [&](uint32_t k) { return slot == 0 ? mWords[k].mTransitionWord.load() == 1 : k == slot; };
    for (uint32_t k = 0; k < count; ++k) {
        if (!affected(k))
            continue;
        if (swapOut)
            SwapOut(k);
        BringIn(k);
    }
    if (mode == 3) {
        uint32_t previous = 0;
        uint32_t current = 0;
        for (const EngineSlotWords& words : mWords) {
            previous += words.mPreviousEngineId.load() != 0 ? 1 : 0;
            current += words.mCurrentEngineId.load() != 0 ? 1 : 0;
        }
        // Kind 2 needs at least one slot without an engine both before and after the swap. With
        // three slots, 1 engine before and 2 after give kind 2, while 3 before and 1 after give
        // kind 1.
        mMix.mTransitionKind = previous < kSlotCount && current < kSlotCount ? 2 : 1;
    }
    // Marked only after the exchanges, because affected() looks for word 1. For slot 0 this covers
    // slots that had no request of their own.
    for (uint32_t k = 0; k < count; ++k) {
        if (slot != 0 && k != slot)
            continue;
        mWords[k].mTransitionWord.exchange(2);
        mMix.mPartState[k] = MixState::kSwitching;
    }
    if (mMix.mTransitionKind == 2 && mDataManager != nullptr) {
        mMix.mHeldNotes[0] = mMix.mHeldNotes[1] = 0;
        // One bit for each held note, 64 to a word: note 70 sets bit 6 of the second word.
        for (uint8_t note = 0; note < ProcessDataManager::kNoteCount; ++note)
            if (mDataManager->IsNoteHeld(0, note))
                mMix.mHeldNotes[note >> 6] |= uint64_t{1} << (note & 63u);
        mMix.mHeldNoteCount = static_cast<int32_t>(mDataManager->GetHeldNoteCount(0));
    }
    return false;
}

void ControllerAudioPath::ApplyFadeRequests(uint32_t count, uint32_t mode)
{
    for (uint32_t k = 0; k < count; ++k) {
        std::atomic<int32_t>& fade = mWords[k].mFadeWord;
        if (fade.load() == 1) {
            if (mode != 0 && mMix.mPartState[k] == MixState::kSwitching) {
                // The new processor waits anyway: exchange now, no fade needed.
                for (uint32_t m = k; m < count; ++m) {
                    // Slot 0 exchanges all slots from 0 up, any other slot just itself. The fade
                    // words return to 0, so the code below also clears the fade mark.
                    if (m != k && k != 0)
                        break;
                    mWords[m].mFadeWord.exchange(0);
                    std::swap(mManager->GetActiveSlots()[m], mManager->GetPendingSlots()[m]);
                }
            } else {
                fade.exchange(2);
            }
        }
        const int32_t word = fade.load();
        // The gain is set to full only when no fade is marked, so a fade running over several
        // blocks is not restarted by each of them.
        if (word == 2 && mMix.mPartFade[k] == MixState::kNoFade) {
            mMix.mPartGain[k] = 1.0f;
            mMix.mPartFade[k] = MixState::kFastFade;
        } else if (word == 0) {
            mMix.mPartFade[k] = MixState::kNoFade;
        }
    }
}

void ControllerAudioPath::AdvanceFades(int32_t frames)
{
    for (uint32_t k = 0; k < kSlotCount; ++k) {
        std::atomic<int32_t>& fade = mWords[k].mFadeWord;
        // A fade may be marked in mPartFade while the word does not say 2; the word is brought
        // into line so that the gain is lowered below.
        if (fade.load() != 2 && mMix.mPartFade[k] != MixState::kNoFade)
            fade.exchange(2);
        if (fade.load() != 2)
            continue;
        const float rate = mMix.mPartFade[k] == MixState::kFastFade ? mMix.mFastFadeStep : mMix.mSlowFadeStep;
        // The step is per frame and the gain stops at 0. With a step of 0.01 and blocks of 64
        // frames it goes from 1.0 to 0.36 and then to 0.
        mMix.mPartGain[k] = std::max(mMix.mPartGain[k] - rate * static_cast<float>(std::max(frames, 0)), 0.0f);
        if (mMix.mPartGain[k] > 0.0f)
            continue;
        fade.exchange(3);
        // A fade-out without a transition ends with word 3; the slot's state and fade mark stay as
        // they are.
        if (mMix.mTransitionKind == 0)
            continue;
        if (k == 0) {
            // The end of slot 0's fade ends every slot's transition.
            const int32_t first = mWords[0].mTransitionWord.load();
            for (uint32_t s = 0; s < kSlotCount; ++s) {
                mMix.mPartState[s] = MixState::kNormal;
                mMix.mPartFade[s] = MixState::kNoFade;
                // Word 1 on slot 0 is a new request posted during the fade. Overwriting it with 3
                // would lose that request, so it is left for StartTransition.
                if (first != 1)
                    mWords[s].mTransitionWord.exchange(3);
            }
        } else {
            mMix.mPartState[k] = MixState::kNormal;
            mMix.mPartFade[k] = MixState::kNoFade;
            // A new request on slot 0 can take in this slot as well, so either word being 1 holds
            // back the finished mark.
            if (mWords[k].mTransitionWord.load() != 1 && mWords[0].mTransitionWord.load() != 1)
                mWords[k].mTransitionWord.exchange(3);
        }
    }
    bool busy = false;
    for (const int32_t state : mMix.mPartState)
        busy = busy || state != MixState::kNormal;
    // Only this thread writes it: the line the message thread reads is written when the value changes.
    if (mSwapInProgress.load(std::memory_order_relaxed) != busy)
        mSwapInProgress.store(busy);
}

// Does nothing for an index outside the pending slots or a slot without a handler. The processor
// is moved into a local first, then given to the manager.
void ControllerAudioPath::ReleaseIncoming(uint32_t slot)
{
    if (mManager == nullptr || slot >= mManager->GetPendingSlots().size())
        return;
    PluginSlot& incoming = mManager->GetPendingSlots()[slot];
    if (!incoming.mHandler)
        return;
    PluginSlot released = std::move(incoming);
    mManager->AddToCacheOrDestroy(released);
}

void ControllerAudioPath::WakeExchangeIfPending()
{
    if (mDataManager == nullptr)
        return;
    // The note flag is only read here, not taken, so the timer still finds it set.
    if (HasNoteActivity() || (mManager != nullptr && mManager->HasUpdatedOutputTables()) ||
        mDataManager->HasPendingOutput() || mDataManager->TellsHostOfMove())
        mDataManager->WakeFromAudio();
}

} // namespace Ondrel::WrapperLib
