/*
 * Hands out two fixed vocabularies, one for instruments and one for effects, as references to maps
 * that are built once and then shared by all callers. The choice between them is left to
 * InstrumentCatalogue, which knows the category of the plug-in's own entry; none of the words come
 * from there. The two vocabularies are written out separately, so a change to a word they share
 * has to be made in both.
 */
#include "Catalogue/CharacteristicsTable.h"

#include "Catalogue/InstrumentCatalogue.h"

namespace Ondrel {

// std::map sorts its keys, so iterating gives Characteristics, Genres, Styles and not the order
// written below. Inside a key the vector keeps the written order.
const CharacteristicsTable::Table& CharacteristicsTable::Instruments()
{
    // A function-local static is built on the first call, guarded by the language against
    // concurrent first calls, and lives until the program exits, so a caller may keep the
    // reference.
    static const Table table{
        {"Characteristics",
         {"Acoustic",    "Additive",  " Ad Libs",     "Amp",           "Analog",    "Arpeggiated", "Chord",  "Delay",
          "Digital",     "Distorted", "Dry",          "Ensemble",      "Evolving",  "Filtered",    "FM",     "Gated",
          "Glide",       "Glitch",    "Granular",     "Hoover",        "Hybrid",    "Layered",     "Leslie", "Long",
          "Multi/Split", "Natural",   "Noise",        "Phrases",       "Processed", "Random",      "Reese",  "Reverb",
          "Reversed",    "Rise",      "Sample-based", "Sequence/Loop", "Short",     "Slow Attack", "Solo",   "Stab",
          "Synced",      "Synth",     "Transient",    "Tribute",       "Vibrato",   "Wah"}},
        {"Styles", {"Acid", "Airy",  "Atmospheric", "Bizarre", "Bright",     "Classic", "Clean",  "Complex", "Dark",
                    "Deep", "Dirty", "Funky",       "Hard",    "Harsh",      "Huge",    "Mellow", "Melodic", "Punchy",
                    "Sad",  "Sharp", "Simple",      "Soft",    "Soundscape", "Thin",    "Warm"}},
        {"Genres",
         {"60s",         "70s",         "80s",        "90s",         "Ambient",      "Bass Music",  "Berlin",
          "Breakbeat",   "Chiptune",    "Cinematic",  "Classical",   "Disco",        "Detroit",     "Downtempo",
          "Drum & Bass", "Dub/Reggae",  "Dubstep",    "Electro",     "Experimental", "Footwork",    "Funk",
          "Fusion",      "Future Bass", "Game Audio", "Grime",       "Hard Techno",  "Heavy Metal", "Hip Hop/Trap",
          "House",       "IDM",         "Industrial", "Indie Dance", "Jazz/Blues",   "Jungle",      "Latin",
          "Lofi",        "Minimal",     "Modern",     "Pop",         "Psytrance",    "Reggaeton",   "Rock",
          "Soundtrack",  "Soul/R&B",    "Synthwave",  "Techno",      "Trance",       "Trip Hop",    "Tropical House",
          "UK Garage",   "World"}},
    };
    return table;
}

// Some words are spelled differently from the instruments' ones: the genre is "Hip Hop / Trap"
// here and "Hip Hop/Trap" there, and "Reverse" here stands against "Reversed" there. A word taken
// from one table can therefore fail an exact comparison with the other.
const CharacteristicsTable::Table& CharacteristicsTable::Effects()
{
    static const Table table{
        {"Characteristics",
         {"Acoustic",      "Bass",         "Digital",      "Distorted",  "Drums",       "Envelope Follower",
          "Evolving",      "Feedback",     "Filtered",     "Gated",      "Guitar",      "Keys",
          "LFO",           "Long Release", "Mechanical",   "Mono",       "Noise",       "Orchestral",
          "Parallel",      "Piano",        "Plucks",       "Random",     "Resonant",    "Reverse",
          "Rhythmic",      "Rotating",     "Sequenced",    "Short Tail", "Side Chain",  "Solid State",
          "Sound Effects", "Synth",        "Tempo-Synced", "Threshold",  "Transformer", "Transient",
          "Triggered",     "Tube",         "Vocals"}},
        {"Styles",
         {"Airy",   "Atmospheric", "Bizarre",  "Bright", "Chaotic", "Dark",   "Dusty",    "Fast",     "Glitchy",
          "Harsh",  "Hissy",       "Hypnotic", "Loud",   "Lush",    "Mellow", "Metallic", "Piercing", "Pulsating",
          "Sci-Fi", "Shimmer",     "Slammed",  "Slow",   "Subtle",  "Thick",  "Thin",     "Warm",     "Wide"}},
        {"Genres",
         {"60s",         "70s",          "80s",           "90s",        "Ambient",      "Bass Music",  "Berlin",
          "Breakbeat",   "Chiptune",     "Cinematic",     "Classical",  "Detroit",      "Disco",       "Downtempo",
          "Drum & Bass", "Dub / Reggae", "Dubstep",       "Electro",    "Experimental", "Footwork",    "Funk",
          "Fusion",      "Future Bass",  "Game Audio",    "Grime",      "Hard Techno",  "Heavy Metal", "Hip Hop / Trap",
          "House",       "IDM",          "Indie Dance",   "Industrial", "Jazz / Blues", "Jungle",      "Lofi",
          "Minimal",     "Modern",       "Neo-Classical", "Pop",        "Psytrance",    "Reggaeton",   "Rock",
          "Soul / R&B",  "Soundtrack",   "Synthwave",     "Techno",     "Trance",       "Trip Hop",    "Tropical House",
          "UK Garage",   "World"}},
    };
    return table;
}

// The category is read again on each call and not cached. With the shipped rows entry 5 has
// category 1, so the result is Instruments(); once a fixture sets that category to 9, the next
// call gives Effects().
const CharacteristicsTable::Table& CharacteristicsTable::ForOwnKind()
{
    // Both branches are references to the same type, so no map is copied, and only the chosen
    // table gets built.
    return InstrumentCatalogue::OwnIsEffect() ? Effects() : Instruments();
}

} // namespace Ondrel
