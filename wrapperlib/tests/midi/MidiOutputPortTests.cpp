/*
 * Checks how an output port factory is chosen and how the ports of both kinds behave. A loadable,
 * complete PortMux library gives PortMux ports; otherwise the choice falls back to JUCE ports and
 * calls the callback for an absent library. The PortMux tests drive a fake library through its
 * exported control functions, which set the results of opening and sending and count what reached
 * it. That state belongs to the loaded library, so it is reset before the factory of each such
 * test is built.
 */
#include "ControllerTestSupport.h"
#include "Midi/JuceMidiOutputPort.h"
#include "Midi/JuceMidiOutputPortFactory.h"
#include "Midi/OutputPortFactoryChoice.h"
#include "Midi/PortMuxPortFactory.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include "BuildTreePath.h"

namespace {

using Ondrel::WrapperLib::CreateOutputPortFactory;
using Ondrel::WrapperLib::IMidiOutputPort;
using Ondrel::WrapperLib::IMidiOutputPortFactory;
using Ondrel::WrapperLib::JuceMidiOutputPort;
using Ondrel::WrapperLib::JuceMidiOutputPortFactory;
using Ondrel::WrapperLib::PortMuxPortFactory;

// The test library's own controls, reached through the same loaded copy as the factory's.
class FakeLibrary {
public:
    // Loading a path that is already loaded yields the same copy with one more reference, so the
    // controls and the factory see the same state.
    FakeLibrary() : mHandle(dlopen(OrvexTest::BuildTreePath(ORVEX_FAKE_PORTMUX), RTLD_NOW))
    {
        // The state lives in the library and not in this object, so it is cleared before a test
        // relies on the counts.
        if (mHandle != nullptr)
            Call<void (*)()>("FakePortMux_Reset")();
    }
    ~FakeLibrary()
    {
        if (mHandle != nullptr)
            dlclose(mHandle);
    }
    // Each object owns one reference to the library; a copy would release it twice.
    FakeLibrary(const FakeLibrary&) = delete;
    FakeLibrary& operator=(const FakeLibrary&) = delete;

    template <typename Function>
    Function Call(const char* name) const
    {
        // Function has to match the exported function's real signature, since the cast checks
        // nothing.
        return reinterpret_cast<Function>(dlsym(mHandle, name));
    }
    void SetOpenResult(int id) const { Call<void (*)(int)>("FakePortMux_SetOpenResult")(id); }
    void SetFailingSend(int number) const { Call<void (*)(int)>("FakePortMux_SetFailingSend")(number); }
    int Sends() const { return Call<int (*)()>("FakePortMux_Sends")(); }
    int Closes() const { return Call<int (*)()>("FakePortMux_Closes")(); }
    void Notify(bool state) const { Call<void (*)(bool)>("FakePortMux_Notify")(state); }
    std::vector<unsigned char> SentBytes() const
    {
        // The first call passes no buffer and only returns the size; the second fills the vector.
        auto sent = Call<int (*)(unsigned char*, int)>("FakePortMux_SentBytes");
        std::vector<unsigned char> bytes(static_cast<size_t>(sent(nullptr, 0)));
        sent(bytes.data(), static_cast<int>(bytes.size()));
        return bytes;
    }
    bool IsLoaded() const { return mHandle != nullptr; }

private:
    void* mHandle;
};

class MidiOutputPorts : public ::testing::Test {
protected:
    // Lets the "midi" lines through down to debug level, because the tests read them back from
    // mLog.
    MidiOutputPorts() { CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug); }

    ControllerLogRecorder mLog;
    juce::ScopedJuceInitialiser_GUI mJuce;
};

TEST_F(MidiOutputPorts, WithoutTheLibraryJucePortsAreUsedAndTheMissingFileIsReportedOnce)
{
    int missing = 0;
    std::unique_ptr<IMidiOutputPortFactory> factory =
        CreateOutputPortFactory([](int) {}, [&missing] { ++missing; }, "");
    // The factory comes back through its interface, so the cast is what shows which kind was
    // chosen.
    ASSERT_NE(dynamic_cast<JuceMidiOutputPortFactory*>(factory.get()), nullptr);
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(mLog.Contains("portmux.dll not found !"));
    EXPECT_EQ(factory->GetOpenFailureMessage("X"), "Couldn't open port X.");
    // A JUCE port never speaks for a shared controller.
    JuceMidiOutputPort port(std::unique_ptr<juce::MidiOutput>{});
    EXPECT_FALSE(port.CanSpeak());
    EXPECT_FALSE(port.LockPort());
    EXPECT_FALSE(port.SendDataNow(juce::MidiMessage::noteOn(1, 60, 0.5f)));
    EXPECT_EQ(port.GetLockState(), 0);
}

TEST_F(MidiOutputPorts, AnIncompleteOrUnloadableLibraryLeavesNoFactory)
{
    struct Case {
        std::string path;
        std::string message;
    };
    const std::string garbage = testing::TempDir() + "/libportmux.so";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything tries to load it.
    std::ofstream(garbage, std::ios::trunc) << "not a shared library";
    const Case cases[] = {
        {OrvexTest::BuildTreePath(ORVEX_FAKE_PORTMUX_NO_UNLOCK), "Could not locate the function PortMux_UnlockPort\n"},
        {garbage, "Cannot locate the PortMux shared lib"},
        {testing::TempDir() + "/nowhere/libportmux.so", "Cannot locate the PortMux shared lib"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        try {
            // The constructor reports a library it can't use by throwing; reaching the next line
            // means it accepted one.
            PortMuxPortFactory factory([](int) {}, test.path);
            ADD_FAILURE() << "the factory was created";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), test.message);
        }
        int missing = 0;
        // The same path through the choice lets no exception out: it falls back to JUCE and calls
        // the callback once.
        auto factory = CreateOutputPortFactory([](int) {}, [&missing] { ++missing; }, test.path);
        EXPECT_NE(dynamic_cast<JuceMidiOutputPortFactory*>(factory.get()), nullptr);
        EXPECT_EQ(missing, 1);
    }
    std::filesystem::remove(garbage);
}

class LibraryPorts : public MidiOutputPorts {
protected:
    // A fatal failure in SetUp skips the test body, so no control is looked up without a loaded
    // library.
    void SetUp() override { ASSERT_TRUE(mFake.IsLoaded()); }

    // Declared before the factory, so the reset comes before the factory loads the library, and
    // the factory is destroyed before this reference is released. The callback's mStates also
    // outlives the factory.
    FakeLibrary mFake;
    std::vector<int> mStates;
    PortMuxPortFactory mFactory{[this](int state) { mStates.push_back(state); },
                                OrvexTest::BuildTreePath(ORVEX_FAKE_PORTMUX)};
};

TEST_F(LibraryPorts, AFailedOpeningIsLoggedAndGivesNoPortAndNamesAreNotOpened)
{
    EXPECT_TRUE(mLog.Contains("PortMux file loaded succesfully !"));
    mFake.SetOpenResult(-1);
    EXPECT_EQ(mFactory.OpenPort(3), nullptr);
    EXPECT_TRUE(mLog.Contains("Can't open output midi port 3"));
    // The port of a failed opening is not closed.
    EXPECT_EQ(mFake.Closes(), 0);
    // The library would now open successfully, so the null port below comes from the factory's
    // refusal of names.
    mFake.SetOpenResult(7);
    EXPECT_EQ(mFactory.OpenPortByName("Controller"), nullptr);
    EXPECT_EQ(mFactory.GetOpenFailureMessage("X"),
              "To enjoy full controller integration with feedback, please disable the MIDI Port called X in the DAW's "
              "MIDI Out preferences, then click Retry.");
}

TEST_F(LibraryPorts, ABufferIsSentEventByEventUntilOneFails)
{
    std::unique_ptr<IMidiOutputPort> port = mFactory.OpenPort(0);
    ASSERT_NE(port, nullptr);
    juce::MidiBuffer buffer;
    buffer.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
    buffer.addEvent(juce::MidiMessage::noteOn(1, 62, static_cast<juce::uint8>(100)), 1);
    buffer.addEvent(juce::MidiMessage::noteOn(1, 64, static_cast<juce::uint8>(100)), 2);
    // The second send fails: note 60 goes out, 62 is tried and 64 is not reached, hence two sends
    // but only the first note's bytes.
    mFake.SetFailingSend(2);
    EXPECT_FALSE(port->SendMessage(buffer));
    EXPECT_EQ(mFake.Sends(), 2);
    EXPECT_EQ(mFake.SentBytes(), (std::vector<unsigned char>{0x90, 60, 100}));
    mFake.SetFailingSend(0);
    EXPECT_TRUE(port->SendMessage(buffer));
    EXPECT_TRUE(port->SendMessage(juce::MidiBuffer()));
    // Two sends from the failed buffer and three from the repeated one; the empty buffer succeeds
    // without adding any.
    EXPECT_EQ(mFake.Sends(), 5);
    port.reset();
    EXPECT_EQ(mFake.Closes(), 1);
}

TEST_F(LibraryPorts, LockChangesReachTheCallbackAndAPortWithoutDeviceNeitherSendsNorCloses)
{
    std::unique_ptr<IMidiOutputPort> port = mFactory.OpenPort(0);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->CanSpeak());
    EXPECT_TRUE(port->LockPort());
    EXPECT_NE(port->GetLockState(), 0);
    EXPECT_TRUE(port->SendSoftDisconnect());
    EXPECT_EQ(port->GetLockState(), 0);
    mFake.Notify(true);
    mFake.Notify(false);
    // Exactly two entries: locking and the soft disconnect above reported nothing through the
    // callback.
    EXPECT_EQ(mStates, (std::vector<int>{1, 0}));
    port.reset();

    std::unique_ptr<IMidiOutputPort> detached = mFactory.OpenPort(-1);
    ASSERT_NE(detached, nullptr);
    EXPECT_FALSE(detached->SendDataNow(juce::MidiMessage::noteOn(1, 60, 0.5f)));
    detached.reset();
    // The one close is the first port's; destroying the detached port added none.
    EXPECT_EQ(mFake.Closes(), 1);
    EXPECT_EQ(mFake.Sends(), 0);
}

TEST_F(MidiOutputPorts, JuceOpensNoDeviceBeyondItsListNorAnUnknownIdentifier)
{
    JuceMidiOutputPortFactory factory;
    // Valid indexes end at size - 1, so the size is the first one beyond the list, whatever
    // devices the machine has.
    const int beyond = juce::MidiOutput::getAvailableDevices().size();
    EXPECT_EQ(factory.OpenPort(beyond), nullptr);
    EXPECT_EQ(factory.OpenPort(-1), nullptr);
    EXPECT_EQ(factory.OpenPortByName("no such device"), nullptr);
    int failures = 0;
    for (const std::string& line : mLog.Lines())
        failures += line.find("Couldn't open port") != std::string::npos ? 1 : 0;
    // One line for each of the three failed openings.
    EXPECT_EQ(failures, 3);
}

} // namespace
