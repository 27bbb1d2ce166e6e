/*
 * Writes a YAML sheet about the selected presets into the export folder, mixing fixed placeholder
 * lines with values counted from the presets. Run takes the selection and the task inputs, opens
 * the output, lets Write fill it and reports success only after the commit. Write goes over the
 * presets four times, for designers, names, types and instruments, and moves the progress bar by a
 * quarter in each pass. Slugs and versions come from the instrument catalogue, where an unknown id
 * yields an empty slug and version 0 instead of stopping the export.
 */
#include "StoreSheetExport.h"

#include <algorithm>
#include <locale>
#include <map>
#include <ostream>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetDataId.h"
#include "files/ReplacedFileStream.h"
#include "ExportFiles.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr const char* kIndent = "  ";
// Serves twice in the host section: it is the host that is always listed, and its catalogue
// version is also the one printed for the player slugs.
constexpr uint32_t kSheetHostId = 60;

std::string SlugOf(uint32_t id)
{
    const InstrumentCatalogue::Entry* entry = InstrumentCatalogue::GetEntry(id);
    return entry == nullptr ? std::string() : entry->urlSlug;
}

uint32_t VersionOf(uint32_t id)
{
    const InstrumentCatalogue::Entry* entry = InstrumentCatalogue::GetEntry(id);
    return entry == nullptr ? 0U : entry->version;
}

uint32_t IdOf(const PresetDataId& preset) { return static_cast<uint32_t>(preset.instrumentId); }

// Lowers a copy in place through the ctype facet of the global locale, one char at a time, so
// "Bass" becomes "bass" and the caller's text stays as it was.
std::string Lowered(const std::string& text)
{
    std::string lowered = text;
    const auto& facet = std::use_facet<std::ctype<char>>(std::locale());
    facet.tolower(lowered.data(), lowered.data() + lowered.size());
    return lowered;
}

// std::all_of is true for an empty range, so an empty selection matches whichever id is asked for.
bool AllOf(const std::vector<PresetDataId>& presets, uint32_t id)
{
    return std::all_of(presets.begin(), presets.end(), [id](const PresetDataId& preset) { return IdOf(preset) == id; });
}

// Instruments whose presets the keyboard host cannot play.
bool NeedsNoKeyboard(const std::vector<PresetDataId>& presets)
{
    static const uint32_t kExcluded[] = {4, 6, 7, 16, 17, 18, 28, 35, 92};
    return std::any_of(presets.begin(), presets.end(), [](const PresetDataId& preset) {
        return std::find(std::begin(kExcluded), std::end(kExcluded), IdOf(preset)) != std::end(kExcluded);
    });
}

} // namespace

void StoreSheetExport::Run()
{
    mController.SetStatus("Exporting to .Yaml", Warning);
    const std::vector<PresetDataId> presets = mController.GetSelectedPresets();
    // One copy of the inputs serves both the file path and the closing message, so the two name
    // the same pack.
    const TaskInputs inputs = mController.Inputs();
    ReplacedFileStream out(ExportFiles::PathInFolder(inputs.exportFolder, inputs.pack, "_info.yml"));
    if (!out.Writable()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    Write(out, presets);
    // Success may be reported only after this returns true. A failed commit ends with the same
    // error text as a file that could not be opened.
    if (!out.Commit()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    mController.SetProgress(1.0);
    mController.SetStatus("Successfully exported " + inputs.pack + " to .YAML", Success);
}

void StoreSheetExport::Write(std::ostream& out, const std::vector<PresetDataId>& presets) const
{
    // Four passes of N presets make 4 * N steps of 0.25 / N, which add up to 1: with 8 presets, 32
    // steps of 0.03125. An empty selection gets step 0 to avoid dividing by zero, and Run sets the
    // bar to 1.0 at the end.
    const double step = presets.empty() ? 0.0 : 0.25 / static_cast<double>(presets.size());
    const auto advance = [this, step] { mController.SetProgress(mController.GetProgress() + step); };
    // Adds the base indent to each line, so a text that starts with two spaces of its own, such as
    // a list item, ends up four spaces deep.
    const auto line = [&out](const std::string& text) { out << kIndent << text << '\n'; };

    std::string designers;
    for (const PresetDataId& preset : presets) {
        if (!preset.soundDesigner.empty() && designers.find(preset.soundDesigner) == std::string::npos)
            designers += preset.soundDesigner + " , ";
        // Stands outside the condition, because presets without a designer or with one already
        // listed count towards this pass's quarter too.
        advance();
    }
    out << "---\n";
    line("product_id: TBD");
    line("slug: TBD");
    line("is_inapp: true");
    line("name: " + mController.Inputs().pack);
    line("baseline: TBD");
    line("intro_phrase: TBD");
    line("sound_designer: " + designers);
    line("preset_count: " + std::to_string(presets.size()));
    line("price: 500");
    line("title_color: 0xFFFF0000");
    line("bg_color: 0xFFFF0000");
    line("description: TBD");
    out << '\n';
    line("previewable: ");
    for (int item = 0; item < 5; ++item)
        line("  - ");
    out << '\n';
    line("subgenres: ");
    line("  - genre: TBD");
    line("    subgenre: TBD");
    out << '\n';
    line("all_presets: ");
    for (const PresetDataId& preset : presets) {
        line("  - " + preset.name);
        advance();
    }
    out << '\n';

    line("sounds_distribution: ");
    // The map sorts by type, so the output does not depend on the preset order: Pad, Bass, Pad
    // gives bass 1, then pad 2.
    std::map<std::string, int> types;
    for (const PresetDataId& preset : presets) {
        ++types[preset.type];
        advance();
    }
    for (const auto& [type, count] : types) {
        line("  - type: " + Lowered(type));
        line("    nb: " + std::to_string(count));
    }
    out << '\n';

    line("plugins_distribution: ");
    // Keyed by the numeric id, so the entries follow id order and not the order of their slugs.
    std::map<uint32_t, int> instruments;
    for (const PresetDataId& preset : presets) {
        ++instruments[IdOf(preset)];
        advance();
    }
    for (const auto& [id, count] : instruments) {
        line("  - slug: " + SlugOf(id));
        line("    version: " + std::to_string(VersionOf(id)));
        line("    nb: " + std::to_string(count));
    }
    out << '\n';

    line("hosts: ");
    std::vector<uint32_t> hosts{kSheetHostId};
    // Each of these hosts is added only if the whole selection belongs to that one instrument. A
    // non-empty selection can therefore add at most one of them.
    for (const uint32_t id : {22U, 66U, 48U})
        if (AllOf(presets, id))
            hosts.push_back(id);
    for (const uint32_t id : hosts) {
        line("  - slug: " + SlugOf(id));
        line("    version: " + std::to_string(VersionOf(id)));
    }
    // These slugs are literals with no catalogue id here, which is why they borrow the version of
    // kSheetHostId. The third one is dropped as soon as a single preset comes from an excluded
    // instrument.
    std::vector<std::string> playerSlugs{"polyvane-intro", "polyvane-play"};
    if (!NeedsNoKeyboard(presets))
        playerSlugs.emplace_back("kestrel-61");
    for (const std::string& slug : playerSlugs) {
        line("  - slug: " + slug);
        line("    version: " + std::to_string(VersionOf(kSheetHostId)));
    }
    out << '\n';
    line("demo_songs: ");
    line("  - title:");
    line("    file:");
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
