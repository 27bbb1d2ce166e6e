#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The block in which a data-parameter function editor keeps its function: a
// 32-bit point count, then 72 records (x, y, tension) of 32-bit floats, in the
// machine's byte order (little-endian). Records at and after the count are zero
// in every block written from it.
class FunctionImage {
public:
    static constexpr std::size_t kMaxRecords = 72;
    static constexpr std::size_t kRecordBytes = 12;
    static constexpr std::size_t kCountBytes = 4;
    static constexpr std::size_t kBytes = kCountBytes + kMaxRecords * kRecordBytes; // 868

    struct Record {
        float x;       // 0 left edge, 1 right edge
        float y;       // 0 bottom, 1 top
        float tension; // of the segment leaving the point: 0.5 straight
    };

    // Count 0 and every record (0, 0, 0.5).
    FunctionImage();

    // Takes a block as stored: its count, limited to the 72 records and to the
    // whole records the block holds, and those records; the records after them
    // are cleared. A block too short for a count reads as empty, and so does one
    // with a value that is not a number or infinite; coordinates are kept within
    // -1..2 and tensions within 0..1.
    void Read(const void* data, std::size_t size);
    // Count 0 and every record zero.
    void Clear();
    // The points of an edit: count and records, zeros after them (at most 72 are kept).
    void Store(const std::vector<Record>& records);

    std::uint32_t GetCount() const;
    Record GetRecord(std::size_t index) const;
    // The first size bytes of the block: the image, and zeros for a block declared larger.
    std::vector<std::uint8_t> Block(std::size_t size) const;

    // A segment's curvature from a stored tension (limit 1000), clamped to +-maxTension.
    static float CurvatureOf(float tension, float maxTension);

private:
    void SetCount(std::uint32_t count);
    void SetRecord(std::size_t index, const Record& record);

    static_assert(sizeof(Record) == kRecordBytes, "records are three packed floats");
    std::array<std::uint8_t, kBytes> mBytes{};
};

} // namespace Ondrel::JuceOndrelLib
