// The upgrade of an identity's classification: Type, Subtype and
// characteristics derived from the older category and tags, and the renames.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/ClassificationUpgradeTables.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/PresetTaxonomy.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "PresetDataId.h"
#include "PresetBrowser/toolbar/AddCharacteristic.h"

namespace Ondrel {
namespace {

using Tables = ClassificationUpgradeTables;

bool IsEffect(int32_t instrumentId)
{
    // A negative id is ruled out before the cast, which would turn it into a very large unsigned
    // number.
    return instrumentId >= 0 && InstrumentCatalogue::IsEffect(static_cast<uint32_t>(instrumentId));
}

bool HasTag(const PresetDataId& id, const std::string& tag)
{
    return std::find(id.tags.begin(), id.tags.end(), tag) != id.tags.end();
}

// The Subtype of the first tag (in stored order) that the table knows.
void SubtypeFromTags(PresetDataId& id, const std::string& table)
{
    // The loop stops at the first match, so tag order decides; with no match the Subtype stays as
    // it was.
    const Tables::TextMap* subtypes = Tables::TagSubtypes(table);
    for (const std::string& tag : id.tags)
        if (const auto found = subtypes->find(tag); found != subtypes->end()) {
            id.subtype = found->second;
            return;
        }
}

void Classify(PresetDataId& id, const std::string& type, const std::string& subtype)
{
    id.type = type;
    id.subtype = subtype;
}

// The Type is set before the variation is looked at, so it stands even when the variation is -1 or
// the catalogue has no entry. Variation names other than the two handled here leave the Subtype
// alone.
void PianoFromVariation(PresetDataId& id)
{
    id.type = "Piano";
    if (id.variation == -1)
        return;
    const InstrumentCatalogue::VariationInfo* info = InstrumentCatalogue::FindVariation(id.instrumentId);
    if (info == nullptr)
        return;
    // -1 has already returned, so this stops other negative values and indexes past the end: with
    // three names, 0 to 2 pass and 3 throws.
    if (id.variation < 0 || static_cast<size_t>(id.variation) >= info->variationNames.size())
        throw std::out_of_range("vector");
    const std::string& name = info->variationNames[static_cast<size_t>(id.variation)];
    if (name == "Piano Upright")
        id.subtype = "Acoustic Upright";
    else if (name == "Piano Grand")
        id.subtype = "Acoustic Grand";
}

// True means the instrument settles the matter, and DeriveClassification then skips the effect and
// category rules.
bool ClassifyByInstrument(PresetDataId& id)
{
    switch (id.instrumentId) {
    case 9:
    case 17: Classify(id, "Electric Piano", "Classic EP"); return true;
    case 11:
    case 14: Classify(id, "Organ", "Combo Organ"); return true;
    case 16:
    case 28: PianoFromVariation(id); return true;
    case 18:
    case 38: Classify(id, "Organ", "Tonewheel Organ"); return true;
    case 23: Classify(id, "Electric Piano", "Clavinet"); return true;
    default: return false;
    }
}

void ClassifyEffect(PresetDataId& id)
{
    switch (id.instrumentId) {
    case 24:
    case 31:
    case 32: Classify(id, "Filter", "Sequenced Filter"); break;
    case 29:
    case 30:
    case 33: Classify(id, "EQ", "Classic EQ"); break;
    case 40:
    case 41:
    case 42: Classify(id, "Dynamics", "Compressor"); break;
    case 43: Classify(id, "Reverb", "Room"); break;
    case 47: Classify(id, "Reverb", "Spring"); break;
    case 49: Classify(id, "Reverb", "Plate"); break;
    case 44: Classify(id, "Delay", "Tape Delay"); break;
    case 45: Classify(id, "Delay", "Digital Delay"); break;
    case 46: Classify(id, "Delay", "Analog Delay"); break;
    case 54:
    case 61: Classify(id, "Modulation", "Chorus"); break;
    case 55: Classify(id, "Modulation", "Flanger"); break;
    case 56: Classify(id, "Modulation", "Phaser"); break;
    default: break;
    }
}

// DeriveClassification calls this just for non-effects that have tags, so even the branches that
// read no tag are skipped for an untagged preset.
void ClassifyByCategory(PresetDataId& id)
{
    const std::string& category = id.category;
    if (category == "Bass" || category == "Lead" || category == "Pad" || category == "Strings") {
        SubtypeFromTags(id, category);
    } else if (category == "Brass") {
        Classify(id, "Brass & Winds", "Synth Brass");
    } else if (category == "Keys") {
        id.subtype = HasTag(id, "Funky") ? "Plucked Keys" : "Classic Synth Keys";
    } else if (category == "Organ") {
        id.subtype = "Synth Organ";
    } else if (category == "Sequence") {
        // Lower-casing a copy lets "Arp" and "ARP" match alike. The cast to unsigned char is
        // needed because std::tolower is undefined for negative char values.
        std::string lower = id.name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("arp") != std::string::npos)
            id.subtype = "Arpeggio";
        else if (HasTag(id, "Noise"))
            id.subtype = "Noise Sequence";
    } else if (category == "SFX") {
        id.type = "Sound Effects";
        SubtypeFromTags(id, "SFX");
    }
}

// A Type text that is really a Subtype moves to the Subtype.
void CheckType(PresetDataId& id, bool effect)
{
    // A Type equal to the category is accepted without a lookup, which covers the one
    // UpgradeClassification fills in from the category.
    if (id.type == id.category)
        return;
    const TypeSubtypeTable::Table& valid = effect ? TypeSubtypeTable::Effects() : TypeSubtypeTable::Instruments();
    // Old names still waiting for TypeRenames count as valid here, since the renaming runs after
    // this check; otherwise they would end up as Subtypes.
    if (valid.count(id.type) != 0 || Tables::TypeRenames().count(id.type) != 0)
        return;
    // This replaces whatever Subtype the earlier rules chose.
    id.subtype = id.type;
    id.type = id.defaultType;
}

void DeriveClassification(PresetDataId& id)
{
    const bool effect = IsEffect(id.instrumentId);
    if (!ClassifyByInstrument(id)) {
        if (effect)
            ClassifyEffect(id);
        else if (!id.tags.empty())
            ClassifyByCategory(id);
    }
    CheckType(id, effect);
}

void RenameFactorySubtype(PresetDataId& id)
{
    // The table is keyed by the new Type names, so TypeRenames has to be applied first. A Type or
    // Subtype without an entry is left as it is.
    const auto& byType = Tables::SubtypeRenamesByType();
    const auto table = byType.find(id.type);
    if (table == byType.end())
        return;
    const auto renamed = table->second.find(id.subtype);
    if (renamed == table->second.end())
        return;
    // Instruments for which KeepsAcousticBrassWinds is false get one of two collective names,
    // picked by whether the renamed Subtype contains "Brass".
    if (id.type == "Brass & Winds" && !Tables::KeepsAcousticBrassWinds(id.instrumentId))
        id.subtype = renamed->second.find("Brass") != std::string::npos ? "Brass Synth" : "Winds Synth";
    else
        id.subtype = renamed->second;
}

void RenameFactoryTags(PresetDataId& id)
{
    std::vector<std::string> renamed;
    for (const std::string& tag : id.tags) {
        if (Tables::DroppedTags().count(tag) != 0)
            continue;
        const auto found = Tables::TagRenames().find(tag);
        renamed.push_back(found == Tables::TagRenames().end() ? tag : found->second);
    }
    // Two old tags can be renamed to the same text, and std::unique removes just neighbours, hence
    // the sort: B, A, B becomes A, B. The stored order is lost here, so SubtypeFromTags must have
    // run before.
    std::sort(renamed.begin(), renamed.end());
    renamed.erase(std::unique(renamed.begin(), renamed.end()), renamed.end());
    id.tags = std::move(renamed);
}

void CharacteristicsFromTags(PresetDataId& id, bool effect)
{
    const CharacteristicsTable::Table& taxonomy =
        effect ? CharacteristicsTable::Effects() : CharacteristicsTable::Instruments();
    for (const std::string& tag : id.tags) {
        // The first taxonomy entry in table order that holds the tag wins; a tag found nowhere is
        // filed under "Characteristics".
        std::string type = "Characteristics";
        for (const auto& [name, values] : taxonomy)
            if (std::find(values.begin(), values.end(), tag) != values.end()) {
                type = name;
                break;
            }
        AddCharacteristic(tag, type, id.characteristics);
    }
}

void CleanFactoryCharacteristics(PresetDataId& id)
{
    const auto found = id.characteristics.find("Characteristics");
    if (found == id.characteristics.end())
        return;
    std::vector<std::string>& values = found->second;
    // Erasing invalidates iterators behind it, so the second search starts afresh afterwards.
    if (const auto vintage = std::find(values.begin(), values.end(), PresetTaxonomy::VintageFactoryBank); vintage != values.end())
        values.erase(vintage);
    if (const auto release = std::find(values.begin(), values.end(), "Long Release"); release != values.end())
        *release = "Long";
}

} // namespace

// The steps depend on one another: the Type is filled before the derivation, Types are renamed
// before the Subtypes filed under them, and factory tags are renamed before characteristics are
// built from them. An exception can leave the identity partly changed.
void PresetDataId::UpgradeClassification()
{
    if (type.empty())
        type = category;
    // A stored Subtype is kept, and a preset named "Default" gets no derived one.
    if (subtype.empty() && name != "Default")
        DeriveClassification(*this);
    if (const auto renamed = ClassificationUpgradeTables::TypeRenames().find(type);
        renamed != ClassificationUpgradeTables::TypeRenames().end())
        type = renamed->second;
    if (isFactory) {
        RenameFactorySubtype(*this);
        RenameFactoryTags(*this);
        if (subtype == "Ambient Pad")
            subtype = HasTag(*this, "Soundtrack") ? "Atmosphere" : "Classic Synth Pad";
    }
    const bool effect = IsEffect(instrumentId);
    if (characteristics.empty())
        CharacteristicsFromTags(*this, effect);
    if (isFactory && !effect)
        CleanFactoryCharacteristics(*this);
}

} // namespace Ondrel
