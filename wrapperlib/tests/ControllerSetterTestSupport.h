#pragma once

// A started controller whose message thread is the test's own thread, with a
// host that records the edits it receives.
#include "ControllerTestSupport.h"
#include "InstrumentContentsCopy.h"
#include "NamedHostApplication.h"
#include "StackComponentHandler.h"

#include "Params/IParamListener.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamInterface.h"
#include "VST3/controller/BaseController.h"
#include "VST3/parameters/ReservedParamIds.h"
#include "VST3/host/MessageLoopTurn.h"
#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The host side of the edits: beginEdit, performEdit and endEdit in order.
class RecordingComponentHandler : public StackComponentHandler {
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override
    {
        return Record("begin " + std::to_string(id));
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override
    {
        mLastPerformed = value;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mPerformedValues.push_back(value);
        }
        return Record("perform " + std::to_string(id));
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override
    {
        return Record("end " + std::to_string(id));
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        return Record("restart " + std::to_string(flags));
    }

    std::vector<std::string> Calls() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls;
    }
    std::vector<double> PerformedValues() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mPerformedValues;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.clear();
        mPerformedValues.clear();
        mOnMakersThread = 0;
        mOffMakersThread = 0;
    }
    // Calls made on the thread that made the handler (the host's, in most tests).
    int CallsOnMakersThread() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mOnMakersThread;
    }
    // Calls made on any other thread: the plug-in calls its host only on the host's thread.
    int CallsOffMakersThread() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mOffMakersThread;
    }
    // The host's thread (the maker's) moves parameter id and sets it back, again and again, until
    // count calls have come (bounded generously: a loaded machine only delays what the plug-in's thread
    // does first). Each set is a moment the plug-in may hand the host what waited for it.
    bool HostSetsUntilCalls(Steinberg::Vst::IEditController& controller, size_t count,
                            Steinberg::Vst::ParamID id = 0) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            const double held = controller.getParamNormalized(id);
            controller.setParamNormalized(id, held < 0.5 ? held + 0.25 : held - 0.25);
            controller.setParamNormalized(id, held);
            if (Calls().size() >= count || std::chrono::steady_clock::now() >= end)
                return Calls().size() >= count;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Steinberg::tresult mAnswer = Steinberg::kResultOk;
    double mLastPerformed = -1.0;

private:
    Steinberg::tresult Record(std::string call)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back(std::move(call));
        if (std::this_thread::get_id() == mMaker)
            ++mOnMakersThread;
        else
            ++mOffMakersThread;
        return mAnswer;
    }
    const std::thread::id mMaker = std::this_thread::get_id();
    int mOnMakersThread = 0;
    int mOffMakersThread = 0;
    mutable std::mutex mMutex;
    std::vector<std::string> mCalls;
    std::vector<double> mPerformedValues;
};

// The host's second handler: it hears "my state changed" besides what the first one hears.
class DirtyRecordingHandler : public RecordingComponentHandler, public Steinberg::Vst::IComponentHandler2 {
public:
    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMarks += state != 0 ? 1 : 0;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API startGroupEdit() override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API finishGroupEdit() override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, Steinberg::Vst::IComponentHandler2::iid, Steinberg::Vst::IComponentHandler2)
        return RecordingComponentHandler::queryInterface(iid, obj);
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 2; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    int Marks() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mMarks;
    }

private:
    mutable std::mutex mMutex;
    int mMarks = 0;
};

// Counts the notifications of the parameters it listens to.
class CountingListener : public Ondrel::WrapperLib::IParamListener {
public:
    void ParamChangedNotification(uint32_t /*id*/, const Ondrel::WrapperLib::ParamValue& value,
                                  uint32_t source) override
    {
        ++mCount;
        mLastSource = source;
        mLastValue = value;
    }
    int mCount = 0;
    uint32_t mLastSource = 0xFFFFFFFFu;
    Ondrel::WrapperLib::ParamValue mLastValue;
};

template <typename Controller = Ondrel::WrapperLib::BaseController>
class StartedControllerT : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* category : {"message", "preset", "state"})
            CSingleton<CLog>::GetInstance()->SetCategoryLevel(category, CLog::kDebug);
        mController = new Controller();
        mController->LoadDescriptionFiles("Orvex V3.so");
        Ondrel::WrapperLib::PluginMessageThread::AttachHostLoop();
        // This thread serves the plug-in's loop, and what the test does on it is the loop's work
        // (the widgets' events, the setter's calls): the plug-in's turn.
        mTurn.emplace();
        ASSERT_EQ(mController->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&mHost)),
                  Steinberg::kResultOk);
        mController->setComponentHandler(&mHandler);
        // A new handler hears of the latency once, from the message queue: not what these tests follow.
        DrainMessages();
        mHandler.Clear();
    }
    void TearDown() override
    {
        // Whatever a test did, the host heard from the plug-in on its own thread only.
        EXPECT_EQ(mHandler.CallsOffMakersThread(), 0) << "handler calls from a thread not the host's";
        if (mAccessibilityBefore)
            mController->WriteStateFlagFile(*mAccessibilityBefore);
        mController->terminate();
        mController->release();
        mTurn.reset();
        Ondrel::WrapperLib::PluginMessageThread::DetachHostLoop();
    }

    // The id of a parameter of the instrument by its name (slot 0).
    static uint32_t IdOf(const std::string& name)
    {
        const auto id = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->FindParamIdByName(
            Ondrel::WrapperLib::BaseController::kOwnInstrumentId, name);
        EXPECT_TRUE(id.has_value()) << name;
        return id.value_or(0xFFFFFFFFu);
    }
    static Ondrel::WrapperLib::ParameterDescriptors& Descriptors()
    {
        return CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->At(
            Ondrel::WrapperLib::BaseController::kOwnInstrumentId);
    }
    // The id of reserved internal parameter index of part 0 (it must exist).
    uint32_t ReservedInternal(int index) const
    {
        const uint64_t word = mController->GetReservedInternalParamId(index, 0);
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word)) << index;
        return static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word));
    }
    const Ondrel::WrapperLib::ParamValue& ValueOf(uint32_t id) { return mController->GetParamInterface(id)->GetValue(); }
    // The bytes last written into "Hardware Display" (reserved internal parameter 9).
    std::string DisplayedBytes()
    {
        const Ondrel::WrapperLib::ParamValue& value = ValueOf(ReservedInternal(9));
        const auto* data = static_cast<const char*>(value.GetData());
        return data != nullptr ? std::string(data, value.GetSize()) : std::string();
    }
    // A browser controller without a database, for what needs one to exist
    // (the start-up makes it only when the GUI file is there).
    void GiveBareBrowserController()
    {
        auto* manager = mController->GetPresetManager();
        manager->SetPresetBrowserController(
            std::make_unique<Ondrel::JuceOndrelLib::PresetBrowserController>("", manager,
                                                                              std::vector<std::string>{"Orvex V3"}));
    }
    // Accessibility on for this test (announcements are kept); the setting before comes back at its end.
    void EnableAccessibility()
    {
        if (!mAccessibilityBefore)
            mAccessibilityBefore = Ondrel::WrapperLib::BaseController::IsAccessibilityEnabled();
        mController->WriteStateFlagFile(true);
    }
    // A browser controller of the test's own class made the preset manager's.
    template <typename Browser>
    Browser* InstallBrowser()
    {
        auto* manager = mController->GetPresetManager();
        auto browser = std::make_unique<Browser>(manager);
        Browser* installed = browser.get();
        manager->SetPresetBrowserController(std::move(browser));
        return installed;
    }
    // Runs what other threads posted to the message thread.
    static void DrainMessages() { Ondrel::WrapperLib::PluginMessageThread::DispatchPendingOnHostThread(); }
    // Dispatches until done answers true (bounded generously: a loaded machine only
    // delays what other threads post, and the wait ends as soon as it is there).
    template <typename Done>
    static bool DispatchUntil(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end) {
            DrainMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::optional<Ondrel::WrapperLib::MessageLoopTurn> mTurn;
    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    NamedHostApplication mHost{u"Orvex Setter Host"};
    RecordingComponentHandler mHandler;
    Controller* mController = nullptr;
    std::optional<bool> mAccessibilityBefore;
};

using StartedController = StartedControllerT<>;
