/*
 * Keeps a parameter's value in the SDK's valueNormalized, the BaseParameter's float and an atomic
 * word that host threads can read. That word pairs the float with a mark: StoreHostValue and
 * StoreHostValueForSetter raise the mark, and UpdateHostValue, run inside ApplyStoredHostValue,
 * leaves the word alone once a newer mark is in it. Conversions go from normalised position to
 * shown value to text and back, through the knob mapping or, for a list, the item index. Mapping
 * and texts are published as whole versions, so changed texts reach CopyInfoForHost only after
 * PublishTexts.
 */
#include "Params/VstParam.h"

#include "mapping/CheckedConversion.h"

#include "Params/ItemList.h"

#include "text/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace Ondrel::WrapperLib {

namespace {
using Steinberg::Vst::String128;
using Steinberg::Vst::TChar;
constexpr size_t kMaxChars = 127;

// Writes text (UTF-8) as at most 127 UTF-16 units and a terminating zero. Plain ASCII, nearly
// every parameter's texts, is copied unit by unit: an instance writes thousands of them at start.
void WriteUtf16(std::string_view text, TChar* out)
{
    // Bytes below 0x80 have the same value in UTF-8 and UTF-16, so copying gives what the
    // conversion would. Both ways need room for 128 units in out.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        const size_t count = std::min(text.size(), kMaxChars);
        std::copy_n(text.begin(), count, out);
        out[count] = 0;
        return;
    }
    const std::u16string wide = StringUtils::Utf8ToUtf16(text);
    const size_t count = std::min(wide.size(), kMaxChars);
    std::copy_n(wide.begin(), count, out);
    out[count] = 0;
}

std::string UnitShownToHost(const std::string& unit)
{
    if (unit.rfind("s-ms", 0) == 0)
        return "s";
    if (unit.rfind("ms-s", 0) == 0)
        return "ms";
    return unit;
}

// The text up to its terminating zero, read as single bytes (plain ASCII).
std::string NarrowText(const TChar* text)
{
    std::string narrow;
    for (; *text != 0; ++text)
        narrow.push_back(static_cast<char>(*text));
    return narrow;
}
} // namespace

VstParam::VstParam(const uint32_t& id, uint8_t listFlag, const std::string& name, const std::string& unit,
                   int32_t vstFlags, float defaultNormalized, const ItemList* itemList, int32_t unitId,
                   const MappingTools::PotardMappingVariant& mapping, ParamListenerTable* listeners)
    : BaseParameter(id, name, listFlag, itemList, unit, defaultNormalized, listeners), mMapping(mapping)
{
    info.id = id;
    WriteUtf16(name, info.title);
    std::copy(std::begin(info.title), std::end(info.title), std::begin(info.shortTitle));
    WriteUtf16(UnitShownToHost(unit), info.units);
    PublishTexts();
    const size_t items = GetItemCount();
    // Five items make four steps. With one item or none the count is 0, which VST 3 reads as a
    // continuous parameter.
    info.stepCount = items >= 2 ? static_cast<int32_t>(items - 1) : 0;
    // A normalised default lies in 0..1 for the host; the descriptor keeps its
    // own (the MIDI controller helpers' -1 means "no value yet").
    info.defaultNormalizedValue = ClampedNormalised(static_cast<double>(defaultNormalized));
    info.flags = vstFlags;
    info.unitId = unitId;
    precision = 4;
    // Turns a default of -1 into 0. The float and the host's word are then filled from the clamped
    // result; mark 0 says that no host value is stored yet.
    setNormalized(defaultNormalized);
    StoreFloat(static_cast<float>(getNormalized()));
    mHostValue.store(Word(0, mValue.GetFloat()), std::memory_order_release);
}

float VstParam::FloatOf(uint64_t word)
{
    const auto bits = static_cast<uint32_t>(word);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint64_t VstParam::Word(uint32_t mark, float value)
{
    // Word(3, 1.0f) is 0x000000033F800000. memcpy moves the bits unchanged, and FloatOf gets them
    // back because its cast drops the upper half.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (static_cast<uint64_t>(mark) << 32) | bits;
}

uint32_t VstParam::StoreHostWord(float value)
{
    // Mark 0 stands for none (ApplyStoredHostValue): a count that wraps skips it.
    const auto next = [](uint64_t word) { return MarkOf(word) + 1 != 0 ? MarkOf(word) + 1 : 1; };
    // A failed exchange reloads current, so each try counts on from the newest mark. After success
    // current still holds the replaced word, so next(current) is the mark just stored: 7 leads to
    // 8, and 0xFFFFFFFF to 1.
    uint64_t current = mHostValue.load(std::memory_order_acquire);
    while (!mHostValue.compare_exchange_weak(current, Word(next(current), value), std::memory_order_acq_rel))
        ;
    return next(current);
}

bool VstParam::setNormalized(Steinberg::Vst::ParamValue value)
{
    // Written as a negated test so that NaN, which fails the comparison, becomes 0 as well.
    if (!(value >= 0.0))
        value = 0.0;
    value = std::min(value, 1.0);
    if (value == valueNormalized)
        return false;
    valueNormalized = value;
    changed();
    return true;
}

float VstParam::Mirror(double value)
{
    setNormalized(value);
    const auto mirrored = static_cast<float>(getNormalized());
    StoreFloat(mirrored);
    return mirrored;
}

void VstParam::SetNormalizedAndMirror(double value)
{
    const float mirrored = Mirror(value);
    // Replaces the float but keeps the mark, so a mark that was the latest stays so for
    // IsLatestHostValue.
    uint64_t current = mHostValue.load(std::memory_order_acquire);
    while (!mHostValue.compare_exchange_weak(current, Word(MarkOf(current), mirrored), std::memory_order_acq_rel))
        ;
}

std::atomic<uint64_t> VstParam::sHostHandOverSequence{0};

void VstParam::CountHandOver()
{
    mHostHandOvers.fetch_add(1, std::memory_order_acq_rel);
    // fetch_add answers the old count, so 1 is added to get this hand-over's own number. After a
    // moment read as 5 the next hand-over gets 6, whichever parameter takes it.
    mLastHostHandOver.store(sHostHandOverSequence.fetch_add(1, std::memory_order_acq_rel) + 1,
                            std::memory_order_release);
}

uint32_t VstParam::StoreHostValue(double value)
{
    CountHandOver();
    return StoreHostWord(Mirror(value));
}

float VstParam::Clamped(double value)
{
    return static_cast<float>(value >= 0.0 ? std::min(value, 1.0) : 0.0);
}

uint32_t VstParam::StoreHostValueForSetter(double value)
{
    // valueNormalized and changed() are left to the message thread. Until MirrorStoredHostValue
    // runs there, getNormalized can still answer the old value while GetHostFloat has the new one.
    CountHandOver();
    const float clamped = Clamped(value);
    PublishFloat(clamped);
    return StoreHostWord(clamped);
}

void VstParam::NoteHeldByHost(double value)
{
    // The flag sits just above the float's 32 bits: a held 0.0 has no bits set of its own and
    // would otherwise look like none yet.
    mHeldByHost.store(kHeldFlag | Word(0, static_cast<float>(std::clamp(value, 0.0, 1.0))),
                      std::memory_order_release);
}

std::optional<float> VstParam::HeldByHost() const
{
    const uint64_t held = mHeldByHost.load(std::memory_order_acquire);
    if ((held & kHeldFlag) == 0)
        return std::nullopt;
    return FloatOf(held);
}

void VstParam::UpdateHostValue(const ParamValue& value, uint32_t source)
{
    const float x = value.GetFloat();
    if (mApplyingMark == 0) {
        StoreHostWord(x);
    } else {
        // The stored host value's own setter: the host's copy changes only while no newer one came.
        uint64_t current = mHostValue.load(std::memory_order_acquire);
        // If the setter of mark 4 runs while the host stores mark 5, this test fails and the word
        // keeps the host's newer value. Otherwise x goes in under the same mark.
        while (MarkOf(current) == mApplyingMark
               && !mHostValue.compare_exchange_weak(current, Word(mApplyingMark, x), std::memory_order_acq_rel))
            ;
    }
    // Sources 0 and 1 write x directly, without the clamping and the changed() call that
    // setNormalized brings.
    if (source == 0 || source == 1)
        valueNormalized = x;
    else
        setNormalized(x);
}

double VstParam::ShownValue(double normalized) const
{
    return mMapping.With([&](const MappingTools::PotardMappingVariant& mapping) {
        return ShownValueOf(mapping, normalized);
    });
}

double VstParam::NormalizedOfShown(double shown) const
{
    return mMapping.With([&](const MappingTools::PotardMappingVariant& mapping) {
        return NormalizedOfShownOf(mapping, shown);
    });
}

double VstParam::ShownValueOf(const MappingTools::PotardMappingVariant& mapping, double normalized) const
{
    if (IsList()) {
        const int64_t count = static_cast<int64_t>(GetItemCount());
        if (count <= 0)
            return 0.0;
        // With 4 items 0.5 gives index 2; 1.0 gives 4, which is held to the last index, 3.
        const int64_t index = std::min<int64_t>(count - 1, static_cast<int64_t>(count * normalized));
        return static_cast<double>(std::max<int64_t>(0, index));
    }
    float position = static_cast<float>(normalized);
    if (mapping.IsFlipped())
        position = 1.0f - position;
    position = std::clamp(position, 0.0f, 1.0f);
    float plain = mapping->Map(position);
    // A custom mapping's result is taken as the shown value; otherwise it is a share of the range:
    // 0.5 between 20 and 120 gives 70.
    if (!mapping.IsCustom())
        plain = mapping.GetMin() + (mapping.GetMax() - mapping.GetMin()) * plain;
    return plain;
}

double VstParam::NormalizedOfShownOf(const MappingTools::PotardMappingVariant& mapping, double shown) const
{
    if (IsList()) {
        const int64_t last = static_cast<int64_t>(GetItemCount()) - 1;
        if (last <= 0)
            return 0.0;
        // Index 2 of 4 items gives 2/3, and ShownValueOf turns that back into 2 (4 * 0.667 = 2.67,
        // cut).
        return static_cast<double>(static_cast<int64_t>(shown)) / static_cast<double>(last);
    }
    float value = static_cast<float>(shown);
    if (!mapping.IsCustom()) {
        const float minimum = mapping.GetMin();
        const float maximum = mapping.GetMax();
        // The minimum may be the larger end, and std::clamp needs its bounds in order. Equal ends
        // would divide by zero, so they give 0.
        value = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
        value = maximum != minimum ? (value - minimum) / (maximum - minimum) : 0.0f;
    }
    float position = mapping->Unmap(value);
    if (mapping.IsFlipped())
        position = 1.0f - position;
    return std::clamp(position, 0.0f, 1.0f);
}

bool VstParam::ShownValueFalls(const MappingTools::PotardMappingVariant& mapping) const
{
    return !IsList() && ShownValueOf(mapping, 0.0) > ShownValueOf(mapping, 1.0);
}

Steinberg::Vst::ParamValue VstParam::toPlain(Steinberg::Vst::ParamValue normalized) const
{
    // Hosts take plain(0) and plain(1) as the lower and upper bound: a falling value is reported
    // as its normalised position (its texts stay the shown values).
    return mMapping.With([&](const MappingTools::PotardMappingVariant& mapping) {
        // Test and conversion see the same published mapping. toNormalized has to branch the same
        // way, or a position given out here would be read back as a shown value.
        return ShownValueFalls(mapping) ? std::clamp(normalized, 0.0, 1.0) : ShownValueOf(mapping, normalized);
    });
}

Steinberg::Vst::ParamValue VstParam::toNormalized(Steinberg::Vst::ParamValue plain) const
{
    return mMapping.With([&](const MappingTools::PotardMappingVariant& mapping) {
        return ShownValueFalls(mapping) ? std::clamp(plain, 0.0, 1.0) : NormalizedOfShownOf(mapping, plain);
    });
}

void VstParam::toString(Steinberg::Vst::ParamValue normalized, String128 text) const
{
    if (text == nullptr)
        return;
    text[0] = 0;
    const double plain = ShownValue(normalized);
    if (IsList()) {
        const auto& names = GetItemList().mItemNames;
        const size_t index = static_cast<size_t>(plain);
        WriteUtf16(index < names.size() ? names[index] : std::string(), text);
        return;
    }
    const double magnitude = std::fabs(plain);
    // 0.5 gives "0.500", 3.14159 "3.14", 12.34 "12.3" and 440 "440". The choice is made before
    // rounding, so 9.999 becomes "10.00".
    const int decimals = magnitude >= 100.0 ? 0 : magnitude >= 10.0 ? 1 : magnitude >= 1.0 ? 2 : 3;
    char formatted[kMaxChars + 1];
    std::snprintf(formatted, sizeof formatted, "%.*lf", decimals, plain);
    WriteUtf16(formatted, text);
}

bool VstParam::fromString(const TChar* text, Steinberg::Vst::ParamValue& normalized) const
{
    if (text == nullptr)
        return false;
    const std::string narrow = NarrowText(text);
    if (!IsList()) {
        char* end = nullptr;
        const double number = std::strtod(narrow.c_str(), &end);
        if (end == narrow.c_str())
            return false;
        // Goes round toNormalized because toString prints the shown value even where it falls.
        // strtod stops at the first foreign character, so "12.5 dB" is read as 12.5.
        normalized = NormalizedOfShown(number);
        return true;
    }
    // strtol below gives 0 for an empty text, which would choose the first item.
    if (narrow.empty())
        return false;
    const auto& names = GetItemList().mItemNames;
    // Names come before numbers: an item called "3" is found by its name, whatever its index. The
    // first of equal names wins.
    for (size_t index = 0; index < names.size(); ++index) {
        if (names[index] == narrow) {
            normalized = NormalizedOfShown(static_cast<double>(index));
            return true;
        }
    }
    const long leading = std::strtol(narrow.substr(0, 128).c_str(), nullptr, 10);
    if (leading > info.stepCount)
        return false;
    normalized = NormalizedOfShown(static_cast<double>(leading));
    return true;
}

void VstParam::SetName(const std::string& name)
{
    const std::string shown = name.empty() ? "Undefined" : name;
    BaseParameter::SetName(shown);
    WriteUtf16(shown, info.title);
    WriteUtf16(shown, info.shortTitle);
    PublishTexts();
}

void VstParam::SetUnit(const std::string& unit)
{
    BaseParameter::SetUnit(unit);
    WriteUtf16(UnitShownToHost(unit), info.units);
    PublishTexts();
}

void VstParam::PublishTexts()
{
    // info is the working copy. CopyInfoForHost takes its texts from the published one, so it
    // can't meet a title half rewritten by SetName.
    HostTexts texts;
    std::copy(std::begin(info.title), std::end(info.title), std::begin(texts.title));
    std::copy(std::begin(info.shortTitle), std::end(info.shortTitle), std::begin(texts.shortTitle));
    std::copy(std::begin(info.units), std::end(info.units), std::begin(texts.units));
    mHostTexts.Publish(texts);
}

void VstParam::CopyInfoForHost(Steinberg::Vst::ParameterInfo& out) const
{
    // Read straight from info because SetName and SetUnit change only the texts.
    out.id = info.id;
    out.stepCount = info.stepCount;
    out.defaultNormalizedValue = info.defaultNormalizedValue;
    out.unitId = info.unitId;
    out.flags = info.flags;
    mHostTexts.With([&](const HostTexts& texts) {
        std::copy(std::begin(texts.title), std::end(texts.title), std::begin(out.title));
        std::copy(std::begin(texts.shortTitle), std::end(texts.shortTitle), std::begin(out.shortTitle));
        std::copy(std::begin(texts.units), std::end(texts.units), std::begin(out.units));
    });
}

} // namespace Ondrel::WrapperLib
