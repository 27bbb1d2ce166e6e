#include "NewestValueCheck.h"

#include "HoldingComponentHandler.h"
#include "OfflineRenderer.h"


#include <atomic>
#include <chrono>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using Steinberg::Vst::ParamID;

constexpr double kTolerance = 1e-6;
constexpr size_t kFaultsKept = 12;
constexpr std::chrono::seconds kBound = HoldingComponentHandler::kHoldBound;

// The parameters a host automates: not read-only, not a program change.
std::vector<ParamID> AutomatedIds(Steinberg::Vst::IEditController& controller)
{
    std::vector<ParamID> ids;
    for (Steinberg::int32 index = 0; index < controller.getParameterCount(); ++index) {
        Steinberg::Vst::ParameterInfo info{};
        if (controller.getParameterInfo(index, info) != Steinberg::kResultOk)
            continue;
        const auto flags = info.flags;
        if ((flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0
            && (flags & (Steinberg::Vst::ParameterInfo::kIsReadOnly | Steinberg::Vst::ParameterInfo::kIsProgramChange))
                   == 0)
            ids.push_back(info.id);
    }
    return ids;
}

} // namespace

NewestValueCheck::Result NewestValueCheck::Run(juce::AudioPluginInstance& plugin, const Settings& settings)
{
    const auto controller = OfflineRenderer::EditController(plugin);
    const std::vector<ParamID> ids = AutomatedIds(*controller);
    Result result;
    result.parameters = static_cast<int>(ids.size());
    juce::Random random(217);
    std::vector<float> last;
    for (size_t index = 0; index < ids.size(); ++index)
        last.push_back(random.nextFloat());

    const auto fault = [&result](const std::string& text) {
        if (result.faults.size() < kFaultsKept)
            result.faults.push_back(text);
    };
    const auto countWrong = [&](const char* moment) {
        int wrong = 0;
        for (size_t index = 0; index < ids.size(); ++index) {
            const double read = controller->getParamNormalized(ids[index]);
            if (std::abs(read - last[index]) <= kTolerance)
                continue;
            ++wrong;
            std::ostringstream text;
            text << "id " << ids[index] << " " << moment << ": set " << last[index] << ", read " << read;
            fault(text.str());
        }
        return wrong;
    };
    const auto setLast = [&] {
        for (size_t index = 0; index < ids.size(); ++index)
            controller->setParamNormalized(ids[index], last[index]);
    };

    // The host's thread of the handler: it restores a state and is held inside, then waits for the
    // plug-in's thread to reach a job posted after all the values.
    HoldingComponentHandler handler;
    std::atomic<bool> caughtUp{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> finished{false};
    std::thread holder([&] {
        try {
            controller->setComponentHandler(&handler);
            const juce::MemoryBlock state = OfflineRenderer::GetComponentState(plugin);
            // The host then sets a value and hands the component the older state, with no read-back:
            // its copy is stale, and the plug-in's values-changed restart (on this thread, as a later
            // set ends) is held.
            const ParamID first = ids.empty() ? 0 : ids.front();
            const double saved = controller->getParamNormalized(first);
            controller->setParamNormalized(first, saved < 0.5 ? saved + 0.25 : saved - 0.25);
            handler.Arm();
            OfflineRenderer::SetComponentState(plugin, state);
            // A rate the engine does not run at is answered from the plug-in's message queue: its
            // latency restart comes once everything queued before has run. The supported rate first
            // (its announcement comes at once).
            OfflineRenderer::SetupProcessingAt(plugin, 44100.0);
            const int before = handler.LatencyRestarts();
            OfflineRenderer::SetupProcessingAt(plugin, 22050.0);
            const auto end = std::chrono::steady_clock::now() + kBound;
            // The host goes on handing on a value meanwhile, though not the one the state moved: read
            // back, its copy would no longer be stale, and the restart would rightly not come. The
            // plug-in's news comes on this thread as such a set ends.
            const ParamID other = ids.empty() ? 0 : ids.back();
            // Until the values restart was held, a set of its own moves it (a value handed back right
            // after a state is a re-read, which brings no restart); then it hands back what it holds.
            bool moved = false;
            while (handler.LatencyRestarts() == before && std::chrono::steady_clock::now() < end) {
                const double held = controller->getParamNormalized(other);
                if (!handler.WasHeld()) {
                    moved = !moved;
                    controller->setParamNormalized(other, moved ? (held < 0.5 ? held + 0.25 : held - 0.25) : held);
                } else {
                    controller->setParamNormalized(other, held);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            caughtUp.store(handler.LatencyRestarts() != before);
            OfflineRenderer::SetupProcessingAt(plugin, 44100.0);
            controller->setComponentHandler(nullptr);
        } catch (const std::exception&) {
            failed.store(true);
            handler.Release();
        }
        finished.store(true);
    });
    if (!handler.WaitUntilHeld(kBound)) {
        handler.Release();
        holder.join();
        throw std::runtime_error("the plug-in did not restart from inside setState");
    }
    for (int round = 0; round < settings.rounds; ++round)
        for (const ParamID id : ids) {
            controller->setParamNormalized(id, random.nextFloat());
            ++result.setsBeforeTheLast;
        }
    if (settings.lastFrom == LastFrom::kWorker) {
        std::thread worker(setLast);
        worker.join();
    } else if (!handler.RunWhileHeld(setLast, kBound)) {
        handler.Release();
        holder.join();
        throw std::runtime_error("the held call did not take the last values");
    }
    result.wrongAtOnce = countWrong("at once");
    handler.Release();
    // Reads go on until the holder has seen the plug-in's thread come through (or given up).
    do
        result.wrongWhileCatchingUp += countWrong("while the plug-in's thread catches up");
    while (!finished.load());
    holder.join();
    if (failed.load())
        throw std::runtime_error("the host's thread of the handler failed");
    result.caughtUp = caughtUp.load();
    result.wrongAfter = countWrong("after the plug-in's thread caught up");
    return result;
}
