/*
 * Builds a bank of presets from patch files and writes it to disk. The Build that takes a folder
 * reads the files and hands them to the other Build, which puts Default first because the
 * remaining patches are applied over its values, and which throws PatchError at the first patch it
 * refuses. Disk output starts when Write is called on a finished bank, so a refused patch leaves
 * the preset folder as it was. Write stores the presets, then clears strays from the bank folder,
 * then writes the featured list.
 */
#include "FactoryBank.h"

#include "FactoryPresetRules.h"
#include "PatchValueConverter.h"

#include "Preset/archive/PresetArchive.h"
#include "Preset/data/PresetFolders.h"
#include "VST3/host/PluginIdentity.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace Ondrel::PresetGen {
namespace {

constexpr size_t kMaxPatchFiles = 1000;
constexpr const char* kPatchExtension = ".patch";

// Bank, instrument, sound designer, version and the factory flag are fixed here, so a patch file
// cannot choose them. The metadata update comes after the fields have been filled.
PresetData MakeRecord(const PatchFile& patch, PatchValueConverter::Values values)
{
    PresetData record;
    record.parameters = std::move(values);
    PresetDataId& id = record.id;
    id.name = patch.name;
    id.bank = FactoryPresetRules::kBank;
    id.instrumentId = FactoryBank::kInstrumentId;
    id.soundDesigner = FactoryPresetRules::kSoundDesigner;
    id.isFactory = true;
    id.comment = patch.comment;
    id.timestamp = patch.timestamp;
    id.instrumentVersion = WrapperLib::PluginIdentity::kProductVersion;
    id.type = patch.type;
    id.subtype = patch.subtype;
    id.characteristics = patch.characteristics;
    id.UpdateMetadataFromFields();
    return record;
}

// Check gathers all its findings, but the exception carries just the first; that finding's key
// leads to the line of the patch to report.
void CheckRules(const PatchFile& patch, const PresetData& record)
{
    const auto findings = FactoryPresetRules::Check(record.id);
    if (!findings.empty())
        throw PatchError(patch.path, patch.LineOf(findings.front().key), findings.front().message);
}

// Patches without a path, or with another extension, pass unchecked, which lets callers hand in
// patches that come from no file. Only the last extension is cut off: "Pad 1.5.patch" must hold
// the name "Pad 1.5".
void CheckFileName(const PatchFile& patch)
{
    const std::string stem = std::filesystem::path(patch.path).stem().string();
    if (!patch.path.empty() && std::filesystem::path(patch.path).extension() == kPatchExtension && stem != patch.name)
        throw PatchError(patch.path, patch.LineOf("name"), "the name must equal the file's name, " + stem);
}

// Goes over the input once, so the ampersand that begins an inserted entity is not escaped again.
// Preset names may contain an ampersand or an apostrophe, and they end up in an XML attribute.
std::string XmlEscaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Writes beside the target and renames afterwards, so a failed write leaves the earlier file in
// place. The inner block closes the stream before the rename, which Windows needs. The flush
// brings out buffered write errors, and a failed open shows up there as well.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush())
            throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, path);
}

} // namespace

std::string FactoryBank::InstrumentFolder()
{
    return PresetFolders::InstrumentFolder(kInstrumentId);
}

std::string FactoryBank::RelativePath(const std::string& name)
{
    return InstrumentFolder() + "/Factory/" + FactoryPresetRules::kBank + "/" + name;
}

FactoryBank FactoryBank::Build(const std::string& patchFolder, const PatchValueConverter& converter)
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(patchFolder)) {
        if (entry.is_regular_file() && entry.path().extension() == kPatchExtension)
            paths.push_back(entry.path().string());
        // Exactly 1000 patches pass and the 1001st stops the scan. The message spells the limit
        // out, so it has to change together with the constant.
        if (paths.size() > kMaxPatchFiles)
            throw PatchError(patchFolder, 0, "more than 1000 patch files");
    }
    // Directory iteration has no defined order; sorting makes the files be read, and a bad one
    // reported, in the same order on each run.
    std::sort(paths.begin(), paths.end());
    std::vector<PatchFile> patches;
    for (const std::string& path : paths)
        patches.push_back(PatchFile::Read(path));
    return Build(std::move(patches), converter);
}

FactoryBank FactoryBank::Build(std::vector<PatchFile> patches, const PatchValueConverter& converter)
{
    // If exactly one of the two is Default it goes first, otherwise the names decide: "Default"
    // precedes "Acid", and "Acid" precedes "Bass".
    std::sort(patches.begin(), patches.end(), [](const PatchFile& a, const PatchFile& b) {
        return (a.name == kDefaultName) != (b.name == kDefaultName) ? a.name == kDefaultName : a.name < b.name;
    });
    if (patches.empty() || patches.front().name != kDefaultName)
        throw PatchError(patches.empty() ? std::string("patch folder") : patches.front().path, 0,
                         "the bank has no \"Default\" preset");
    FactoryBank bank;
    std::map<std::string, std::string> names;  // name -> file
    std::map<PatchValueConverter::Values, std::string> maps; // parameter map -> file
    std::map<int, std::string> featured;
    PatchValueConverter::Values defaultValues;
    for (PatchFile& patch : patches) {
        const bool isDefault = patch.name == kDefaultName;
        // Checked before any values are computed, so a second Default is refused here and cannot
        // replace defaultValues.
        if (const auto [known, added] = names.emplace(patch.name, patch.path); !added)
            throw PatchError(patch.path, patch.LineOf("name"), "the name " + patch.name + " is taken by " + known->second);
        CheckFileName(patch);
        if (isDefault && patch.featured != 1)
            throw PatchError(patch.path, patch.LineOf("featured"), "Default must be featured first (featured = 1)");
        // Zero means not featured. Default comes first and has already claimed position 1, so
        // another patch asking for 1 is refused.
        if (patch.featured != 0)
            if (const auto [other, added] = featured.emplace(patch.featured, patch.path); !added)
                throw PatchError(patch.path, patch.LineOf("featured"), "featured position taken by " + other->second);
        // Default builds on the converter's defaults, the others on Default's finished values, so
        // editing the Default patch moves the base of the whole bank.
        auto values = converter.Apply(patch, isDefault ? converter.Defaults() : defaultValues);
        if (isDefault)
            defaultValues = values;
        // The whole value map is the key, so two patches that differ only in name or comment are
        // refused. The map keeps a copy because the values are moved into the record next.
        if (const auto [same, added] = maps.emplace(values, patch.path); !added)
            throw PatchError(patch.path, 0, "sounds exactly like " + same->second);
        PresetData record = MakeRecord(patch, std::move(values));
        CheckRules(patch, record);
        // Stays last in the loop: the checks above still read the patch that is moved away here.
        bank.mPresets.push_back({std::move(patch), std::move(record)});
    }
    return bank;
}

std::string FactoryBank::FeaturedText() const
{
    std::vector<const PatchFile*> featured;
    for (const FactoryPreset& preset : mPresets)
        if (preset.patch.featured != 0)
            featured.push_back(&preset.patch);
    // Sorts pointers, leaving the order of mPresets alone. Positions may have gaps: 1, 4 and 9
    // give three items in that order, and the numbers themselves are not written.
    std::sort(featured.begin(), featured.end(),
              [](const PatchFile* a, const PatchFile* b) { return a->featured < b->featured; });
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rootnode>\n";
    for (const PatchFile* patch : featured)
        text += "  <item path=\"" + XmlEscaped(RelativePath(patch->name)) + "\"/>\n";
    text += "</rootnode>\n";
    return text;
}

void FactoryBank::Write(const std::string& presetFolder) const
{
    const std::filesystem::path instrument = std::filesystem::path(presetFolder) / InstrumentFolder();
    const std::filesystem::path bankFolder = instrument / "Factory" / FactoryPresetRules::kBank;
    std::filesystem::create_directories(bankFolder);
    std::set<std::string> written;
    for (const FactoryPreset& preset : mPresets) {
        PresetData record = preset.record;
        WriteFile(bankFolder / preset.patch.name, PresetArchive::Write(record));
        written.insert(preset.patch.name);
    }
    // Runs after all presets are written, so a write error leaves the old files undeleted. It also
    // sweeps up .partial files left by an earlier failed run.
    for (const auto& entry : std::filesystem::directory_iterator(bankFolder))
        if (entry.is_regular_file() && written.count(entry.path().filename().string()) == 0)
            std::filesystem::remove(entry.path());
    // This file lies in the instrument folder, outside the sweep above, and is written last so
    // that it lists presets already on disk.
    WriteFile(instrument / kFeaturedFileName, FeaturedText());
}

} // namespace Ondrel::PresetGen
