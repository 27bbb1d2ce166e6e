#pragma once

#include "PatchFile.h"

#include "Preset/data/PresetData.h"

#include <string>
#include <vector>

namespace Ondrel::PresetGen {

class PatchValueConverter;

// One factory preset: its patch file and the record written for it.
struct FactoryPreset {
    PatchFile patch;
    PresetData record;
};

// The factory bank built from a folder of patch files ("<Name>.patch"):
// "Default" first, the others on top of it, each checked against the
// factory rules. Written as one preset archive per preset into
// <preset folder>/<instrument folder>/Factory/Factory/<name>, and the
// featured list into <preset folder>/<instrument folder>/presets.featured.xml.
class FactoryBank {
public:
    static constexpr int kInstrumentId = 5;
    static constexpr const char* kDefaultName = "Default";
    static constexpr const char* kFeaturedFileName = "presets.featured.xml";

    // Throws PatchError naming the file (and line) of the first refusal.
    static FactoryBank Build(const std::string& patchFolder, const PatchValueConverter& converter);
    // The same from patch files already read (Default among them).
    static FactoryBank Build(std::vector<PatchFile> patches, const PatchValueConverter& converter);

    // Writes every preset and the featured list; files of the bank folder that
    // belong to no preset are removed. Throws std::runtime_error on a write error.
    void Write(const std::string& presetFolder) const;

    // The featured list's text: Default first, then the presets marked
    // "featured", in the order of their numbers.
    std::string FeaturedText() const;

    static std::string InstrumentFolder();
    // Relative to the preset folder: "<instrument folder>/Factory/Factory/<name>".
    static std::string RelativePath(const std::string& name);

    const std::vector<FactoryPreset>& Presets() const { return mPresets; }

private:
    std::vector<FactoryPreset> mPresets; // Default first, then by name
};

} // namespace Ondrel::PresetGen
