/*
 * Builds, compares and stores preset records. One set of templates describes the stored layout for
 * both directions: the archive type decides whether members are read or written, and the class
 * version selects the older forms. Comparisons share one parameter walk whose tolerance depends on
 * whether a value may have been rounded by the text archive. A variation index is derived from a
 * float parameter, and the copies of it in the identity and slots are updated from or checked
 * against that value.
 */
#include "PresetData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/archive/PresetTextIArchive.h"
#include "Preset/archive/PresetTextOArchive.h"

namespace Ondrel {
namespace {

// The fixed bound serves small values. With `storedPrecision`, large ones may also differ by what
// rounding to the archive's 8 significant digits can cost. Two NaNs count as equal, which a plain
// comparison would deny.
bool ParametersAreClose(float a, float b, bool storedPrecision)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    const float difference = std::fabs(a - b);
    if (static_cast<double>(difference) < 0.00001)
        return true;
    if (!storedPrecision || !std::isfinite(a) || !std::isfinite(b))
        return false;
    // One unit of the 8th significant digit of the larger value.
    const double magnitude = std::max(std::fabs(static_cast<double>(a)), std::fabs(static_cast<double>(b)));
    // The magnitude is above zero here, since two zeros already passed the fixed bound, so log10
    // is finite. For 12345.678 the logarithm floors to 4 and the unit is 10^-3. The factor in the
    // return absorbs rounding in this arithmetic.
    const double unit = std::pow(10.0, std::floor(std::log10(magnitude)) - 7.0);
    return static_cast<double>(difference) <= unit * 1.0000001;
}

// The decimal number a text begins with (leading white space skipped, the
// longest valid prefix taken); false when there is none or it is out of the
// float range.
bool LeadingDecimalFloat(const std::string& text, float& value)
{
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    std::string_view rest(text);
    rest.remove_prefix(start);
    bool negative = false;
    // from_chars does not accept a leading '+', so the sign is taken off by hand. The digit or
    // point required next keeps out "inf", "nan" and a second sign, which from_chars could
    // otherwise accept. "  -3.5dB" gives -3.5.
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty() || !(std::isdigit(static_cast<unsigned char>(rest.front())) || rest.front() == '.'))
        return false;
    float magnitude = 0.0F;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, std::chars_format::general);
    if (result.ec != std::errc())
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

void MoveNumericTextParameters(std::map<std::string, std::string>& texts, std::map<std::string, float>& floats)
{
    for (auto entry = texts.begin(); entry != texts.end();) {
        float value = 0.0F;
        if (LeadingDecimalFloat(entry->second, value)) {
            // A float already stored under the same name is overwritten. Erasing invalidates the
            // iterator, so the loop goes on from the one erase returns and steps forward itself
            // only when the text stays.
            floats[entry->first] = value;
            entry = texts.erase(entry);
        } else {
            ++entry;
        }
    }
}

int PartInstrument(const PresetDataId& id, int which)
{
    return which == 0 ? id.instrumentId : (which == 1 ? id.instrumentPart1 : id.instrumentPart2);
}

std::string PartPrefix(int which)
{
    return InstrumentCatalogue::GetPartPrefixAndName(static_cast<uint32_t>(which), InstrumentCatalogue::kPolyvaneId)
        .first;
}

// Splits the range 0 to 1 into equal bands, one for each variation name. With 4 names, 0.6 gives
// 2.4 and so index 2, while 1.0 gives 4 and is held at 3.
int VariationIndex(const InstrumentCatalogue::VariationInfo& entry, float value)
{
    const int count = static_cast<int>(entry.variationNames.size());
    if (count == 0)
        return 0;
    const float product = static_cast<float>(count) * value;
    // Written as a negation so that NaN also ends here; together with the upper bound below, this
    // keeps the cast to int within range.
    if (!(product > 0.0F))
        return 0;
    if (product >= static_cast<float>(count - 1))
        return count - 1;
    return static_cast<int>(product);
}

} // namespace

bool PresetData::IsMultiOfTwoParts(const PresetDataId& id)
{
    return id.mode == 1 && (id.instrumentId == PresetData::kPolyvaneInstrumentId || id.instrumentId == 1) &&
           id.instrumentPart1 != 0 && id.instrumentPart2 != 0;
}

// Parameters and texts are not taken from `source`. With a part number, one slot is replaced in a
// copy of the source's slots; with part 0, `identity` becomes the record's own and `instrumentId`
// decides the slot count.
PresetData::PresetData(const PresetDataId& identity, const PresetData& source, unsigned part, int instrumentId)
    : id(source.id), slots(source.slots), slotGroups(source.slotGroups)
{
    if (part != 0) {
        // A source in mode 0 takes over the given identity, whose instrument and version move to
        // part 1 while kPolyvaneInstrumentId takes the top place.
        if (source.id.mode == 0) {
            id = identity;
            id.instrumentPart1 = identity.instrumentId;
            id.instVersionPart1 = identity.instrumentVersion;
            id.instrumentId = kPolyvaneInstrumentId;
            id.instrumentVersion = identity.polyvaneVersionLast;
            id.mode = 0;
        }
        // Parts count from 1, so part 1 with an empty slot list throws instead of writing past the
        // end.
        if (part > slots.size())
            throw std::out_of_range("vector");
        slots[part - 1] = identity;
    } else {
        id = identity;
        id.instrumentId = instrumentId;
        size_t slotCount = 0;
        switch (instrumentId) {
        case 1:
        case 7:
        case 50:
        case kPolyvaneInstrumentId: slotCount = 2; break;
        case 13: slotCount = 12; break;
        case 26:
            // Instrument 26 forces mode 1 and so gets its ten slots; the others get theirs only
            // when the identity arrives in mode 1.
            id.mode = 1;
            slotCount = 10;
            break;
        default: break;
        }
        if (slotCount != 0 && id.mode == 1) {
            // Resizing keeps the leading slots copied from the source, drops any beyond the count
            // and adds default ones when there are too few.
            slots.resize(slotCount);
            if (instrumentId != kPolyvaneInstrumentId)
                for (PresetDataId& slot : slots) {
                    slot.mode = 0;
                    slot.instrumentId = instrumentId;
                }
        }
    }
    // These marks start cleared, whether the identity came from the source or from the caller.
    id.convertedFromSingle = 0;
    id.convertedFromMulti = 0;
    id.partChangeMark = 0;
    id.restoredFromHostState = false;
}

bool PresetData::IsSameAs(const PresetData& other) const
{
    return IsSameWithin(other, false);
}

// Allows for the 8 digits a float keeps in the archive, so that rounding alone does not make a
// record differ from its stored form.
bool PresetData::IsSameAsStored(const PresetData& written) const
{
    return IsSameWithin(written, true);
}

// Leaves out the identity, slots and slot groups, so a renamed preset still has the same sound.
bool PresetData::HasSameSoundAs(const PresetData& other) const
{
    return IsSameSoundWithin(other, true);
}

bool PresetData::IsSameWithin(const PresetData& other, bool storedPrecision) const
{
    return id == other.id && IsSameSoundWithin(other, storedPrecision) && slots == other.slots &&
           slotGroups == other.slotGroups;
}

bool PresetData::IsSameSoundWithin(const PresetData& other, bool storedPrecision) const
{
    if (parameters.size() != other.parameters.size())
        return false;
    // Both maps are sorted by key and equal in size, so walking them in step reveals a differing
    // name and cannot run past the other's end.
    for (auto mine = parameters.begin(), theirs = other.parameters.begin(); mine != parameters.end(); ++mine, ++theirs)
        if (mine->first != theirs->first || !ParametersAreClose(mine->second, theirs->second, storedPrecision)) {
            OLOG("preset", CLog::kInfo, "Preset are different ", mine->first, " : ", mine->second, " =/= ",
                 theirs->first, " : ", theirs->second);
            return false;
        }
    return textParameters == other.textParameters;
}

std::string PresetData::ToLogString() const
{
    std::string text = id.ToLogString();
    for (const PresetDataId& slot : slots)
        text += "\n Single - " + slot.ToLogString();
    return text;
}

// Answers false only when the expected parameter is missing; an instrument without a variation
// entry has nothing to update and counts as success.
bool PresetData::UpdateVariationFromParameter(int which)
{
    // A part without an instrument (id 0) has no variation parameter to read.
    const int instrument = PartInstrument(id, which);
    const InstrumentCatalogue::VariationInfo* entry =
        instrument == 0 ? nullptr : InstrumentCatalogue::FindVariation(instrument);
    if (entry == nullptr)
        return true;
    const auto value = parameters.find(PartPrefix(which) + entry->parameterName);
    if (value == parameters.end())
        return false;
    const int index = VariationIndex(*entry, value->second);
    if (which == 0) {
        id.variation = index;
        return true;
    }
    (which == 1 ? id.part1VariationIdx : id.part2VariationIdx) = index;
    // Part 1 mirrors into slot 0 and part 2 into slot 1; with fewer slots, only the identity is
    // updated.
    const size_t slot = static_cast<size_t>(which - 1);
    if (slot < slots.size())
        slots[slot].variation = index;
    return true;
}

bool PresetData::IsValidVariationIndex(int instrumentId, int index)
{
    const InstrumentCatalogue::VariationInfo* entry = InstrumentCatalogue::FindVariation(instrumentId);
    // An instrument without a variation entry accepts any index, even a negative one.
    if (entry == nullptr)
        return true;
    return index >= 0 && index < static_cast<int>(entry->variationNames.size());
}

bool PresetData::IsVariationConsistent(int which) const
{
    const int instrument = PartInstrument(id, which);
    const InstrumentCatalogue::VariationInfo* entry =
        instrument == 0 ? nullptr : InstrumentCatalogue::FindVariation(instrument);
    if (entry == nullptr)
        return true;
    const auto value = parameters.find(PartPrefix(which) + entry->parameterName);
    // A missing parameter is a mismatch, except for instrument 26 outside a multi of two parts.
    if (value == parameters.end())
        return instrument == 26 && !IsMultiOfTwoParts(id);
    const int index = VariationIndex(*entry, value->second);
    // The validity check matters when the name list is empty: VariationIndex then answers 0, which
    // is no valid index.
    if (which == 0)
        return index == id.variation && IsValidVariationIndex(instrument, index);
    const int stored = which == 1 ? id.part1VariationIdx : id.part2VariationIdx;
    if (index != stored || !IsValidVariationIndex(instrument, index))
        return false;
    if (!IsMultiOfTwoParts(id))
        return true;
    // A record with fewer slots than the part asked for cannot agree with it.
    const size_t slot = static_cast<size_t>(which - 1);
    return slot < slots.size() && slots[slot].variation == index;
}

void PresetData::SetPolyvaneVersion(int instrumentId, PresetDataId& identity, bool setLast,
                                    std::string_view productVersion)
{
    if (instrumentId != kPolyvaneInstrumentId)
        return;
    // The first version is set once and for factory presets only; the last one is replaced on each
    // call with `setLast`.
    if (identity.isFactory && identity.polyvaneVersionFirst.empty())
        identity.polyvaneVersionFirst = productVersion;
    if (setLast)
        identity.polyvaneVersionLast = productVersion;
}

template <typename Archive>
void PresetData::SerializeHeader(Archive& archive, unsigned version)
{
    // Refused before anything is read, because the layout of a later version is unknown here.
    if (version > kHighestReadableVersion)
        throw std::runtime_error("PresetData version " + std::to_string(version) + " is too high. Can't read preset.");
    uint8_t a = 0;
    uint8_t b = 0;
    uint8_t c = 0;
    int32_t m = 0;
    // Version 0 puts these five values ahead of the identity. The bool is not used, but must be
    // consumed to keep the read position right.
    if (version == 0) {
        bool dropped = false;
        archive.U8(a);
        archive.U8(b);
        archive.U8(c);
        archive.Int(m);
        archive.Bool(dropped);
    }
    archive.Object(PresetArchiveClass::PresetDataId, PresetDataId::kClassVersion,
                   [&](unsigned idVersion) { id.Serialize(archive, idVersion); });
    if (Archive::kLoading && version == 0) {
        // Copied after the identity is read, so that reading it cannot replace them. The first
        // byte belongs to flagB and the second to flagA. Any positive mode becomes 1, so 3 turns
        // into 1, while 0 and negative values stay.
        id.flagB = a;
        id.flagA = b;
        id.flagC = c;
        id.mode = m <= 0 ? m : 1;
    }
}

// The order of these calls is the stored format, so a new member needs a version check like that
// of slotGroups to keep older records readable.
template <typename Archive>
void PresetData::Serialize(Archive& archive, unsigned version)
{
    SerializeHeader(archive, version);
    // Serves the slots directly and is also the item function of slotGroups, where each item is
    // itself such a list.
    const auto identityList = [&](std::vector<PresetDataId>& list) {
        archive.List(PresetArchiveClass::IdList, list, PresetDataId::kClassVersion, [&](PresetDataId& slot) {
            archive.Object(PresetArchiveClass::PresetDataId, PresetDataId::kClassVersion,
                           [&](unsigned idVersion) { slot.Serialize(archive, idVersion); });
        });
    };
    identityList(slots);
    if (version >= 3)
        archive.List(PresetArchiveClass::IdListList, slotGroups, 0, identityList);
    // Otherwise to_chars would write tokens such as "inf" or "nan". The zero goes into the record
    // itself, so saving can change the preset in memory.
    if constexpr (!Archive::kLoading)
        for (auto& [key, value] : parameters)
            if (!std::isfinite(value))
                value = 0.0F;
    archive.Map(PresetArchiveClass::FloatMap, PresetArchiveClass::FloatMapEntry, parameters,
                [&](float& value) { archive.Float(value); });
    archive.Map(PresetArchiveClass::TextMap, PresetArchiveClass::TextMapEntry, textParameters,
                [&](std::string& value) { archive.Text(value); });
    // Has to follow both maps: reading a map clears it first, so floats moved in earlier would be
    // lost.
    if (Archive::kLoading && version == 0)
        MoveNumericTextParameters(textParameters, parameters);
}

// The template bodies are in this source file, so other sources can link only against the forms
// instantiated here; a new archive type needs its own lines.
template void PresetData::Serialize<PresetTextOArchive>(PresetTextOArchive&, unsigned);
template void PresetData::Serialize<PresetTextIArchive>(PresetTextIArchive&, unsigned);
template void PresetData::SerializeHeader<PresetTextIArchive>(PresetTextIArchive&, unsigned);

} // namespace Ondrel
