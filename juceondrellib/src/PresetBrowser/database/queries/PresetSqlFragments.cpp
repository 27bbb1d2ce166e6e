/*
 * Holds the SQL pieces that are joined into the browser's list, count, characteristics and detail
 * queries, and builds the exact-name condition. Larger pieces are concatenated from smaller ones
 * when the program starts, so a piece must be defined above those that use it, and initialisers in
 * other source files must not rely on these strings. Spaces belong to the pieces themselves, so a
 * changed end or beginning can run two words together. The aliases tie the column lists to the
 * joins: a column can be selected only if the join that introduces its alias is in the statement.
 */
#include "PresetSqlFragments.h"

namespace Ondrel::JuceOndrelLib::PresetSql {

// The order is a contract with PresetListColumn, by which result rows are read. The selects put
// pi.key_id in front at position 0, so pi.name is 1 and a.name is 25. A column inserted in the
// middle shifts all later positions.
const std::string PresetListColumns =
    " pi.name AS pName, t.name AS typeName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, sd.name AS "
    "sdName, p.name AS packName, st.name AS subtypeName, i.name AS iName, pi.key_id AS pID, pi.instrument_key, "
    "pi.favorite, p.factory, pi.mode, f.featured_idx, v.variation_idx, pi.instrument_key_part1, "
    "pi.instrument_key_part2, v1.variation_idx, v2.variation_idx, pi.instrument_version, pi.instrument_version_part1, "
    "pi.instrument_version_part2, pi.polyvane_factory, a.name AS artistName";
// DISTINCT applies to the whole row despite the parentheses, so rows that a join repeats collapse
// only when all selected columns agree.
const std::string SelectDistinctPresets = "SELECT DISTINCT(pi.key_id)," + PresetListColumns;
const std::string SelectPresets = "SELECT pi.key_id," + PresetListColumns;
const std::string SelectVariationParts = "SELECT v.instrument_id, pi.instrument_key_part1, pi.instrument_key_part2";
const std::string FromPresetId = " FROM Preset_Id pi ";
const std::string JoinTypes = "INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 ";
// An outer join: a preset without a subtype stays in the list with a NULL name, whereas the inner
// joins on type, instrument, pack and sound designer drop a preset whose key finds no row.
const std::string JoinSubtypes = "LEFT OUTER JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 ";
const std::string JoinInstruments = "INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
const std::string JoinPacks = "INNER JOIN Packs p ON p.key_id = pi.pack ";
// The preset's own variation must exist, while those of its two parts may be missing and then read
// as NULL.
const std::string JoinVariations =
    "INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id LEFT OUTER JOIN Variations v1 ON v1.key_id "
    "= pi.instrument_variation_part1_key_id LEFT OUTER JOIN Variations v2 ON v2.key_id = "
    "pi.instrument_variation_part2_key_id ";
const std::string JoinSoundDesigners = "INNER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer ";
const std::string JoinArtists = "LEFT JOIN Artists a ON a.key_id = pi.artist ";
// The instrument is tested in ON rather than WHERE, so presets that are not featured stay, with a
// NULL featured_idx that the row reader turns into featured = false.
const std::string JoinFeatured = "LEFT OUTER JOIN Featured f ON f.preset_key = pi.key_id AND f.instrument_key = ?";
// Gives one row per tag, so a preset with three tags comes three times unless the select is
// distinct.
const std::string JoinTags =
    " LEFT JOIN Preset_Tags_V2 pt ON pt.preset_key = pi.key_id LEFT JOIN Tags_V2 tags ON tags.key_id = pt.tag_key ";
// JoinFeatured comes last, so the text ends in "?" with no space, and whatever follows must start
// with one. Its instrument id is bound before the values of later conditions.
const std::string PresetListJoins =
    JoinTypes + JoinSubtypes + JoinInstruments + JoinPacks + JoinVariations + JoinArtists + JoinSoundDesigners +
    JoinFeatured;
const std::string SelectCharacteristics =
    "SELECT DISTINCT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON ct.key_id = "
    "c.type_key ";
const std::string JoinCharacteristicPresets =
    "INNER JOIN Preset_Characteristics pc ON pc.characteristic_key = c.key_id INNER JOIN Preset_Id pi ON pi.key_id = "
    "pc.preset_key INNER JOIN Instruments i ON i.key_id = pi.instrument_key ";
const std::string SelectPresetCharacteristics =
    SelectCharacteristics + JoinCharacteristicPresets + " WHERE pc.preset_key = ?";
const std::string SelectPackName = "SELECT name FROM Packs WHERE key_id = ?";
const std::string PresetDetailsSelect =
    "SELECT pi.key_id, pi.name AS presetName, i.key_id AS instruID, i.version AS instruVers, sd.name AS sdName, "
    "t.name AS typeName, p.name AS pkName, pi.favorite AS pFav, p.factory as pkFactory, pi.comment, pi.mode, "
    "pi.time_last_save, pi.instrument_variation_key_id,pi.hide_in_browser, st.name AS subtypeName, COALESCE(a.name, "
    "'') AS artistName,pi.instrument_key_part1, pi.instrument_key_part2";
const std::string PresetDetailsFrom = " FROM Preset_Id pi ";
const std::string PresetDetailsJoins =
    "INNER JOIN Instruments i ON i.key_id = pi.instrument_key INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 INNER "
    "JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2 INNER JOIN Sound_Designers sd ON sd.key_id = "
    "pi.sound_designer INNER JOIN Packs p ON p.key_id = pi.pack LEFT JOIN Artists a ON a.key_id = pi.artist ";
const std::string SelectPresetDetails = PresetDetailsSelect + PresetDetailsFrom + PresetDetailsJoins;
// Uses the joins of the list, so that a preset the list drops is not counted either, and counts a
// preset once however many rows it yields.
const std::string CountPresets = "SELECT count(DISTINCT pi.key_id) FROM Preset_Id pi " + PresetListJoins;
const std::string JoinMetadata = " LEFT OUTER JOIN Preset_Metadata metadata ON metadata.preset_key = pi.key_id ";
const std::string JoinPresetCharacteristics =
    " JOIN Preset_Characteristics pc ON pi.key_id = pc.preset_key JOIN Characteristics c ON pc.characteristic_key = "
    "c.key_id ";
// Neither a playlist's own copy nor a user preset whose file is away.
const std::string VisibleInBrowser = "(pi.hide_in_browser = 0 AND pi.missing = 0)";
// The plus keeps SQLite from walking the bank's presets through the bank index.
const std::string PresetOfBank = " FROM Preset_Id pi JOIN Packs p ON p.key_id = +pi.pack ";

// For "pi.name" and "Pad" the text is " LOWER(pi.name) = LOWER(?) AND +pi.name = ? " with "Pad"
// bound twice. A row named "PAD" passes the first test and fails the second.
SqlStatement NameIs(const std::string& column, const std::string& name)
{
    // The plus keeps SQLite from putting the bound name in place of the column in the lower-case
    // term, which would leave that term without its index.
    SqlStatement term(" LOWER(" + column + ") = LOWER(");
    term.Bind(name);
    term += ") AND +" + column + " = ";
    term.Bind(name);
    term += " ";
    return term;
}

} // namespace Ondrel::JuceOndrelLib::PresetSql
