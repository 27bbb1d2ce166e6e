#pragma once

#include <cstddef>
#include <cstdint>

namespace Ondrel::WrapperLib {

// The value of any parameter: a normalised float, or a block of bytes (a data
// parameter). Blocks of up to 16 bytes live inside the value, so floats and
// small blocks are copied without touching the heap.
class ParamValue {
public:
    enum class Kind : uint8_t { Float = 1, HeapData = 2, InlineData = 3 };
    static constexpr size_t kInlineCapacity = 16;

    ParamValue() noexcept;
    ParamValue(const ParamValue& other);
    ParamValue(ParamValue&& other) noexcept;
    ParamValue& operator=(const ParamValue& other);
    ParamValue& operator=(ParamValue&& other) noexcept;
    ~ParamValue();

    static ParamValue FromFloat(float value) noexcept;
    static ParamValue FromData(const void* bytes, size_t size);

    void SetFloat(float value) noexcept;
    // Stores size bytes; a null pointer stores zeros.
    void SetData(const void* bytes, size_t size);

    // The float of a float value; a data value logs and answers 0.
    float GetFloat() const;
    bool IsFloat() const noexcept { return mKind == Kind::Float; }
    Kind GetKind() const noexcept { return mKind; }

    // Byte view: a float value reads as its 4 raw bytes.
    const void* GetData() const noexcept;
    size_t GetSize() const noexcept { return static_cast<size_t>(mSize); }
    // Bytes the value can hold without reallocating.
    size_t GetCapacity() const noexcept;

    bool operator==(const ParamValue& other) const noexcept;
    bool operator!=(const ParamValue& other) const noexcept { return !(*this == other); }
    bool operator==(float value) const noexcept { return mKind == Kind::Float && mStorage.floatValue == value; }
    bool operator!=(float value) const noexcept { return !(*this == value); }

private:
    struct HeapBlock {
        std::byte* data;
        size_t capacity;
    };
    union Storage {
        float floatValue;
        HeapBlock heap;
        alignas(alignof(HeapBlock)) std::byte inlineBytes[kInlineCapacity];
    };

    void FreeHeap() noexcept;
    void ResetToZeroFloat() noexcept;
    bool Overlaps(const void* bytes, size_t size) const noexcept;

    Storage mStorage;
    Kind mKind = Kind::Float;
    uint64_t mSize = sizeof(float);
};

static_assert(sizeof(float) <= ParamValue::kInlineCapacity);

} // namespace Ondrel::WrapperLib
