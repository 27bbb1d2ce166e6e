#include "widgets/sequencers/FunctionImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kTensionLimit = 1000.0f;
// Stored points may lie a little outside the editor (they are kept as stored),
// but never so far that their pixel position leaves the integers.
constexpr float kCoordinateLow = -1.0f;
constexpr float kCoordinateHigh = 2.0f;

std::size_t RecordOffset(std::size_t index)
{
    return FunctionImage::kCountBytes + index * FunctionImage::kRecordBytes;
}

} // namespace

FunctionImage::FunctionImage()
{
    for (std::size_t i = 0; i < kMaxRecords; ++i)
        SetRecord(i, {0.0f, 0.0f, 0.5f});
}

void FunctionImage::Read(const void* data, std::size_t size)
{
    std::uint32_t count = 0;
    if (data != nullptr && size >= kCountBytes)
        std::memcpy(&count, data, kCountBytes);
    // The count is believed only as far as the block and the image hold whole records.
    const std::size_t held = data != nullptr && size >= kCountBytes ? (size - kCountBytes) / kRecordBytes : 0;
    const std::size_t records = std::min({static_cast<std::size_t>(count), held, kMaxRecords});
    Clear();
    SetCount(static_cast<std::uint32_t>(records));
    if (records == 0)
        return;
    std::memcpy(mBytes.data() + kCountBytes, static_cast<const std::uint8_t*>(data) + kCountBytes,
                records * kRecordBytes);
    for (std::size_t i = 0; i < records; ++i) {
        Record record = GetRecord(i);
        if (!std::isfinite(record.x) || !std::isfinite(record.y) || !std::isfinite(record.tension)) {
            // No point can be made of it: the whole function is refused, as an empty block is.
            Clear();
            return;
        }
        record.x = std::clamp(record.x, kCoordinateLow, kCoordinateHigh);
        record.y = std::clamp(record.y, kCoordinateLow, kCoordinateHigh);
        record.tension = std::clamp(record.tension, 0.0f, 1.0f);
        SetRecord(i, record);
    }
}

void FunctionImage::Clear()
{
    mBytes.fill(0);
}

void FunctionImage::Store(const std::vector<Record>& records)
{
    Clear();
    const std::size_t count = std::min(records.size(), kMaxRecords);
    SetCount(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        SetRecord(i, records[i]);
}

std::uint32_t FunctionImage::GetCount() const
{
    std::uint32_t count = 0;
    std::memcpy(&count, mBytes.data(), kCountBytes);
    return count;
}

FunctionImage::Record FunctionImage::GetRecord(std::size_t index) const
{
    Record record{};
    if (index < kMaxRecords)
        std::memcpy(&record, mBytes.data() + RecordOffset(index), kRecordBytes);
    return record;
}

std::vector<std::uint8_t> FunctionImage::Block(std::size_t size) const
{
    std::vector<std::uint8_t> block(size, 0);
    std::copy_n(mBytes.begin(), std::min(size, kBytes), block.begin());
    return block;
}

float FunctionImage::CurvatureOf(float tension, float maxTension)
{
    const float limit = std::max(maxTension, 0.0f);
    return std::clamp((2.0f * tension - 1.0f) * kTensionLimit, -limit, limit);
}

void FunctionImage::SetCount(std::uint32_t count)
{
    std::memcpy(mBytes.data(), &count, kCountBytes);
}

void FunctionImage::SetRecord(std::size_t index, const Record& record)
{
    std::memcpy(mBytes.data() + RecordOffset(index), &record, kRecordBytes);
}

} // namespace Ondrel::JuceOndrelLib
