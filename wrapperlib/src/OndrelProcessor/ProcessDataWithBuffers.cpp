#include "OndrelProcessor/ProcessDataWithBuffers.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace Ondrel::WrapperLib {

namespace {

// Records whose default value is all zero bytes are left to the zeroed block,
// so pages of a list that is never filled that far are never touched (the
// lists hold hundreds of kilobytes per record; blocks use their first records).
// Parameter packets default to "no parameter" and are written.
template <typename Record>
constexpr bool kDefaultIsZeroBytes = true;
template <>
constexpr bool kDefaultIsZeroBytes<ParameterPacket> = false;

// Carves typed arrays out of one storage block, each aligned for its type.
class StorageCarver {
public:
    explicit StorageCarver(std::byte* base) : mBase(base) {}

    template <typename Record>
    Record* Take(size_t count)
    {
        mOffset = (mOffset + alignof(Record) - 1) / alignof(Record) * alignof(Record);
        Record* records = mBase ? reinterpret_cast<Record*>(mBase + mOffset) : nullptr;
        if constexpr (!kDefaultIsZeroBytes<Record>) {
            for (size_t i = 0; records && i < count; ++i)
                new (records + i) Record();
        }
        mOffset += sizeof(Record) * count;
        return records;
    }

    size_t Size() const { return mOffset; }

private:
    std::byte* mBase;
    size_t mOffset = 0;
};

template <typename Carver>
void CarveLists(Carver& carver, OndrelProcessData& data)
{
    using Self = ProcessDataWithBuffers;
    data.mParameterChanges.mRecords = carver.template Take<ParameterPacket>(Self::kMaxParameterChanges);
    data.mMidiEvents.mRecords = carver.template Take<Processor::ProcessorMidiEvent>(Self::kMaxMidiEvents);
    data.mDataParameterChanges.mRecords = carver.template Take<DataParameterChange>(Self::kMaxDataParameterChanges);
    data.mOutputParameterChanges.mRecords = carver.template Take<ParameterPacket>(Self::kMaxOutputParameterChanges);
    data.mOutputMidiEvents.mRecords = carver.template Take<Processor::ProcessorMidiEvent>(Self::kMaxOutputMidiEvents);
    data.mMidiOutputSlots = carver.template Take<MidiEventList>(Self::kMaxMidiOutputSlots);
    for (uint32_t slot = 0; slot < Self::kMaxMidiOutputSlots; ++slot) {
        Processor::ProcessorMidiEvent* events = carver.template Take<Processor::ProcessorMidiEvent>(Self::kMaxSlotMidiEvents);
        if (data.mMidiOutputSlots)
            data.mMidiOutputSlots[slot].mRecords = events;
    }
}

} // namespace

ProcessDataWithBuffers::ProcessDataWithBuffers()
{
    StorageCarver sizer(nullptr);
    CarveLists(sizer, *this);
    // calloc: a large block comes from the system as zero pages, untouched until used.
    mStorage.reset(static_cast<std::byte*>(std::calloc(1, sizer.Size())));
    if (!mStorage)
        throw std::bad_alloc();
    StorageCarver carver(mStorage.get());
    CarveLists(carver, *this);
    // ParameterPacket's default key is "no parameter" (-1): unwritten records say so.
    mTransport = ProcessTransportBlock{mOffline, mSampleRate, mTempo, mPlaying};
}

void ProcessDataWithBuffers::FreeStorage::operator()(std::byte* storage) const noexcept
{
    std::free(storage);
}

void ProcessDataWithBuffers::ClearMidiOutputSlots(uint32_t count)
{
    for (uint32_t slot = 0; slot < std::min(count, kMaxMidiOutputSlots); ++slot)
        mMidiOutputSlots[slot].mCount = 0;
}

} // namespace Ondrel::WrapperLib
