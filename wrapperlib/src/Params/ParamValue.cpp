/*
 * Holds either one float or a run of bytes, kept inline up to kInlineCapacity and in an owned heap
 * block above it. mKind tells which form is live and has to change together with mStorage and
 * mSize. Copying duplicates the bytes, while moving hands over the heap block and resets the
 * source to a zero float, so a block has one owner and is deleted once.
 */
#include "Params/ParamValue.h"

#include "log/CLog.h"

#include <cstring>
#include <functional>
#include <utility>

namespace Ondrel::WrapperLib {

ParamValue::ParamValue() noexcept
{
    ResetToZeroFloat();
}

// Delegating first gives SetData a valid empty value to work on, since it reads mKind before it
// writes.
ParamValue::ParamValue(const ParamValue& other) : ParamValue()
{
    if (other.IsFloat())
        mStorage.floatValue = other.mStorage.floatValue;
    else
        SetData(other.GetData(), other.GetSize());
}

ParamValue::ParamValue(ParamValue&& other) noexcept
    : mStorage(other.mStorage), mKind(other.mKind), mSize(other.mSize)
{
    // The heap block, if any, now belongs to this value.
    other.ResetToZeroFloat();
}

ParamValue& ParamValue::operator=(const ParamValue& other)
{
    if (this == &other)
        return *this;
    if (other.IsFloat())
        SetFloat(other.mStorage.floatValue);
    else
        SetData(other.GetData(), other.GetSize());
    return *this;
}

ParamValue& ParamValue::operator=(ParamValue&& other) noexcept
{
    if (this == &other)
        return *this;
    // The own block must go before its pointer is overwritten, or it would leak. The self-check
    // above keeps this from freeing the source.
    FreeHeap();
    mStorage = other.mStorage;
    mKind = other.mKind;
    mSize = other.mSize;
    other.ResetToZeroFloat();
    return *this;
}

ParamValue::~ParamValue()
{
    FreeHeap();
}

ParamValue ParamValue::FromFloat(float value) noexcept
{
    ParamValue result;
    result.SetFloat(value);
    return result;
}

ParamValue ParamValue::FromData(const void* bytes, size_t size)
{
    ParamValue result;
    result.SetData(bytes, size);
    return result;
}

void ParamValue::SetFloat(float value) noexcept
{
    FreeHeap();
    mKind = Kind::Float;
    mStorage.floatValue = value;
    mSize = sizeof(float);
}

void ParamValue::SetData(const void* bytes, size_t size)
{
    if (bytes != nullptr && size > 0 && Overlaps(bytes, size)) {
        // The source is this value's own storage, which is about to be
        // cleared or replaced: copy it out first.
        *this = FromData(bytes, size);
        return;
    }

    // Clearing the whole buffer first leaves zeros behind short data, and makes a null source
    // yield size zero bytes.
    if (size <= kInlineCapacity) {
        FreeHeap();
        std::memset(mStorage.inlineBytes, 0, kInlineCapacity);
        mKind = Kind::InlineData;
        if (bytes != nullptr && size > 0)
            std::memcpy(mStorage.inlineBytes, bytes, size);
        mSize = size;
        return;
    }

    // With a capacity of 1000, a size of 600 reuses the block (1000 <= 1200), while 400 gets a new
    // one (1000 > 800).
    const bool reuse = mKind == Kind::HeapData && size <= mStorage.heap.capacity && mStorage.heap.capacity <= 2 * size;
    if (!reuse) {
        // Grows to exactly the size asked for; shrinks only below half the capacity.
        auto* buffer = new std::byte[size];
        // Freed only after the new block exists, so a failed allocation throws with the old value
        // intact.
        FreeHeap();
        mStorage.heap = HeapBlock{buffer, size};
        mKind = Kind::HeapData;
    }
    if (bytes != nullptr)
        std::memcpy(mStorage.heap.data, bytes, size);
    else
        std::memset(mStorage.heap.data, 0, size);
    mSize = size;
}

float ParamValue::GetFloat() const
{
    if (mKind == Kind::Float)
        return mStorage.floatValue;
    OLOG("internal", CLog::kError, "GetFloat called on a ParamValue containing data.");
    return 0.0f;
}

const void* ParamValue::GetData() const noexcept
{
    if (mKind == Kind::HeapData)
        return mStorage.heap.data;
    return mStorage.inlineBytes;
}

size_t ParamValue::GetCapacity() const noexcept
{
    return mKind == Kind::HeapData ? mStorage.heap.capacity : kInlineCapacity;
}

// A float never equals data, even with the same bytes. Floats compare by value, so NaN differs
// from itself and -0 equals 0.
bool ParamValue::operator==(const ParamValue& other) const noexcept
{
    if (IsFloat() != other.IsFloat())
        return false;
    if (IsFloat())
        return mStorage.floatValue == other.mStorage.floatValue;
    return mSize == other.mSize && std::memcmp(GetData(), other.GetData(), GetSize()) == 0;
}

void ParamValue::FreeHeap() noexcept
{
    // Does nothing for inline data, so callers set the new kind themselves. After a delete the
    // value is a zero float, and a second call has no effect.
    if (mKind != Kind::HeapData)
        return;
    delete[] mStorage.heap.data;
    mStorage.heap = HeapBlock{nullptr, 0};
    mKind = Kind::Float;
    mStorage.floatValue = 0.0f;
    mSize = sizeof(float);
}

void ParamValue::ResetToZeroFloat() noexcept
{
    std::memset(mStorage.inlineBytes, 0, kInlineCapacity);
    mStorage.floatValue = 0.0f;
    mKind = Kind::Float;
    mSize = sizeof(float);
}

bool ParamValue::Overlaps(const void* bytes, size_t size) const noexcept
{
    const auto* first = static_cast<const std::byte*>(bytes);
    const auto* own = static_cast<const std::byte*>(GetData());
    // Uses the capacity, not the size in use, because a source in the unused tail would be lost
    // with the block as well.
    const size_t ownSize = mKind == Kind::HeapData ? mStorage.heap.capacity : kInlineCapacity;
    // std::less orders pointers into unrelated objects, for which the built-in < gives no
    // specified result.
    const std::less<const std::byte*> before;
    // Both ranges exclude their end, so a source that starts right behind the own storage does not
    // overlap it.
    return before(first, own + ownSize) && before(own, first + size);
}

} // namespace Ondrel::WrapperLib
