/*
 * Converts a preset's identity to and from its stored form, with one template serving both
 * directions and every readable class version. Older layouts end early; later ones keep many
 * fields as texts in a metadata map. Before a write the fields are folded into that map, and after
 * a read they are spread out again, so both functions must agree on keys and defaults. Map entries
 * under keys unknown to them pass through unchanged.
 */
#include "PresetDataId.h"

#include <sstream>
#include <stdexcept>
#include <tuple>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/archive/PresetTextIArchive.h"
#include "Preset/archive/PresetTextOArchive.h"
#include "text/StringUtils.h"

namespace Ondrel {
namespace {

// Erasing is as important as setting: the map may still hold an entry from an earlier read, and a
// cleared artist would otherwise return at the next load.
void SetOrRemove(std::map<std::string, std::string>& metadata, const std::string& key, bool present,
                 const std::string& value)
{
    if (present)
        metadata[key] = value;
    else
        metadata.erase(key);
}

void SetOrRemoveText(std::map<std::string, std::string>& metadata, const std::string& key, const std::string& value)
{
    SetOrRemove(metadata, key, !value.empty(), value);
}

// -1 stands for "not set" and is left out, while 0 is a real index and is stored as "0".
void SetOrRemoveIndex(std::map<std::string, std::string>& metadata, const std::string& key, int32_t value)
{
    SetOrRemove(metadata, key, value != -1, std::to_string(value));
}

// A missing key gives the fallback; a text that does not start with a number makes std::stoi
// throw, which aborts the read of the identity.
int32_t IntOr(const std::map<std::string, std::string>& metadata, const std::string& key, int32_t fallback)
{
    const auto found = metadata.find(key);
    return found == metadata.end() ? fallback : std::stoi(found->second);
}

std::string TextOr(const std::map<std::string, std::string>& metadata, const std::string& key)
{
    const auto found = metadata.find(key);
    return found == metadata.end() ? std::string() : found->second;
}

// Type "Genre" with values "House" and "Techno" gives "Genre,House|Techno;". The map is sorted by
// type name, so equal contents give equal text.
std::string JoinCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics)
{
    std::string text;
    for (const auto& [typeName, values] : characteristics) {
        text += typeName;
        text += ',';
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                text += '|';
            text += values[i];
        }
        text += ';';
    }
    return text;
}

// The reverse of JoinCharacteristics. A type named in the text has its value list replaced, types
// not named keep theirs, and a piece without a comma makes a type with an empty list.
void MergeCharacteristics(const std::string& text, std::map<std::string, std::vector<std::string>>& characteristics)
{
    std::vector<std::string> pieces;
    StringUtils::Split(text, pieces, ";", false);
    for (const std::string& piece : pieces) {
        std::vector<std::string> parts;
        StringUtils::Split(piece, parts, ",", false);
        if (parts.empty())
            continue;
        std::vector<std::string> values;
        if (parts.size() > 1)
            StringUtils::Split(parts[1], values, "|", false);
        characteristics[parts[0]] = std::move(values);
    }
}

} // namespace

// Variation, playlistPreset, the part fields, category, tags and metadata are not compared:
// identities that differ just there are equal. Favourite and timestamp do count. std::tie compares
// through references, without copying the texts.
bool PresetDataId::operator==(const PresetDataId& other) const
{
    const auto key = [](const PresetDataId& id) {
        return std::tie(id.name, id.soundDesigner, id.bank, id.artist, id.type, id.subtype, id.instrumentId,
                        id.favorite, id.characteristics, id.comment, id.isFactory, id.timestamp,
                        id.instrumentVersion, id.flagA, id.flagB, id.flagC, id.mode);
    };
    return key(*this) == key(other);
}

std::string PresetDataId::ToLogString() const
{
    std::ostringstream text;
    // A negative id must not reach the cast, which would turn -1 into 4294967295; it is logged
    // with an empty name.
    const std::string instrumentName =
        instrumentId < 0 ? std::string() : InstrumentCatalogue::GetName(static_cast<uint32_t>(instrumentId));
    text << "p : " << name << " sd : " << soundDesigner << " pk : " << bank << " i : " << instrumentName << " "
         << variation << " t : " << type << " st : " << subtype << " m : " << (mode == 0 ? "Single" : "Multi")
         << " c : [";
    for (const auto& [typeName, values] : characteristics) {
        text << " [" << typeName << ", ";
        for (size_t i = 0; i < values.size(); ++i)
            text << (i == 0 ? "" : ", ") << values[i];
        text << "] ";
    }
    text << "] (" << (isFactory ? "Factory" : "User") << ")";
    return text.str();
}

void PresetDataId::UpdateMetadataFromFields()
{
    // Removed from the map at each save, even when it came in with a read file.
    metadata.erase("Tags");
    SetOrRemove(metadata, "PlaylistPreset", playlistPreset > 0, std::to_string(playlistPreset));
    SetOrRemove(metadata, "InstrumentPart1", instrumentPart1 != 0, std::to_string(instrumentPart1));
    // The version entry depends on the part's instrument, not on its own text: an instrument
    // without a version stores an empty text, and instrument 0 drops a leftover version.
    SetOrRemove(metadata, "InstVersionPart1", instrumentPart1 != 0, instVersionPart1);
    SetOrRemove(metadata, "InstrumentPart2", instrumentPart2 != 0, std::to_string(instrumentPart2));
    SetOrRemove(metadata, "InstVersionPart2", instrumentPart2 != 0, instVersionPart2);
    SetOrRemoveIndex(metadata, "InstrumentPart1VariationIdx", part1VariationIdx);
    SetOrRemoveIndex(metadata, "InstrumentPart2VariationIdx", part2VariationIdx);
    SetOrRemoveText(metadata, "PVVersionFirst", polyvaneVersionFirst);
    SetOrRemoveText(metadata, "PVVersionLast", polyvaneVersionLast);
    SetOrRemoveText(metadata, "OriginalPackName", originalPackName);
    SetOrRemoveText(metadata, "OriginalPresetName", originalPresetName);
    // Stored as "1" or not at all; reading accepts a number above 0 as true.
    SetOrRemove(metadata, "OriginalFactory", originalFactory, "1");
    SetOrRemoveText(metadata, "Artist", artist);
    SetOrRemoveText(metadata, "Subtype", subtype);
    SetOrRemoveText(metadata, "Type", type);
    SetOrRemoveText(metadata, "Characteristics", JoinCharacteristics(characteristics));
    SetOrRemoveIndex(metadata, "HardwareVersion", hardwareVersion);
    SetOrRemoveIndex(metadata, "IsInitPreset", isInitPreset);
}

// The defaults mirror what the writing side leaves out: 0 for the playlist number and part
// instruments, -1 for indices, empty for texts. Changing one side alone would alter values on a
// save and reload.
void PresetDataId::UpdateFieldsFromMetadata()
{
    playlistPreset = IntOr(metadata, "PlaylistPreset", 0);
    instrumentPart1 = IntOr(metadata, "InstrumentPart1", 0);
    instrumentPart2 = IntOr(metadata, "InstrumentPart2", 0);
    part1VariationIdx = IntOr(metadata, "InstrumentPart1VariationIdx", -1);
    part2VariationIdx = IntOr(metadata, "InstrumentPart2VariationIdx", -1);
    hardwareVersion = IntOr(metadata, "HardwareVersion", -1);
    isInitPreset = IntOr(metadata, "IsInitPreset", -1);
    instVersionPart1 = TextOr(metadata, "InstVersionPart1");
    instVersionPart2 = TextOr(metadata, "InstVersionPart2");
    polyvaneVersionFirst = TextOr(metadata, "PVVersionFirst");
    polyvaneVersionLast = TextOr(metadata, "PVVersionLast");
    originalPackName = TextOr(metadata, "OriginalPackName");
    originalPresetName = TextOr(metadata, "OriginalPresetName");
    artist = TextOr(metadata, "Artist");
    subtype = TextOr(metadata, "Subtype");
    type = TextOr(metadata, "Type");
    originalFactory = metadata.count("OriginalFactory") != 0 && std::stoi(metadata.at("OriginalFactory")) > 0;
    const auto found = metadata.find("Characteristics");
    if (found == metadata.end())
        characteristics.clear();
    else
        MergeCharacteristics(found->second, characteristics);
}

// The order of the calls is the stored layout, for reading and writing alike, so moving one breaks
// existing files. New fields can be added behind a version test.
template <typename Archive>
void PresetDataId::Serialize(Archive& archive, unsigned version)
{
    if (version > kHighestReadableVersion)
        throw std::runtime_error("PresetDataId version " + std::to_string(version) +
                                 " is too high. Can't read preset.");
    archive.Text(name);
    if (version == 0) {
        archive.Text(soundDesigner);
        archive.Text(category);
        archive.Bool(isFactory);
        // Version 0 has no place for a bank, so loading derives one from the factory flag.
        if constexpr (Archive::kLoading)
            bank = isFactory ? "Factory" : "User";
        return;
    }
    archive.Text(bank);
    archive.Int(instrumentId);
    archive.Text(soundDesigner);
    archive.Text(category);
    archive.List(PresetArchiveClass::TextList, tags, 0, [&](std::string& tag) { archive.Text(tag); });
    archive.Bool(isFactory);
    archive.Bool(favorite);
    archive.Text(comment);
    archive.U64(timestamp);
    archive.Text(instrumentVersion);
    if (version == 1)
        return;
    archive.U8(flagA);
    archive.U8(flagB);
    archive.U8(flagC);
    archive.Int(mode);
    // Versions 2 and 3 end here; version 4 adds the variation, and version 5 the product ids and
    // extra text.
    if (version < 4)
        return;
    archive.Int(variation);
    if (version == 4)
        return;
    archive.BareList(storeProductIds);
    archive.Text(extraInfo);
    if (version == 5)
        return;
    if (version == 6) {
        uint64_t sampleDuration = 0;
        archive.U64(sampleDuration);
        // Version 6 holds a number where later versions hold the map. A non-zero value moves into
        // the map as text, so it lasts when the identity is saved in a layout with metadata.
        if (Archive::kLoading && sampleDuration != 0)
            metadata.emplace("SampleDuration", std::to_string(sampleDuration));
        return;
    }
    // Must precede the map, or the file would receive the entries of the last read instead of the
    // current fields.
    if constexpr (!Archive::kLoading)
        UpdateMetadataFromFields();
    archive.Map(PresetArchiveClass::TextMap, PresetArchiveClass::TextMapEntry, metadata,
                [&](std::string& value) { archive.Text(value); });
    if constexpr (Archive::kLoading) {
        int32_t trailingPlaylistPreset = 0;
        if (version >= 8) {
            // Read although unused: skipping it would leave the archive standing before this list,
            // and the next value would be taken from the wrong place.
            std::vector<std::string> dropped;
            archive.List(PresetArchiveClass::TextList, dropped, 0, [&](std::string& text) { archive.Text(text); });
            if (version == 9)
                archive.Int(trailingPlaylistPreset);
        }
        UpdateFieldsFromMetadata();
        // Has to follow UpdateFieldsFromMetadata, which sets the number from the map. With no
        // "PlaylistPreset" entry and a trailing 3, the field becomes 0 first and then 3.
        if (version == 9)
            playlistPreset = trailingPlaylistPreset;
    }
}

// The template body is visible in this source file alone, so a further archive type needs its own
// instantiation here to link.
template void PresetDataId::Serialize<PresetTextOArchive>(PresetTextOArchive&, unsigned);
template void PresetDataId::Serialize<PresetTextIArchive>(PresetTextIArchive&, unsigned);

} // namespace Ondrel
