/*
 * Supplies the shipped contents of the catalogue: the rows by id and the maps and lists keyed by
 * the same ids. Helper functions build the larger parts by value, and the constructor of Tables
 * puts them together with the short ones written in place. The parts refer to each other by number
 * and by exact text, so moving an id or respelling a name in one place means checking the others.
 */
#include "Catalogue/InstrumentCatalogueTables.h"

#include "Catalogue/PresetTaxonomy.h"

namespace Ondrel {

namespace {

// Presets and the database store these ids: a row may change its texts, never
// its place. Effects have category 9 and no suffix; older editions of an
// instrument share its name and carry their version in their keys. Built
// inside the catalogue's own first use, so that a look-up made during static
// initialisation never meets a namespace-scope table not yet constructed.
std::array<InstrumentCatalogue::Entry, InstrumentCatalogue::kEntryCount> ShippedRows()
{
    // A row's position is its id; the numbers in the comments are not checked by anything. Too
    // many rows fail to compile, but too few leave empty entries at the end without an error. The
    // fields are name, version, slug, category, suffix and urlSlug. Suffix and version together
    // must keep full names distinct: row 1 has the suffix " " and version 4 and gives "Polyvane
    // 4", while row 60 gives "Polyvane V". The category of row 5 also decides whether the plug-in
    // counts as an effect.
    return {{
        /*   0 */ {},
        /*   1 */ {InstrumentCatalogue::PresetLibraryHostName, 4, "polyvane4", 8, " ", ""},
        /*   2 */ {"Amberlin", 1, "amberlin", 1, " V", "amberlin"},
        /*   3 */ {"Marrowin", 1, "marrowin1", 1, " V", "marrowin-1"},
        /*   4 */ {"Dovrel", 1, "dovrel1", 1, " V", "dovrel-1"},
        /*   5 */ {"Orvex", 3, "orvex", 1, " V", "orvex"},
        /*   6 */ {"Kestrine", 1, "kestrine1", 2, " V", "kestrine-1"},
        /*   7 */ {"Twinfold", 1, "twinfold1", 1, " V", "twinfold-1"},
        /*   8 */ {"Ambrel", 2, "ambrel2", 1, " V", "ambrel-2"},
        /*   9 */ {"Vespine", 1, "vespine1", 2, " V", "vespine-1"},
        /*  10 */ {"Corvane", 1, "corvane", 1, " V", "corvane"},
        /*  11 */ {"Bravik", 2, "bravik", 2, " V", "bravik"},
        /*  12 */ {"Sarabel Strings", 1, "sarabelstrings", 6, " V", "sarabel-strings"},
        /*  13 */ {"Hexmoor", 2, "hexmoor", 1, " V", "hexmoor"},
        /*  14 */ {"Orlanda Combo", 1, "orlandacombo", 4, " V", "orlanda-combo"},
        /*  15 */ {"Dusmere", 1, "dusmere", 2, "", "dusmere"},
        /*  16 */ {"Grandwyn", 1, "grandwyn1", 3, " V", "grandwyn-1"},
        /*  17 */ {"Tessaly", 1, "tessaly1", 2, " V", "tessaly-1"},
        /*  18 */ {"Brumel", 1, "brumel1", 1, " V", "brumel-1"},
        /*  19 */ {"Elvaro", 1, "elvaro", 1, " V", "elvaro"},
        /*  20 */ {"Tamsel Echo", 1, "tamselecho", 9, "", "tamsel-echo"},
        /*  21 */ {"Faldric", 2, "faldric", 2, " V", "faldric"},
        /*  22 */ {"Tinctor", 6, "tinctor", 2, "", "tinctor"},
        /*  23 */ {"Gorvath", 1, "gorvath", 1, " V", "gorvath"},
        /*  24 */ {"Hessan", 1, "hessan", 1, " V", ""},
        /*  25 */ {"Ildrin", 1, "ildrin", 2, " V", "ildrin"},
        /*  26 */ {"Sunvale", 1, "sunvale", 7, " V", "sunvale"},
        /*  27 */ {"Jorvale", 1, "jorvale", 1, " V", "jorvale"},
        /*  28 */ {"Grandwyn", 2, "grandwyn2", 3, " V", "grandwyn-2"},
        /*  29 */ {"Kelmor Phaser", 1, "kelmorphaser", 9, "", "kelmor-phaser"},
        /*  30 */ {"Lisset Chorus", 1, "lissetchorus", 9, "", "lisset-chorus"},
        /*  31 */ {"Morvane", 1, "morvane", 1, " V", "morvane"},
        /*  32 */ {"Nessly Voices", 1, "nesslyvoices", 5, " V", "nessly-voices"},
        /*  33 */ {"Ostrel Flanger", 1, "ostrelflanger", 9, "", "ostrel-flanger"},
        /*  34 */ {"Pellion", 1, "pellion", 2, " V", "pellion"},
        /*  35 */ {"Quorvin Winds", 1, "quorvinwinds", 8, " V", "quorvin-winds"},
        /*  36 */ {"Rastel", 1, "rastel", 1, " V", "rastel"},
        /*  37 */ {"Selvar", 1, "selvar", 2, " V", "selvar"},
        /*  38 */ {"Brumel", 2, "brumel2", 1, " V", "brumel-2"},
        /*  39 */ {"Tormel", 1, "tormel", 10, " V", ""},
        /*  40 */ {"Ulvane Reverb", 1, "ulvanereverb", 9, "", "ulvane-reverb"},
        /*  41 */ {"Vandrel Drive", 1, "vandreldrive", 9, "", "vandrel-drive"},
        /*  42 */ {"Wexmoor Filter", 1, "wexmoorfilter", 9, "", "wexmoor-filter"},
        /*  43 */ {"Yarrowin", 1, "yarrowin", 2, " V", "yarrowin"},
        /*  44 */ {"Zelbrin Compressor", 1, "zelbrincompressor", 9, "", "zelbrin-compressor"},
        /*  45 */ {"Aldane Tremolo", 1, "aldanetremolo", 9, "", "aldane-tremolo"},
        /*  46 */ {"Bellrow Crusher", 1, "bellrowcrusher", 9, "", "bellrow-crusher"},
        /*  47 */ {"Cindral", 1, "cindral", 8, " V", "cindral"},
        /*  48 */ {"Varlock 12", 1, "varlock12", 1, "", "varlock-12"},
        /*  49 */ {"Delvin", 1, "delvin", 2, " V", "delvin"},
        /*  50 */ {"Stackmere", 1, "stackmere", 8, " V", "stackmere"},
        /*  51 */ {"Emberwick", 1, "emberwick", 2, " V", "emberwick"},
        /*  52 */ {"Fennoway", 1, "fennoway", 1, " V", "fennoway"},
        /*  53 */ {"Galloran", 1, "galloran", 7, " V", "galloran"},
        /*  54 */ {"Harlen Saturator", 1, "harlensaturator", 9, "", "harlen-saturator"},
        /*  55 */ {"Istrel Limiter", 1, "istrellimiter", 9, "", "istrel-limiter"},
        /*  56 */ {"Jovel Gate", 1, "jovelgate", 9, "", "jovel-gate"},
        /*  57 */ {"Kindris", 1, "kindris", 2, " V", "kindris"},
        /*  58 */ {"Twinfold", 2, "twinfold2", 1, " V", "twinfold-2"},
        /*  59 */ {"Tessaly", 2, "tessaly2", 2, " V", "tessaly-2"},
        /*  60 */ {InstrumentCatalogue::PresetLibraryHostName, 5, "polyvane", 8, " V", "polyvane"},
        /*  61 */ {"Lorrin Pitch", 1, "lorrinpitch", 9, "", "lorrin-pitch"},
        /*  62 */ {"Merrowind", 1, "merrowind", 1, " V", "merrowind"},
        /*  63 */ {"Nydel Ring", 1, "nydelring", 9, "", "nydel-ring"},
        /*  64 */ {"Orrin EQ", 1, "orrineq", 9, "", "orrin-eq"},
        /*  65 */ {"Pavrel", 1, "pavrel", 2, " V", "pavrel"},
        /*  66 */ {"Quillon", 4, "quillon", 2, "", "quillon"},
        /*  67 */ {"Rellan", 1, "rellan", 1, " V", "rellan"},
        /*  68 */ {"Kestrine", 2, "kestrine2", 2, " V", "kestrine-2"},
        /*  69 */ {"Trovell Sampler", 1, "trovellsampler", 7, " V", "trovell-sampler"},
        /*  70 */ {"Ulmont Choir", 1, "ulmontchoir", 5, " V", "ulmont-choir"},
        /*  71 */ {"Vessamine", 1, "vessamine", 6, "", "vessamine"},
        /*  72 */ {"Dovrel", 2, "dovrel2", 1, " V", "dovrel-2"},
        /*  73 */ {"Grandwyn", 3, "grandwyn3", 3, " V", "grandwyn-3"},
        /*  74 */ {"Wendral Organ", 1, "wendralorgan", 4, " V", "wendral-organ"},
        /*  75 */ {"Xanthel", 1, "xanthel", 2, " V", "xanthel"},
        /*  76 */ {"Yelvane", 1, "yelvane", 1, " V", "yelvane"},
        /*  77 */ {"Cinderfall Keys", 1, "cinderfallkeys", 3, "", "cinderfall-keys"},
        /*  78 */ {"Cinderfall Bass", 1, "cinderfallbass", 7, "", "cinderfall-bass"},
        /*  79 */ {"Zoravel Delay", 1, "zoraveldelay", 9, "", "zoravel-delay"},
        /*  80 */ {"Arbelle", 1, "arbelle", 2, " V", "arbelle"},
        /*  81 */ {"Bramwick", 1, "bramwick", 1, " V", "bramwick"},
        /*  82 */ {"Calderine", 1, "calderine", 6, "", "calderine"},
        /*  83 */ {"Durnwell", 1, "durnwell", 2, " V", "durnwell"},
        /*  84 */ {"Eskarow", 1, "eskarow", 5, "", "eskarow"},
        /*  85 */ {"Fenwyth", 1, "fenwyth", 10, " V", ""},
        /*  86 */ {"Glimmerick", 1, "glimmerick", 7, "", "glimmerick"},
        /*  87 */ {"Harrowind", 1, "harrowind", 2, " V", "harrowind"},
        /*  88 */ {"Vespine", 2, "vespine2", 2, " V", "vespine-2"},
        /*  89 */ {"Islewren", 1, "islewren", 1, " V", "islewren"},
        /*  90 */ {"Jarvel Reverb", 1, "jarvelreverb", 9, "", "jarvel-reverb"},
        /*  91 */ {"Kilverin", 1, "kilverin", 2, " V", "kilverin"},
        /*  92 */ {"Lanthorne", 1, "lanthorne", 8, " V", "lanthorne"},
        /*  93 */ {"Mirrelow", 1, "mirrelow", 1, " V", "mirrelow"},
        /*  94 */ {"Marrowin", 2, "marrowin2", 1, " V", "marrowin-2"},
        /*  95 */ {"Nerrivel Chorus", 1, "nerrivelchorus", 9, "", "nerrivel-chorus"},
        /*  96 */ {"Ombrelle", 1, "ombrelle", 7, "", "ombrelle"},
        /*  97 */ {"Pelthorn", 1, "pelthorn", 2, " V", "pelthorn"},
        /*  98 */ {"Quenmoor", 1, "quenmoor", 1, " V", "quenmoor"},
        /*  99 */ {"Rindell Echo", 1, "rindellecho", 9, "", "rindell-echo"},
        /* 100 */ {"Sallowyn Widener", 1, "sallowynwidener", 9, "", "sallowyn-widener"},
        /* 101 */ {"Tivarne", 1, "tivarne", 10, "", "tivarne"},
        /* 102 */ {"Umberlay", 1, "umberlay", 2, " V", "umberlay"},
        /* 103 */ {"Ambrel", 3, "ambrel3", 1, " V", "ambrel-3"},
        /* 104 */ {"Velloran Shimmer", 1, "velloranshimmer", 9, "", "velloran-shimmer"},
    }};
}

// The product series whose presets ship as one bank of the host and of its
// two instruments.
constexpr const char* kSeriesBank = "Cinderfall Series";

// Entry 26's three edit modes are all named after it.
std::map<int32_t, InstrumentCatalogue::VariationInfo> ShippedVariations(const std::string& editModes)
{
    // A name's place in the list is its variation index, so the order matters: index 1 is "Mono"
    // here but "MonoToStereo" in the two lists below, and "Mono" is index 2 in the three-way list.
    // The listVariations flag is not given and stays false, here and in the two explicit rows, so
    // with the shipped tables each id counts as one entry in flat lists.
    const InstrumentCatalogue::VariationInfo stereoMono{"Variations", {"Stereo", "Mono"}};
    const InstrumentCatalogue::VariationInfo threeWays{"Variations", {"Stereo", "MonoToStereo", "Mono"}};
    const InstrumentCatalogue::VariationInfo stereoOnly{"Variations", {"Stereo", "MonoToStereo"}};
    // Id 0 has a row of its own, so FindVariation(0) is not null. The row of 26 repeats one name
    // three times to keep the indices 0 to 2 valid. Its parameter name is a fixed text starting
    // with the "Voice1_" prefix that GetPartPrefixAndName gives for part 1, and it does not follow
    // a change of the entry's name.
    std::map<int32_t, InstrumentCatalogue::VariationInfo> variations{
        {0, {"", {"Undefined"}}},
        {26, {"Voice1_Sunvale_Voice_EditMode", {editModes, editModes, editModes}}},
    };
    // These three loops together cover each category 9 row exactly once, so a new effect row needs
    // its id added to one of them or FindVariation gives null for it.
    for (const int32_t id : {20, 29, 30, 33, 40, 41, 42, 44, 45, 46, 54, 55, 56, 61, 63, 64})
        variations.emplace(id, stereoMono);
    // emplace leaves an existing key alone, so an id put into two groups would keep the first list
    // without any error.
    for (const int32_t id : {79, 90, 99})
        variations.emplace(id, threeWays);
    for (const int32_t id : {95, 100, 104})
        variations.emplace(id, stereoOnly);
    return variations;
}

// A list found here is used instead of the general one, which is why each repeats the factory
// bank. Lists without the vintage bank, such as that of 48, leave that bank out for their
// instrument.
std::map<uint32_t, std::vector<std::string>> ShippedFactoryBanks()
{
    const std::string factory = PresetTaxonomy::FactoryBank;
    const std::string vintage = PresetTaxonomy::VintageFactoryBank;
    // The vectors keep the written order, and GetFactoryBankNames returns them as they are. The
    // series bank stands in the lists of 60, 77 and 78 through one constant, so its spelling
    // cannot drift between them.
    return {
        {22, {factory, vintage, "Tinctor 2.0", "Tinctor 3.0", "Tinctor 3.5", "Tinctor 4.0", "Tinctor 5.0", "Tinctor 6.0"}},
        {48, {factory, "Factory 2.0", "Factory 3.0", "Varlock 12 Factory"}},
        {InstrumentCatalogue::kPolyvaneId,
         {factory, vintage, "Tinctor 2.0", "Tinctor 3.0", "Tinctor 3.5", "Tinctor 4.0", "Quillon 2.0", "Quillon 3.0",
          "Tinctor 5.0", "Tinctor 6.0", kSeriesBank}},
        {66, {factory, "Quillon 2.0", "Quillon 3.0", "Quillon 4.0"}},
        {77, {factory, kSeriesBank}},
        {78, {factory, kSeriesBank}},
    };
}

} // namespace

// Members are initialised in the order the struct declares them, not in the order written here. As
// variations reads entries[26].name, entries has to be declared before it. Being unversioned
// alters the full name only for 22, 60 and 66, whose versions are 2 or more: without it 22 would
// read "Tinctor6". The display names are all different, so an alias leads back to one entry. Each
// rename target is a current full name that GetIdFromFullName resolves, here to 60, 12 and 86. The
// excluded map is not set and starts empty.
InstrumentCatalogue::Tables::Tables()
    : entries(ShippedRows()),
      unversioned{15, 22, 48, 60, 66, 71, 77, 78, 82, 84, 86, 96, 101},
      variations(ShippedVariations(entries[26].name)),
      displayNames{{12, "Sarabel"}, {14, "Orlanda"}, {32, "Nessly"},  {48, "Varlock"}, {kPolyvaneId, "Multi"},
                   {69, "Sampler"}, {70, "Ulmont"},  {74, "Wendral"}, {77, "CF Keys"}, {78, "CF Bass"}},
      renames{{"Polyvane 4", "Polyvane V"}, {"Sarabel Ensemble V", "Sarabel Strings V"}, {"Glimmer Box", "Glimmerick"}},
      factoryBanks(ShippedFactoryBanks()),
      effectFactoryBanks{PresetTaxonomy::FactoryBank, "Mono", "Stereo", "MonoToStereo"},
      instrumentFactoryBanks{PresetTaxonomy::FactoryBank, PresetTaxonomy::VintageFactoryBank}
{
}

} // namespace Ondrel
