/*
 * Forwards each port operation to the library function bound in PortMuxPortFactory, identified by
 * instance id and device index. State changes come back through the static callback.
 */
#include "Midi/PortMuxPort.h"

#include "Midi/PortMuxPortFactory.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Ondrel::WrapperLib {

PortMuxPort::~PortMuxPort()
{
    if (mDeviceIndex >= 0)
        mFactory.mClosePort(mInstanceId, mDeviceIndex);
}

bool PortMuxPort::LockPort()
{
    return mFactory.mLockPort(mInstanceId, mDeviceIndex);
}

bool PortMuxPort::UnlockPort()
{
    return mFactory.mUnlockPort(mInstanceId, mDeviceIndex);
}

bool PortMuxPort::SendDataNow(const juce::MidiMessage& message)
{
    if (mDeviceIndex < 0)
        return false;
    return mFactory.mSendDataNowToPort(mInstanceId, mDeviceIndex, message.getRawData(), message.getRawDataSize());
}

bool PortMuxPort::SendMessage(const juce::MidiBuffer& buffer)
{
    // An empty buffer counts as sent. The first failure stops the loop, but earlier messages have
    // already gone out. Sample positions are not used: everything is sent at once.
    bool sent = true;
    for (const juce::MidiMessageMetadata event : buffer) {
        sent = SendDataNow(event.getMessage());
        if (!sent)
            break;
    }
    return sent;
}

bool PortMuxPort::SendSoftDisconnect()
{
    return mFactory.mSendSoftDisconnect(mInstanceId, mDeviceIndex);
}

int PortMuxPort::GetLockState() const
{
    return mFactory.mGetLockState(mInstanceId, mDeviceIndex);
}

bool PortMuxPort::CanSpeak() const
{
    return mFactory.mCanSpeak(mInstanceId, mDeviceIndex);
}

void PortMuxPort::OnPortState(void* user, bool state)
{
    // The library hands back the pointer given at opening, which leads from a static function to
    // the port and its factory.
    if (user != nullptr)
        static_cast<PortMuxPort*>(user)->mFactory.NotifyPortState(state);
}

} // namespace Ondrel::WrapperLib
