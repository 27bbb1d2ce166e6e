// Notifications to the standalone application: kept while no listener is
// attached, delivered when one arrives.
#include "GUI/StandaloneHostNotifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ondrel::JuceOndrelLib::IStandaloneNotificationListener;
using Ondrel::JuceOndrelLib::StandaloneHostNotifier;

namespace {

struct Received {
    uint32_t id;
    bool nullPayload;
    std::string bytes;
    uint32_t length;
};

class RecordingListener : public IStandaloneNotificationListener {
public:
    void OnNotification(uint32_t id, const void* payload, uint32_t length) override
    {
        std::string bytes;
        if (payload != nullptr && id != 13 && id != 16)
            bytes = length > 0 ? std::string(static_cast<const char*>(payload), length)
                               : std::string(static_cast<const char*>(payload));
        mReceived.push_back({id, payload == nullptr, bytes, length});
    }
    std::vector<uint32_t> Ids() const
    {
        std::vector<uint32_t> ids;
        for (const Received& entry : mReceived)
            ids.push_back(entry.id);
        return ids;
    }
    const Received* Find(uint32_t id) const
    {
        for (const Received& entry : mReceived)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }
    std::vector<Received> mReceived;
};

} // namespace

TEST(StandaloneHostNotifier, DetachedNotificationsAreKeptOnePerIdAndDeliveredOnAttach)
{
    StandaloneHostNotifier notifier;
    notifier.SendMidiInputPortName("Port A"); // a name is dropped while detached
    notifier.SendMidiOutputPortName("");      // an empty one is kept
    notifier.SendMidiOutputEnabled(0);
    notifier.SendMidiOutputEnabled(1); // the same id again: the last payload counts
    notifier.SendExcludedMidiInputPortName("Bad Port");
    notifier.SendExcludedMidiOutputPortName("");
    notifier.SendOpenAllFlags(1, 0);
    notifier.SendNotification3(nullptr, 5); // pointers are not kept
    notifier.SendNotification11(nullptr);
    notifier.SendRecordList(std::vector<StandaloneHostNotifier::Record>(3));
    notifier.SendIntegerList({1, 2});
    EXPECT_EQ(notifier.GetPending().count(1), 0u);
    EXPECT_EQ(notifier.GetPending().count(3), 0u);

    RecordingListener listener;
    notifier.SetListener(nullptr); // detaching delivers nothing and keeps what is pending
    EXPECT_EQ(notifier.GetPending().size(), 5u);
    notifier.SetListener(&listener);
    ASSERT_EQ(listener.mReceived.size(), 6u);
    // The record list comes after the table's entries; the integer list only through the controller.
    EXPECT_EQ(listener.mReceived.back().id, 13u);
    EXPECT_EQ(listener.mReceived.back().length, 3u);
    EXPECT_EQ(listener.Find(16), nullptr);
    EXPECT_EQ(listener.Find(1), nullptr);
    ASSERT_NE(listener.Find(2), nullptr);
    EXPECT_TRUE(listener.Find(2)->nullPayload);
    EXPECT_EQ(listener.Find(4)->bytes, std::string(1, '\1'));
    EXPECT_EQ(listener.Find(5)->bytes, std::string("Bad Port") + '\0');
    EXPECT_TRUE(listener.Find(6)->nullPayload);
    EXPECT_EQ(listener.Find(8)->bytes, std::string("\1\0", 2));
    EXPECT_TRUE(notifier.GetPending().empty());

    // Attached: straight through, nothing stored.
    listener.mReceived.clear();
    notifier.SendMidiInputPortName("Port A");
    notifier.SendNotification9(2.5f);
    ASSERT_EQ(listener.Ids(), (std::vector<uint32_t>{1, 9}));
    EXPECT_EQ(listener.mReceived[0].bytes, "Port A");
    EXPECT_TRUE(notifier.GetPending().empty());
}
