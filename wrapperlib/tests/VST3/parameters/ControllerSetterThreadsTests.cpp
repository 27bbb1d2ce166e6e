// Parameter changes made on GUI-side threads while the plug-in's own message
// thread runs: each one is posted and applied on the message thread only (a
// thread-sanitized build reports any touch of a parameter from elsewhere).
#include "ControllerTestSupport.h"
#include "InstrumentContentsCopy.h"
#include "NamedHostApplication.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamInterface.h"
#include "VST3/controller/BaseController.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

namespace {

// Runs job on the message thread and waits for its answer.
template <typename Job>
auto OnMessageThread(Job job)
{
    auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
    auto answer = task->get_future();
    juce::MessageManager::callAsync([task] { (*task)(); });
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the message thread did not run the job";
    return answer.get();
}

TEST(ControllerSetterThreads, GuiThreadsAutomatingWhileTheMessageThreadRuns)
{
    ControllerLogRecorder log;
    InstrumentContentsCopy contents;
    NamedHostApplication host(u"Orvex Threads Host");
    auto* controller = new BaseController();
    controller->LoadDescriptionFiles("Orvex V3.so");
    ASSERT_EQ(controller->initialize(static_cast<Vst::IHostApplication*>(&host)), kResultOk);

    const auto& table = *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    std::vector<uint32_t> ids;
    for (const char* name : {"WIDTH_OSC1", "FINE_TUNE_OSC1", "COARSE_TUNE_OSC1", "AMOUNT_FM1_OSC1"})
        ids.push_back(table.FindParamIdByName(BaseController::kOwnInstrumentId, name).value_or(0));

    constexpr int kSteps = 300;
    std::vector<std::thread> threads;
    for (size_t t = 0; t < ids.size(); ++t)
        threads.emplace_back([controller, id = ids[t], t] {
            for (int step = 1; step <= kSteps; ++step) {
                ParamValue value = ParamValue::FromFloat(static_cast<float>(step) / kSteps);
                if (step % 2 == 0)
                    controller->SetParamValue(BaseController::kFirstGuiSource + static_cast<int32_t>(t), id, value);
                else
                    controller->SetParamValueIfChanged(BaseController::kSourceController, id, value);
            }
        });
    // Meanwhile the message thread reads what it applies.
    for (int round = 0; round < 20; ++round)
        OnMessageThread([&] { return controller->GetParamInterface(ids[0])->GetValue().GetFloat(); });
    for (auto& thread : threads)
        thread.join();

    // Everything posted before this job has run by the time it runs.
    const std::vector<float> finals = OnMessageThread([&] {
        std::vector<float> values;
        for (const uint32_t id : ids)
            values.push_back(controller->GetParamInterface(id)->GetValue().GetFloat());
        return values;
    });
    for (size_t t = 0; t < ids.size(); ++t)
        EXPECT_FLOAT_EQ(finals[t], 1.0f) << ids[t];

    EXPECT_EQ(controller->terminate(), kResultOk);
    controller->release();
}

} // namespace
