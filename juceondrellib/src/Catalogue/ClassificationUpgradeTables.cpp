/*
 * Holds fixed lookup tables for moving old preset classifications to the current words, and one
 * rule on instrument ids. Nothing here applies them: a caller looks a word up and decides what a
 * miss means. The tables depend on each other's spelling, so the order of use matters. "SFX" is a
 * key of TagSubtypes but is renamed by TypeRenames, while "Brass & Winds" is a key of
 * SubtypeRenamesByType only in its renamed form.
 */
#include "Catalogue/ClassificationUpgradeTables.h"

namespace Ondrel {

// The same tag can lead to different Subtypes: "Dark" gives "Sub Bass" under "Bass" but "Ambient
// Pad" under "Pad".
const ClassificationUpgradeTables::TextMap* ClassificationUpgradeTables::TagSubtypes(const std::string& table)
{
    static const std::map<std::string, TextMap> tables{
        {"Bass",
         {{"Aggressive", "Hard Bass"},
          {"Dark", "Sub Bass"},
          {"Digital", "Digital Bass"},
          {"Hard", "Hard Bass"},
          {"Quiet", "Sub Bass"},
          {"Short", "Plucked Bass"}}},
        {"Lead",
         {{"Aggressive", "Hard Lead"},
          {"Ambient", "Soft Lead"},
          {"Dark", "Soft Lead"},
          {"Ensemble", "Poly Lead"},
          {"Funky", "Solo Lead"},
          {"Hard", "Hard Lead"},
          {"Quiet", "Soft Lead"},
          {"Short", "Plucked Lead"},
          {"Simple", "Solo Lead"},
          {"Soft", "Soft Lead"}}},
        {"Pad",
         {{"Acid", "Bright Pad"},
          {"Aggressive", "Bright Pad"},
          {"Ambient", "Ambient Pad"},
          {"Bizarre", "Evolving Pad"},
          {"Bright", "Bright Pad"},
          {"Complex", "Evolving Pad"},
          {"Dark", "Ambient Pad"},
          {"Digital", "Bright Pad"},
          {"Hard", "Bright Pad"},
          {"Long", "Ambient Pad"},
          {"Quiet", "Ambient Pad"},
          {"Simple", "Ambient Pad"},
          {"Soft", "Ambient Pad"},
          {"Soundtrack", "Evolving Pad"}}},
        {"SFX", {{"Ambient", "Ambient SFX"}, {"Noise", "Noise"}, {"Soundtrack", "Soundtrack"}}},
        {"Strings", {{"Ensemble", "String Ensemble"}, {"Long", "Bowed Strings"}, {"Short", "Plucked Strings"}}},
    };
    // find is used because operator[] would insert a missing name, which a const map does not
    // allow. The returned address stays valid, as the map never changes.
    const auto found = tables.find(table);
    return found == tables.end() ? nullptr : &found->second;
}

// No new name is also an old one, so a single pass is enough. Two old names share "Drums", so the
// mapping cannot be reversed.
const ClassificationUpgradeTables::TextMap& ClassificationUpgradeTables::TypeRenames()
{
    static const TextMap renames{{"Percussive", "Drums"}, {"Percussion", "Drums"},  {"Brass", "Brass & Winds"},
                                 {"Synth Lead", "Lead"},  {"SFX", "Sound Effects"}, {"Guitar", "Keys"}};
    return renames;
}

const std::map<std::string, ClassificationUpgradeTables::TextMap>& ClassificationUpgradeTables::SubtypeRenamesByType()
{
    static const std::map<std::string, TextMap> renames{
        {"Piano",
         {{"Grand Piano", "Acoustic Grand"},
          {"Upright Piano", "Acoustic Upright"},
          {"Cinematic Piano", "Hybrid"},
          {"Creative Piano", "Hybrid"}}},
        {"Brass & Winds",
         {{"Orchestral Brass", "Brass Acoustic"},
          {"Creative Brass", "Brass Hybrid"},
          {"Wind Ensemble", "Winds Hybrid"},
          {"Woodwind", "Winds Acoustic"},
          {"Synth Brass", "Brass Synth"}}},
    };
    return renames;
}

// Each new tag is a word of the instruments' table in CharacteristicsTable, in its exact spelling.
const ClassificationUpgradeTables::TextMap& ClassificationUpgradeTables::TagRenames()
{
    static const TextMap renames{{"Soundscapes", "Soundscape"},
                                 {"Sequence", "Sequence/Loop"},
                                 {"Overdrive", "Distorted"},
                                 {"Pop/Rock", "Pop"},
                                 {"Hip Hop / Trap", "Hip Hop/Trap"}};
    return renames;
}

// "Aggressive", "Long" and "Quiet" are also keys in TagSubtypes, so a Subtype has to be derived
// from them before they are dropped.
const std::set<std::string>& ClassificationUpgradeTables::DroppedTags()
{
    static const std::set<std::string> dropped{"Aggressive", "Arpeggio", "Kick",  "Synth Choir", "Woodwind",
                                               "Initial",    "Long",     "Phase", "Quiet"};
    return dropped;
}

bool ClassificationUpgradeTables::KeepsAcousticBrassWinds(int instrumentId)
{
    static const std::set<int> ids{22, 26, 35, 53, 69, 71, 77, 78, 82, 84};
    // Ids above 85 qualify without being listed, so 86 gives true, 85 gives false and 84 is true
    // through the set.
    return instrumentId > 85 || ids.count(instrumentId) != 0;
}

} // namespace Ondrel
