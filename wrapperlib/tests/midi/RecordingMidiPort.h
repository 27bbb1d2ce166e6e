#pragma once

#include "Midi/MidiOutputPort.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace MidiTest {

using Bytes = std::vector<uint8_t>;

// What every port of a recording factory was sent: one entry per message, a buffer's events
// joined into one entry.
struct PortRecord {
    std::vector<Bytes> mMessages;
    std::vector<int> mOpenedIndexes;
    bool mRefuseOpening = false;
    int mUnlocks = 0;
    // What GetLockState answers, and the soft disconnects sent.
    int mLockState = 0;
    int mSoftDisconnects = 0;
    // A single message sent while set throws instead of being recorded.
    bool mThrowOnSend = false;
};

class RecordingMidiPort : public Ondrel::WrapperLib::IMidiOutputPort {
public:
    explicit RecordingMidiPort(std::shared_ptr<PortRecord> record) : mRecord(std::move(record)) {}
    bool LockPort() override { return true; }
    bool UnlockPort() override
    {
        ++mRecord->mUnlocks;
        return true;
    }
    bool SendDataNow(const juce::MidiMessage& message) override
    {
        if (mRecord->mThrowOnSend)
            throw std::runtime_error("the port went away");
        mRecord->mMessages.emplace_back(message.getRawData(), message.getRawData() + message.getRawDataSize());
        return true;
    }
    bool SendMessage(const juce::MidiBuffer& buffer) override
    {
        Bytes joined;
        for (const juce::MidiMessageMetadata event : buffer)
            joined.insert(joined.end(), event.data, event.data + event.numBytes);
        mRecord->mMessages.push_back(joined);
        return true;
    }
    bool SendSoftDisconnect() override
    {
        ++mRecord->mSoftDisconnects;
        return true;
    }
    int GetLockState() const override { return mRecord->mLockState; }
    bool CanSpeak() const override { return true; }

private:
    std::shared_ptr<PortRecord> mRecord;
};

class RecordingPortFactory : public Ondrel::WrapperLib::IMidiOutputPortFactory {
public:
    explicit RecordingPortFactory(std::shared_ptr<PortRecord> record) : mRecord(std::move(record)) {}
    std::unique_ptr<Ondrel::WrapperLib::IMidiOutputPort> OpenPort(int deviceIndex) override
    {
        mRecord->mOpenedIndexes.push_back(deviceIndex);
        if (mRecord->mRefuseOpening)
            return nullptr;
        return std::make_unique<RecordingMidiPort>(mRecord);
    }
    std::unique_ptr<Ondrel::WrapperLib::IMidiOutputPort> OpenPortByName(const std::string&) override { return nullptr; }
    std::string GetOpenFailureMessage(const std::string& device) override { return "failed " + device; }

private:
    std::shared_ptr<PortRecord> mRecord;
};

} // namespace MidiTest
