/*
 * Gathers the details of one or several selected presets into a single record for all of them.
 * LoadSelectedPresetsInfo empties the record and runs one query over the keys; MergeRow receives
 * each row and passes its columns to MergeField. A field ends up with the value the presets share,
 * or blank with its bit set in differs when they disagree.
 */
#include "SelectedPresetsInfo.h"

#include "PresetBrowserController.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// The text ends inside an open parenthesis that LoadSelectedPresetsInfo fills and closes. Column
// order is a contract with kColumnFields and MergeRow. The inner joins leave out a preset whose
// type, subtype, instrument, sound designer or pack row is missing; a missing artist only gives an
// empty text.
constexpr const char* kSelectedPresetsInfoQuery =
    "SELECT pi.key_id AS pID, pi.comment, pi.name AS pName, pack AS pack_id, i.key_id AS iName, sd.name AS sdName, "
    "COALESCE(a.name, '') AS artist, pi.type_v2 AS type_id, t.name AS typeName, p.name AS pkName, pi.favorite AS "
    "pFav, pi.file_path AS pPath, pi.subtype_v2 AS subtype_id, st.name AS subtype_name, p.factory FROM Preset_Id pi "
    "INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 INNER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 INNER "
    "JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Sound_Designers sd ON sd.key_id = "
    "pi.sound_designer LEFT JOIN Artists a ON a.key_id = pi.artist INNER JOIN Packs p ON p.key_id = pi.pack WHERE "
    "pi.key_id IN (";

// The field each column 1 to 13 of the query is merged into.
constexpr int kColumnFields[] = {SelectedPresetsInfo::kComment,       SelectedPresetsInfo::kName,
                                 SelectedPresetsInfo::kPackKey,       SelectedPresetsInfo::kInstrumentKey,
                                 SelectedPresetsInfo::kSoundDesigner, SelectedPresetsInfo::kArtist,
                                 SelectedPresetsInfo::kTypeKey,       SelectedPresetsInfo::kTypeName,
                                 SelectedPresetsInfo::kPackName,      SelectedPresetsInfo::kFavorite,
                                 SelectedPresetsInfo::kFilePath,      SelectedPresetsInfo::kSubtypeKey,
                                 SelectedPresetsInfo::kSubtypeName};
// Column 0 is the key, 1 to 13 are merged fields and 14 is the factory flag: 1 + 13 + 1 = 15.
constexpr int kColumnCount = 15;

int MergeRow(void* user, int columnCount, char** texts, char**)
{
    if (columnCount != kColumnCount)
        return 0;
    auto& info = *static_cast<SelectedPresetsInfo*>(user);
    // A NULL column arrives as a null pointer, from which a std::string must not be built.
    const auto text = [texts](int column) { return std::string(texts[column] != nullptr ? texts[column] : ""); };
    info.keys.push_back(text(0));
    for (int column = 1; column <= 13; ++column)
        info.MergeField(kColumnFields[column - 1], text(column));
    // One factory preset is enough to set the flag for the whole selection.
    if (text(14) == "1")
        info.factory = true;
    return 0;
}

} // namespace

SelectedPresetsInfo::SelectedPresetsInfo(int key, PresetBrowserController& controller)
{
    LoadSelectedPresetsInfo(*this, {key}, controller);
}

std::string& SelectedPresetsInfo::FieldAt(int index)
{
    switch (index) {
    case kName: return name;
    case kTypeKey: return typeKey;
    case kTypeName: return typeName;
    case kSubtypeKey: return subtypeKey;
    case kSubtypeName: return subtypeName;
    case kPackKey: return packKey;
    case kPackName: return packName;
    case kSoundDesigner: return soundDesigner;
    case kArtist: return artist;
    case kInstrumentKey: return instrumentKey;
    case kFavorite: return favorite;
    case kFilePath: return filePath;
    case kComment: return comment;
    default: return other;
    }
}

// "Bass" then "Bass" keeps "Bass"; "Bass" then "Lead" blanks the field and sets its bit. A further
// "Bass" stops at that bit, otherwise the blank field would take it as a first value.
void SelectedPresetsInfo::MergeField(int index, const std::string& value)
{
    const bool known = index >= 0 && index < kFieldCount;
    if (known && differs.test(static_cast<size_t>(index)))
        return;
    std::string& field = FieldAt(index);
    if (field == value)
        return;
    if (field.empty()) {
        field = value;
        return;
    }
    field.clear();
    if (known)
        differs.set(static_cast<size_t>(index));
}

void LoadSelectedPresetsInfo(SelectedPresetsInfo& info, const std::vector<int>& keys,
                             PresetBrowserController& controller)
{
    // Bits left in differs would keep MergeField from filling those fields, so they are reset
    // along with the texts.
    for (int index = 0; index < SelectedPresetsInfo::kFieldCount; ++index)
        info.FieldAt(index).clear();
    info.keys.clear();
    info.characteristics.clear();
    info.factory = false;
    info.playlistPreset = false;
    info.artistCleared = false;
    info.spareText.clear();
    info.differs.reset();
    if (keys.empty())
        return;
    // The keys are bound as values, not written into the query. A key without a matching row adds
    // nothing, so info.keys can be shorter than keys.
    SqlValues values(keys.begin(), keys.end());
    const SqlStatement list = JoinPlaceholders(",", values);
    controller.GetModel().GetDatabase().execute(kSelectedPresetsInfoQuery + list.Text() + ")", list.Values(), MergeRow,
                                                &info);
}

} // namespace Ondrel::JuceOndrelLib
