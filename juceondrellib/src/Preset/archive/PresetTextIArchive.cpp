/*
 * Reads a serialized text record front to back: numbers are tokens split by blanks, and strings
 * are a length followed by raw bytes. The constructor checks the size, signature and library
 * version before a caller can read a value. Each reader then moves one shared position forward, so
 * calls must follow the order in which the values were written. Sizes and counts taken from the
 * input are checked and charged to a memory budget before storage grows. Damage or an exceeded
 * limit throws PresetArchiveError through Fail.
 */
#include "PresetTextIArchive.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "PresetArchiveError.h"

namespace Ondrel {
namespace {

constexpr std::string_view kSignature = "serialization::archive";

bool IsBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

[[noreturn]] void Fail(const std::string& what)
{
    throw PresetArchiveError(what);
}

} // namespace

PresetTextIArchive::PresetTextIArchive(std::string_view input, const Limits& limits)
    : mInput(input), mLimits(limits), mMemoryLeft(limits.memoryBytes)
{
    if (input.size() > mLimits.inputBytes)
        Fail("input too large");
    std::string signature;
    // Goes through the ordinary string reader, so the signature's 22 bytes come off the memory
    // budget too.
    Text(signature);
    if (signature != kSignature)
        Fail("invalid signature");
    mLibraryVersion = Number<unsigned>();
    if (mLibraryVersion == 0 || mLibraryVersion > kLibraryVersion)
        Fail("unsupported version");
}

std::string_view PresetTextIArchive::NextToken()
{
    while (mPosition < mInput.size() && IsBlank(mInput[mPosition]))
        ++mPosition;
    const size_t start = mPosition;
    while (mPosition < mInput.size() && !IsBlank(mInput[mPosition]))
        ++mPosition;
    // Only blanks or nothing remained, so callers can rely on a token of at least one character.
    if (start == mPosition)
        Fail("input stream error");
    return mInput.substr(start, mPosition - start);
}

template <typename T>
T PresetTextIArchive::Number()
{
    std::string_view token = NextToken();
    // from_chars takes no leading plus. A lone "+" is kept and fails in the parse below.
    if (token.size() > 1 && token.front() == '+')
        token.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be consumed: "12x" parses as 12 but stops before the x, so it is
    // refused.
    if (error != std::errc() || end != token.data() + token.size())
        Fail("input stream error");
    return value;
}

void PresetTextIArchive::Int(int32_t& value)
{
    value = Number<int32_t>();
}

void PresetTextIArchive::U8(uint8_t& value)
{
    // Read as a number because from_chars has no uint8_t parse that is sure to mean digits rather
    // than a character.
    const unsigned number = Number<unsigned>();
    if (number > 255)
        Fail("input stream error");
    value = static_cast<uint8_t>(number);
}

void PresetTextIArchive::Bool(bool& value)
{
    const unsigned number = Number<unsigned>();
    if (number > 1)
        Fail("input stream error");
    value = number == 1;
}

void PresetTextIArchive::U64(uint64_t& value)
{
    value = Number<uint64_t>();
}

void PresetTextIArchive::Float(float& value)
{
    std::string_view token = NextToken();
    if (token.size() > 1 && token.front() == '+')
        token.remove_prefix(1);
    // Decimal notation only: no "inf", "nan" or hexadecimal.
    const char first = token.front() == '-' && token.size() > 1 ? token[1] : token.front();
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.'))
        Fail("input stream error");
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value,
                                              std::chars_format::general);
    if (end != token.data() + token.size())
        Fail("input stream error");
    // Values below the normal range come back as denormals or zero; only an
    // overflow is refused.
    if (error == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow alike and leaves the value unset, so a wider
        // parse tells them apart: 1e50 is refused, 1e-50 becomes 0. The copy supplies the
        // terminator strtod needs.
        const double wide = std::strtod(std::string(token).c_str(), nullptr);
        if (std::fabs(wide) >= 1.0)
            Fail("input stream error");
        value = static_cast<float>(wide);
    } else if (error != std::errc()) {
        Fail("input stream error");
    }
}

void PresetTextIArchive::Text(std::string& value)
{
    // For "5 ab cd" the position stops at the blank after 5; the next five bytes are taken whole,
    // inner blank included.
    const size_t size = Number<size_t>();
    // One separator after the length, then the raw bytes.
    if (mPosition >= mInput.size() || mInput.size() - mPosition - 1 < size || size > mLimits.textBytes)
        Fail("input stream error");
    // Charged before the copy, so an oversized length fails without allocating.
    Charge(size);
    ++mPosition;
    value.assign(mInput.substr(mPosition, size));
    mPosition += size;
}

void PresetTextIArchive::BareList(std::vector<int32_t>& items)
{
    const size_t count = ReadCount(PresetArchiveClass::Count, sizeof(int32_t));
    items.clear();
    for (size_t i = 0; i < count; ++i)
        items.push_back(Number<int32_t>());
}

// Tracking flag and version stand in the input only at a class's first appearance; later calls
// consume nothing and return the remembered version.
unsigned PresetTextIArchive::ReadClassInfo(PresetArchiveClass cls)
{
    const auto index = static_cast<size_t>(cls);
    if (!mClassRead[index]) {
        // Nothing here is ever stored through a pointer: a tracked class
        // would bring object ids this layout does not have.
        if (Number<unsigned>() != 0)
            Fail("invalid tracking");
        mClassVersion[index] = Number<unsigned>();
        mClassRead[index] = true;
    }
    return mClassVersion[index];
}

size_t PresetTextIArchive::ReadCount(PresetArchiveClass cls, size_t itemCost)
{
    // With 100 bytes left, a count above 50 is refused.
    const size_t count = Number<size_t>();
    // Every element takes at least two bytes: more than that is damage.
    if (count > (mInput.size() - mPosition) / 2)
        Fail("input stream error");
    size_t limit = kMaxOtherItems;
    if (cls == PresetArchiveClass::IdList)
        limit = mSlotsLeft;
    else if (cls == PresetArchiveClass::IdListList)
        limit = kMaxSlots;
    else if (cls == PresetArchiveClass::FloatMap)
        limit = kMaxParameters;
    if (count > limit)
        Fail("too many elements");
    // The allowance is shared by successive id lists, so many small lists cannot together exceed
    // it.
    if (cls == PresetArchiveClass::IdList)
        mSlotsLeft -= count;
    // count <= kMaxParameters and itemCost is a type's size: no overflow.
    Charge(count * itemCost);
    // Newer layouts put an item version after the count. It is unused but must be consumed, or it
    // would be read as the first element.
    if (mLibraryVersion > 3)
        Number<unsigned>();
    return count;
}

void PresetTextIArchive::Charge(size_t bytes)
{
    // Comparing before subtracting keeps the unsigned budget from wrapping. Nothing is ever given
    // back.
    if (bytes > mMemoryLeft)
        Fail("record too large");
    mMemoryLeft -= bytes;
}

} // namespace Ondrel
