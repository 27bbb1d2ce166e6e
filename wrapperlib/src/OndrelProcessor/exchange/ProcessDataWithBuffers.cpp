#include "ProcessDataWithBuffers.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace Ondrel::WrapperLib {

namespace {

// Carves typed arrays out of one storage block, each aligned for its type.
// Records whose default value is all zero bytes are left to the zeroed block,
// so pages of a list that is never filled that far are never touched (the
// lists hold hundreds of kilobytes per record; blocks use their first records).
// Parameter packets default to "no parameter": they are written only where
// the block does not already hold them.
class StorageCarver {
public:
    StorageCarver(std::byte* base, bool packetsInPlace) : mBase(base), mPacketsInPlace(packetsInPlace) {}

    template <typename Record>
    Record* Take(size_t count)
    {
        mOffset = (mOffset + alignof(Record) - 1) / alignof(Record) * alignof(Record);
        Record* records = mBase ? reinterpret_cast<Record*>(mBase + mOffset) : nullptr;
        if constexpr (std::is_same_v<Record, ParameterPacket>) {
            for (size_t i = 0; records && !mPacketsInPlace && i < count; ++i)
                new (records + i) Record();
        }
        mOffset += sizeof(Record) * count;
        return records;
    }

    size_t Size() const { return mOffset; }

private:
    std::byte* mBase;
    bool mPacketsInPlace;
    size_t mOffset = 0;
};

// The two parameter-packet lists come first, together: the block maps them
// from shared default pages.
constexpr size_t kPacketCount =
    ProcessDataWithBuffers::kMaxParameterChanges + ProcessDataWithBuffers::kMaxOutputParameterChanges;

template <typename Carver>
void CarveLists(Carver& carver, OndrelProcessData& data)
{
    using Self = ProcessDataWithBuffers;
    data.mParameterChanges.mRecords = carver.template Take<ParameterPacket>(Self::kMaxParameterChanges);
    data.mOutputParameterChanges.mRecords = carver.template Take<ParameterPacket>(Self::kMaxOutputParameterChanges);
    data.mMidiEvents.mRecords = carver.template Take<Processor::ProcessorMidiEvent>(Self::kMaxMidiEvents);
    data.mDataParameterChanges.mRecords = carver.template Take<DataParameterChange>(Self::kMaxDataParameterChanges);
    data.mOutputMidiEvents.mRecords = carver.template Take<Processor::ProcessorMidiEvent>(Self::kMaxOutputMidiEvents);
    data.mMidiOutputSlots = carver.template Take<MidiEventList>(Self::kMaxMidiOutputSlots);
    for (uint32_t slot = 0; slot < Self::kMaxMidiOutputSlots; ++slot) {
        Processor::ProcessorMidiEvent* events = carver.template Take<Processor::ProcessorMidiEvent>(Self::kMaxSlotMidiEvents);
        if (data.mMidiOutputSlots)
            data.mMidiOutputSlots[slot].mRecords = events;
    }
}

size_t StorageSize()
{
    StorageCarver sizer(nullptr, false);
    OndrelProcessData scratch;
    CarveLists(sizer, scratch);
    return sizer.Size();
}

} // namespace

ProcessDataWithBuffers::ProcessDataWithBuffers() : mStorage(StorageSize(), kPacketCount)
{
    // Every list record not yet written reads as its default: zero bytes, and
    // for parameter packets "no parameter" (-1).
    StorageCarver carver(mStorage.Data(), mStorage.PacketsInPlace());
    CarveLists(carver, *this);
    mTransport = ProcessTransportBlock{mOffline, mSampleRate, mTempo, mPlaying};
}

void ProcessDataWithBuffers::ClearMidiOutputSlots(uint32_t count)
{
    for (uint32_t slot = 0; slot < std::min(count, kMaxMidiOutputSlots); ++slot)
        mMidiOutputSlots[slot].mCount = 0;
}

} // namespace Ondrel::WrapperLib
