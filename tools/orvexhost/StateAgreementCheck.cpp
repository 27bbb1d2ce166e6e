#include "StateAgreementCheck.h"

#include "LateRefreshHandler.h"
#include "OfflineRenderer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// A value the host shows is the plug-in's value when they differ by no more than float rounding.
constexpr double kTolerance = 1e-6;
constexpr size_t kFaultsKept = 12;

// Runs work on a thread of its own while this (the message) thread keeps its loop going, as a
// validator's test thread runs beside the host's message thread.
void RunOnWorker(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done.store(true);
    });
    while (!done.load()) {
        OfflineRenderer::PumpMessages();
        juce::Thread::sleep(1);
    }
    worker.join();
}

// Lets the host's message loop run for a while, as a host's loop runs between a validator's steps (its
// deferred refreshes, its parameter hand-over and its timers land). The plug-in is asked nothing: what
// the host shows then must be right whatever the plug-in's own threads are still doing.
void RunHostMessageLoop(std::chrono::milliseconds span)
{
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        OfflineRenderer::PumpMessages();
        juce::Thread::sleep(1);
    }
}

// Busy threads for as long as it lives.
class SpinningLoad {
public:
    explicit SpinningLoad(int threads)
    {
        for (int index = 0; index < threads; ++index)
            mThreads.emplace_back([this] {
                volatile double sink = 0.0;
                while (!mStop.load(std::memory_order_relaxed))
                    sink = sink + std::sqrt(sink + 1.0);
            });
    }
    ~SpinningLoad()
    {
        mStop.store(true);
        for (std::thread& thread : mThreads)
            thread.join();
    }
    SpinningLoad(const SpinningLoad&) = delete;
    SpinningLoad& operator=(const SpinningLoad&) = delete;

private:
    std::atomic<bool> mStop{false};
    std::vector<std::thread> mThreads;
};

} // namespace

StateAgreementCheck::Result StateAgreementCheck::Run(juce::AudioPluginInstance& plugin, const Settings& settings)
{
    const SpinningLoad load(settings.loadThreads);
    juce::Random random(194);
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (auto* parameter : plugin.getParameters())
        if (parameter->isAutomatable())
            parameters.push_back(parameter);

    Result result;
    LateRefreshHandler lateRefresh(plugin);
    const auto controller = OfflineRenderer::EditController(plugin);
    if (settings.lateRefresh)
        controller->setComponentHandler(&lateRefresh);
    // Parameters a state does not keep (momentary triggers) are left out: found once with every
    // call on this thread, where the host hands each value to the plug-in at once.
    {
        for (auto* parameter : parameters)
            parameter->setValue(0.25f + 0.5f * random.nextFloat());
        juce::MemoryBlock saved;
        plugin.getStateInformation(saved);
        std::vector<float> kept;
        for (auto* parameter : parameters) {
            kept.push_back(parameter->getValue());
            parameter->setValue(1.0f - parameter->getValue());
        }
        plugin.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        RunHostMessageLoop(std::chrono::milliseconds(100));
        std::vector<juce::AudioProcessorParameter*> saveable;
        for (size_t index = 0; index < parameters.size(); ++index) {
            if (std::abs(parameters[index]->getValue() - kept[index]) <= kTolerance)
                saveable.push_back(parameters[index]);
            else
                result.notKept.push_back(parameters[index]->getName(64).toStdString());
        }
        parameters.swap(saveable);
    }
    const auto fault = [&result](const std::string& text) {
        if (result.faults.size() < kFaultsKept)
            result.faults.push_back(text);
    };
    // Counts the parameters whose host value is not the expected one.
    const auto compare = [&](const std::vector<float>& expected, const char* moment, int round) {
        int differing = 0;
        for (size_t index = 0; index < parameters.size(); ++index) {
            const float shown = parameters[index]->getValue();
            if (std::abs(shown - expected[index]) <= kTolerance)
                continue;
            ++differing;
            std::ostringstream text;
            text << "round " << round << ": " << parameters[index]->getName(64) << " " << moment << ": expected "
                 << expected[index] << ", the host shows " << shown;
            fault(text.str());
        }
        return differing;
    };

    // Host values that are not the edit controller's, of every parameter the host lists.
    const juce::Array<juce::AudioProcessorParameter*> listed = plugin.getParameters();
    const auto disagreeing = [&](const char* moment, int round) {
        int differing = 0;
        for (auto* parameter : listed) {
            const float shown = parameter->getValue();
            const double held = OfflineRenderer::ReadControllerValue(plugin, *parameter);
            if (std::abs(held - shown) <= kTolerance)
                continue;
            ++differing;
            std::ostringstream text;
            text << "round " << round << ": " << parameter->getName(64) << " " << moment << ": the host shows "
                 << shown << ", the plug-in holds " << held;
            fault(text.str());
        }
        return differing;
    };

    if (settings.editorFlood > 0 && settings.openEditor && settings.closeEditor) {
        // Every parameter the host lists, straight from the test's thread; the next test follows at once.
        settings.openEditor();
        RunOnWorker([&] {
            for (int step = 0; step < settings.editorFlood; ++step) {
                for (auto* parameter : listed)
                    parameter->setValueNotifyingHost(random.nextFloat());
                juce::Thread::sleep(settings.floodPause);
            }
        });
        settings.closeEditor();
        // What a host shows of every parameter once its message loop and the plug-in's have run.
        RunHostMessageLoop(std::chrono::milliseconds(200));
        result.disagreeingAfterFlood = disagreeing("after the editor's flood", -1);
    }

    for (int round = 0; round < settings.rounds; ++round) {
        // Straight to the edit controller from this thread, faster than the plug-in's thread takes them.
        for (int step = 0; step < settings.floodRounds; ++step)
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost(random.nextFloat());
        RunOnWorker([&] {
            for (auto* parameter : parameters)
                for (int step = 0; step < settings.valuesPerParameter; ++step) {
                    parameter->setValue(random.nextFloat());
                    const juce::String text = parameter->getText(parameter->getValue(), 1024);
                    parameter->getValueForText(text);
                }
        });
        juce::MemoryBlock saved;
        plugin.getStateInformation(saved);
        std::vector<float> shown;
        for (size_t index = 0; index < parameters.size(); ++index) {
            shown.push_back(parameters[index]->getValue());
            const double held = OfflineRenderer::ReadControllerValue(plugin, *parameters[index]);
            if (std::abs(held - shown.back()) > kTolerance) {
                ++result.disagreeingAfterSave;
                std::ostringstream text;
                text << "round " << round << ": " << parameters[index]->getName(64) << " after getState: the host shows "
                     << shown.back() << ", the plug-in holds " << held;
                fault(text.str());
            }
        }
        RunOnWorker([&] {
            for (auto* parameter : parameters)
                parameter->setValue(random.nextFloat());
        });
        plugin.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        result.notRestoredAtOnce += compare(shown, "right after setState", round);
        // Every other round goes straight on, as a validator's next test does, while refreshes may
        // still be on their way; the others and the last let the message loop run first.
        if (round % 2 == 1 || round + 1 == settings.rounds) {
            RunHostMessageLoop(std::chrono::milliseconds(100));
            result.notRestoredLater += compare(shown, "after the message loop ran", round);
            result.disagreeingLater += disagreeing("after the message loop ran", round);
        }
        if (settings.betweenRounds)
            settings.betweenRounds();
        ++result.rounds;
    }
    result.refreshes = lateRefresh.Refreshes();
    if (settings.lateRefresh)
        controller->setComponentHandler(nullptr);
    return result;
}
