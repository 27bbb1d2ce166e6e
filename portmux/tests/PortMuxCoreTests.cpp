/*
 * Checks the sharing and locking rules of PortMuxCore without a real MIDI device. A fake layer
 * offers one device whose output writes its opening, its closing and the bytes sent into a
 * DeviceBook, while Listeners collect the lock callbacks. The tests drive the core and compare
 * both records with the calls made. Callbacks run on the calling thread, so their results can be
 * read straight after a call without waiting.
 */
#include "PortMuxCore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using PortMux::PortMuxCore;

// Kept apart from the output because the core owns and destroys that; the closing can still be
// counted afterwards.
struct DeviceBook {
    int opens = 0;
    int closes = 0;
    std::vector<std::vector<unsigned char>> sent;
};

class RecordingOutput : public PortMux::IDeviceOutput {
public:
    // Construction counts as opening and destruction as closing, so the counts follow the lifetime
    // of the output the core holds.
    explicit RecordingOutput(DeviceBook& book) : mBook(book) { ++mBook.opens; }
    ~RecordingOutput() override { ++mBook.closes; }
    bool Send(const unsigned char* bytes, size_t count) override
    {
        // Copies the bytes, as the caller's buffer need not outlive the call. One entry per call
        // also keeps the message boundaries visible.
        mBook.sent.emplace_back(bytes, bytes + count);
        return true;
    }

private:
    DeviceBook& mBook;
};

// One device, "Controller", at index 0.
class OneDeviceLayer : public PortMux::IDeviceLayer {
public:
    explicit OneDeviceLayer(DeviceBook& book) : mBook(book) {}
    std::vector<std::string> ListOutputDevices() override { return {"Controller"}; }
    std::unique_ptr<PortMux::IDeviceOutput> OpenOutput(int deviceIndex) override
    {
        // Any index but 0 yields null, which OpenPort must turn into a negative id.
        return deviceIndex == 0 ? std::make_unique<RecordingOutput>(mBook) : nullptr;
    }

private:
    DeviceBook& mBook;
};

// What one plug-in instance heard through its callback.
struct Listener {
    std::vector<bool> states;
    // Static, so that it fits the core's plain function pointer; the listener itself travels in
    // user.
    static void Receive(void* user, bool state) { static_cast<Listener*>(user)->states.push_back(state); }
};

class PortMuxCoreTest : public ::testing::Test {
protected:
    // Must stay declared before mCore: members are destroyed in reverse order, and a port still
    // open at the end of a test writes its closing into the book when the core goes.
    DeviceBook mBook;
    PortMuxCore mCore{std::make_unique<OneDeviceLayer>(mBook)};
    Listener mFirst;
    Listener mSecond;
};

TEST_F(PortMuxCoreTest, InstancesShareOneDeviceOpenedFirstAndClosedLast)
{
    const int first = mCore.OpenPort(0, &Listener::Receive, &mFirst);
    const int second = mCore.OpenPort(0, &Listener::Receive, &mSecond);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(mBook.opens, 1);
    EXPECT_TRUE(mCore.IsPortOpened(first));
    EXPECT_TRUE(mCore.ClosePort(first, 0));
    EXPECT_FALSE(mCore.IsPortOpened(first));
    // The second instance still uses the device, so the first one's closing must not reach it.
    EXPECT_EQ(mBook.closes, 0);
    EXPECT_TRUE(mCore.ClosePort(second, 0));
    EXPECT_EQ(mBook.closes, 1);
    // A device that is not there, a negative index, a pair that does not belong together.
    EXPECT_LT(mCore.OpenPort(1, nullptr, nullptr), 0);
    EXPECT_LT(mCore.OpenPort(-1, nullptr, nullptr), 0);
    // Opened after the device was closed, so this also shows that it can be opened again. The id
    // is then tried with the wrong device, and an id never handed out with the right one.
    const int third = mCore.OpenPort(0, nullptr, nullptr);
    EXPECT_FALSE(mCore.LockPort(third, 1));
    EXPECT_FALSE(mCore.ClosePort(third + 100, 0));
}

TEST_F(PortMuxCoreTest, OneInstanceHoldsTheLockAndTheOthersHearOfEveryChange)
{
    const int first = mCore.OpenPort(0, &Listener::Receive, &mFirst);
    const int second = mCore.OpenPort(0, &Listener::Receive, &mSecond);
    // Nobody holds it: anyone may speak.
    EXPECT_TRUE(mCore.CanSpeak(first, 0));
    EXPECT_TRUE(mCore.CanSpeak(second, 0));
    EXPECT_EQ(mCore.GetLockState(first, 0), PortMuxCore::kFree);

    ASSERT_TRUE(mCore.LockPort(first, 0));
    EXPECT_TRUE(mCore.CanSpeak(first, 0));
    EXPECT_FALSE(mCore.CanSpeak(second, 0));
    EXPECT_EQ(mSecond.states, std::vector<bool>{true});
    // The instance that takes the lock is not told of its own change.
    EXPECT_TRUE(mFirst.states.empty());
    EXPECT_EQ(mCore.GetLockState(first, 0), PortMuxCore::kHeldByThisInstance);
    EXPECT_EQ(mCore.GetLockState(second, 0), PortMuxCore::kHeldByAnotherInstance);
    EXPECT_FALSE(mCore.LockPort(second, 0));
    // Locking again changes nothing and tells nobody.
    EXPECT_TRUE(mCore.LockPort(first, 0));
    EXPECT_EQ(mSecond.states.size(), 1u);

    const unsigned char note[] = {0x90, 0x3C, 0x40};
    EXPECT_TRUE(mCore.SendData(first, 0, note, 3));
    EXPECT_FALSE(mCore.SendData(second, 0, note, 3));
    // Only the holder's note arrived; the refused one must not reach the device.
    EXPECT_EQ(mBook.sent.size(), 1u);

    ASSERT_TRUE(mCore.UnlockPort(first, 0));
    EXPECT_EQ(mSecond.states, (std::vector<bool>{true, false}));
    EXPECT_TRUE(mCore.CanSpeak(second, 0));
    EXPECT_TRUE(mCore.LockPort(second, 0));
    // Holds just the second instance's lock: the first heard nothing of its own locking and
    // unlocking.
    EXPECT_EQ(mFirst.states, std::vector<bool>{true});
}

TEST_F(PortMuxCoreTest, SoftDisconnectAndClosingReleaseTheLock)
{
    const int first = mCore.OpenPort(0, &Listener::Receive, &mFirst);
    const int second = mCore.OpenPort(0, &Listener::Receive, &mSecond);
    ASSERT_TRUE(mCore.LockPort(first, 0));
    EXPECT_TRUE(mCore.SendSoftDisconnect(first, 0));
    // To the other instance a soft disconnect looks the same as an unlock.
    EXPECT_EQ(mSecond.states, (std::vector<bool>{true, false}));
    ASSERT_TRUE(mCore.LockPort(second, 0));
    // Closes while holding the lock. Without the release, the first instance would stay silenced
    // by a holder that no longer exists.
    EXPECT_TRUE(mCore.ClosePort(second, 0));
    EXPECT_EQ(mFirst.states, (std::vector<bool>{true, false}));
    EXPECT_TRUE(mCore.CanSpeak(first, 0));
}

TEST_F(PortMuxCoreTest, SendingPassesTheBytesAndRefusesNothingToSend)
{
    const int id = mCore.OpenPort(0, nullptr, nullptr);
    const unsigned char sysex[] = {0xF0, 0x7D, 0x00, 0x00, 0x01, 0xF7};
    EXPECT_TRUE(mCore.SendData(id, 0, sysex, 6));
    ASSERT_EQ(mBook.sent.size(), 1u);
    EXPECT_EQ(mBook.sent[0], std::vector<unsigned char>(sysex, sysex + 6));
    // Refused in turn: a count of zero, a null pointer despite a count of 3, and an id that was
    // not opened.
    EXPECT_FALSE(mCore.SendData(id, 0, sysex, 0));
    EXPECT_FALSE(mCore.SendData(id, 0, nullptr, 3));
    EXPECT_FALSE(mCore.SendData(id + 1, 0, sysex, 6));
}

} // namespace
