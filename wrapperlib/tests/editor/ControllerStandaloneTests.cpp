// The controller and the standalone application: the notifications its
// listener gets on arrival, and the application's messages.
#include "EditorTestSupport.h"

#include "GUI/StandalonePortSettings.h"
#include "Remote/RemoteController.h"
#include "VST3/controller/ControllerAudioPath.h"

using namespace EditorTest;
using Ondrel::JuceOndrelLib::IStandaloneNotificationListener;

namespace {

// Stores each notification as an id and a text at the same index of two vectors. The payload is
// copied during the call, so the checks don't depend on how long the sender keeps it.
class Recorder : public IStandaloneNotificationListener {
public:
    void OnNotification(uint32_t id, const void* payload, uint32_t length) override
    {
        // Ids 1 and 2 are read up to the terminating null. For 5 and 6 the length counts one
        // closing byte, which is dropped: "Thru" with length 5 gives four characters, and length 0
        // gives an empty text. Other ids and null payloads leave the text empty.
        std::string text;
        if (payload != nullptr && (id == 1 || id == 2))
            text = static_cast<const char*>(payload);
        else if (payload != nullptr && (id == 5 || id == 6))
            text = std::string(static_cast<const char*>(payload), length > 0 ? length - 1 : 0);
        else if (payload != nullptr && (id == 17 || id == 18))
            text = std::to_string(*static_cast<const int32_t*>(payload));
        // Both vectors grow even when the text is empty, which keeps their indexes aligned.
        mIds.push_back(id);
        mTexts.push_back(text);
    }
    std::vector<uint32_t> mIds;
    std::vector<std::string> mTexts;
};

using ControllerStandalone = EditorFixture;

} // namespace

TEST_F(ControllerStandalone, ItsListenerGetsThePortSettingsThenTheSampleRateRange)
{
    // The settings must be in place before SetListener, which delivers them during the call.
    auto& ports = mController->GetStandalonePortSettings();
    ports.excludedInputs = {"Thru"};
    ports.excludedOutputs = {"Out A"};
    ports.enableMidiOutput = true;
    ports.openAllOutputs = true;
    ports.controllerFirstPort = "Keys 1";
    ports.controllerSecondPort = "Keys 2";
    ports.outputs = {"never sent: all outputs are open"};
    mController->SendIntegerList({3, 4});
    Recorder listener;
    mController->SetListener(&listener);
    // The positions matter below: the two controller ports both arrive as id 1 at indexes 4 and 5,
    // and the sample rates as 17 and 18 at indexes 7 and 8.
    EXPECT_EQ(listener.mIds, (std::vector<uint32_t>{5, 6, 4, 8, 1, 1, 16, 17, 18}));
    EXPECT_EQ(listener.mTexts[0], "Thru");
    EXPECT_EQ(listener.mTexts[1], "Out A");
    EXPECT_EQ(listener.mTexts[4], "Keys 1");
    EXPECT_EQ(listener.mTexts[5], "Keys 2");
    const auto* audio = mController->GetAudioPath();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(listener.mTexts[7], std::to_string(static_cast<int32_t>(audio->MinSampleRate())));
    EXPECT_EQ(listener.mTexts[8], std::to_string(static_cast<int32_t>(audio->MaxSampleRate())));
    // The recorder is a local, so it is detached before it goes out of scope.
    mController->SetListener(nullptr);
}

TEST_F(ControllerStandalone, MessagesMakeTheConsoleAndIgnoreUnknownTypes)
{
    EXPECT_EQ(mController->GetRemoteConsole(), nullptr);
    mController->OnStandaloneMessage(2, nullptr);
    ASSERT_NE(mController->GetRemoteConsole(), nullptr);
    EXPECT_EQ(mController->GetRemoteConsole()->GetName(), "Orvex V3.control");
    EXPECT_EQ(mController->GetRemoteConsole()->GetBaseController(), mController);
    // A second request replaces the console: the new one takes the server name over.
    const auto* first = mController->GetRemoteConsole();
    mController->OnStandaloneMessage(2, nullptr);
    ASSERT_NE(mController->GetRemoteConsole(), nullptr);
    // The first console is compared by address and not used again once it has been replaced.
    EXPECT_NE(mController->GetRemoteConsole(), first);
    EXPECT_EQ(mController->GetRemoteConsole()->ExecuteCommand("help next"), "next :\n    load the next preset in the main slot.\n");
    // A port whose controller is not known changes nothing; other types are ignored.
    const auto before = mHandler.Calls().size();
    mController->OnStandaloneMessage(0, "Unknown Port");
    mController->OnStandaloneMessage(5, nullptr);
    mController->OnStandaloneMessage(-1, nullptr);
    EXPECT_EQ(mHandler.Calls().size(), before);
}
