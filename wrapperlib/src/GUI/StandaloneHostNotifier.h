#pragma once

#include "GUI/IStandaloneHostListener.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Numbered notifications to the maker's standalone application. While no
// application listener is attached they are kept (one payload per id, the last
// one) and delivered when a listener arrives. Message thread only.
class StandaloneHostNotifier {
public:
    using Record = std::array<char, 512>;
    struct RecordList {
        uint32_t count = 0;
        const Record* records = nullptr;
    };
    struct IntegerList {
        uint32_t count = 0;
        const int32_t* values = nullptr;
    };
    struct PointerAndValue {
        void* pointer = nullptr;
        uint64_t value = 0;
    };

    virtual ~StandaloneHostNotifier() = default;

    virtual void SendNotification0() { Notify(0, nullptr, 0); }
    virtual void SendMidiInputPortName(const std::string& name) { SendPortName(1, name); }
    // A hardware controller's input ports: the first when it has one, the second when it is another.
    void SendControllerInputPorts(const std::string& first, const std::string& second);
    virtual void SendMidiOutputPortName(const std::string& name) { SendPortName(2, name); }
    virtual void SendMidiOutputEnabled(uint8_t enabled) { Notify(4, &enabled, 1); }
    virtual void SendExcludedMidiInputPortName(const std::string& name) { SendExcludedPortName(5, name); }
    virtual void SendExcludedMidiOutputPortName(const std::string& name) { SendExcludedPortName(6, name); }
    virtual void SendNotification7() { Notify(7, nullptr, 0); }
    virtual void SendOpenAllFlags(uint8_t allInputs, uint8_t allOutputs);
    virtual void SendNotification3(void* pointer, uint64_t value);
    virtual void SendNotification9(float value) { Notify(9, &value, sizeof value); }
    virtual void SendNotification10(int32_t value) { Notify(10, &value, sizeof value); }
    virtual void SendNotification12(uint8_t value) { Notify(12, &value, 1); }
    virtual void SendNotification11(void* pointer);
    virtual void SendGlobalInputMidiChannel(uint8_t channel) { Notify(14, &channel, 1); }
    virtual void SendRecordList(const std::vector<Record>& records);
    virtual void SendIntegerList(const std::vector<int32_t>& values);
    // Attaches (delivering what is pending) or, with null, detaches.
    virtual void SetListener(IStandaloneNotificationListener* listener);
    virtual void ClearListener() { mListener = nullptr; }

    // To the listener when attached; otherwise the bytes replace the pending entry of id.
    void Notify(uint32_t id, const void* data, uint32_t length);

    IStandaloneNotificationListener* GetListener() const { return mListener; }
    const std::unordered_map<uint32_t, std::vector<uint8_t>>& GetPending() const { return mPending; }

protected:
    std::vector<Record> mPendingRecords;
    std::vector<int32_t> mPendingIntegers;

private:
    // Ids 1 and 2: a name is sent only to a listener; an empty one is kept.
    void SendPortName(uint32_t id, const std::string& name);
    // Ids 5 and 6: the characters with their terminating NUL; an empty name is an empty entry.
    void SendExcludedPortName(uint32_t id, const std::string& name);

    std::unordered_map<uint32_t, std::vector<uint8_t>> mPending;
    IStandaloneNotificationListener* mListener = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
