/*
 * Passes a numbered notification straight to the attached listener; while none is attached, byte
 * payloads wait in a table by id, records wait in a list, and pointers are dropped. SetListener
 * later delivers the table first, then the records. Payloads point into the caller's memory or
 * into locals, so a listener must copy what it needs after the call.
 */
#include "GUI/StandaloneHostNotifier.h"

#include <cstring>

namespace Ondrel::JuceOndrelLib {

void StandaloneHostNotifier::Notify(uint32_t id, const void* data, uint32_t length)
{
    if (mListener != nullptr) {
        mListener->OnNotification(id, data, length);
        return;
    }
    std::vector<uint8_t>& entry = mPending[id];
    // An entry left empty still counts as pending: it is delivered later as null with length 0.
    entry.clear();
    if (data != nullptr && length > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        entry.assign(bytes, bytes + length);
    }
}

void StandaloneHostNotifier::SendControllerInputPorts(const std::string& first, const std::string& second)
{
    if (!first.empty())
        SendMidiInputPortName(first);
    if (!second.empty() && second != first)
        SendMidiInputPortName(second);
}

void StandaloneHostNotifier::SendPortName(uint32_t id, const std::string& name)
{
    // The length passed is 0 even for a non-empty name, so only the terminating NUL marks its end.
    if (mListener != nullptr)
        mListener->OnNotification(id, name.c_str(), 0);
    else if (name.empty())
        mPending[id].clear();
}

void StandaloneHostNotifier::SendExcludedPortName(uint32_t id, const std::string& name)
{
    // The added 1 counts the NUL: "abc" goes out as 4 bytes.
    if (name.empty())
        Notify(id, nullptr, 0);
    else
        Notify(id, name.c_str(), static_cast<uint32_t>(name.size() + 1));
}

void StandaloneHostNotifier::SendOpenAllFlags(uint8_t allInputs, uint8_t allOutputs)
{
    const uint8_t flags[2] = {allInputs, allOutputs};
    Notify(8, flags, 2);
}

void StandaloneHostNotifier::SendNotification3(void* pointer, uint64_t value)
{
    // A pointer is meaningful only now: nothing is kept while detached.
    if (mListener == nullptr)
        return;
    const PointerAndValue pair{pointer, value};
    mListener->OnNotification(3, &pair, sizeof pair);
}

void StandaloneHostNotifier::SendNotification11(void* pointer)
{
    if (mListener != nullptr)
        mListener->OnNotification(11, pointer, 0);
}

void StandaloneHostNotifier::SendRecordList(const std::vector<Record>& records)
{
    if (mListener == nullptr) {
        mPendingRecords = records;
        return;
    }
    // The list borrows the vector's storage for the call, and the length argument repeats the
    // number of records, not of bytes.
    const RecordList list{static_cast<uint32_t>(records.size()), records.data()};
    mListener->OnNotification(13, &list, list.count);
}

void StandaloneHostNotifier::SendIntegerList(const std::vector<int32_t>& values)
{
    if (mListener == nullptr) {
        mPendingIntegers = values;
        return;
    }
    const IntegerList list{static_cast<uint32_t>(values.size()), values.data()};
    mListener->OnNotification(16, &list, list.count);
}

void StandaloneHostNotifier::SetListener(IStandaloneNotificationListener* listener)
{
    mListener = listener;
    if (listener == nullptr)
        return;
    // Taken out first: a listener that notifies back must not meet a table being walked.
    auto pending = std::move(mPending);
    // A moved-from map has unspecified contents, so it is cleared explicitly. The loop below walks
    // the local table, whose ids come in no fixed order.
    mPending.clear();
    for (const auto& [id, bytes] : pending)
        listener->OnNotification(id, bytes.empty() ? nullptr : bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!mPendingRecords.empty()) {
        const std::vector<Record> records = std::move(mPendingRecords);
        mPendingRecords.clear();
        const RecordList list{static_cast<uint32_t>(records.size()), records.data()};
        listener->OnNotification(13, &list, list.count);
    }
}

} // namespace Ondrel::JuceOndrelLib
