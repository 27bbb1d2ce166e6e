/*
 * Checks the samples a preset refers to against the sample folder of its instrument in the
 * development tree, and corrects the preset in memory where it can. CheckPresetSamples runs Check
 * on a copy and takes the result over only on success. Check works out the folders, then goes
 * through the described sample parameters: preview slots are emptied, factory samples are copied
 * in from the installed resources, and other samples are looked up by file name and pointed at the
 * match. What cannot be resolved is collected as text, logged and returned.
 */
#include "PresetSampleCheck.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "files/PathUtils.h"
#include "Preset/data/PresetData.h"
#include "files/Resources.h"
#include "Samples/ISamplesManager.h"
#include "Samples/SampleHelper.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace fs = std::filesystem;

namespace {

// A walk of the factory folder that never ends: bounded.
constexpr size_t kMaxFolderEntries = 200000;

void Log(int level, const std::string& text) { CSingleton<CLog>::GetInstance()->LogArgs("sample", level, text); }

// Uses the overload that does not throw: a path that cannot be examined counts as not existing.
bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error) && !error;
}

bool IsFactorySample(const std::string& path)
{
    // Without a slash, find returns npos and the whole path is compared, so the first folder name
    // has to match exactly, including case.
    const std::string first = path.substr(0, path.find('/'));
    return first == "Factory" || first == "Ondrel" || first == "Brasswick";
}

// An absolute path or a ".." element would reach outside the sample folders.
bool StaysInside(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return false;
    for (const fs::path& element : fs::path(path))
        if (element == "..")
            return false;
    return true;
}

void StoreSample(PresetData& preset, const std::string& param, const std::string& path, int32_t folderIndex,
                 const ISamplesManager::AudioSample& old)
{
    // Only the path and folder index are replaced; the status is carried over from the old sample.
    const ISamplesManager::AudioSample sample(path, old.mStatus, folderIndex);
    preset.textParameters[param] = ISamplesManager::SerializeAudioSample(sample);
}

// Returns the first match in directory order, which is unspecified when several subfolders hold
// the same name. An empty result means no match or that the entry limit was reached. The iterator
// throws on errors, which ends up in the handler of CheckPresetSamples.
std::string FindByFileName(const std::string& folder, const std::string& fileName)
{
    size_t seen = 0;
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it) {
        if (++seen > kMaxFolderEntries)
            break;
        if (it->path().filename() == fileName)
            return it->path().string();
    }
    return {};
}

} // namespace

// Trailing separators are removed because the paths are built by adding "/" to these folders.
PresetSampleCheck::PresetSampleCheck()
    : PresetSampleCheck(PathUtils::RemoveTrailingSeparators(Resources::GetDyLibFolder()),
                        PathUtils::RemoveTrailingSeparators(CSingleton<Resources>::GetInstance()->GetResourcesFolder()))
{
}

PresetSampleCheck::PresetSampleCheck(std::string binaryFolder, std::string resourcesFolder)
    : mBinaryFolder(std::move(binaryFolder)), mResourcesFolder(std::move(resourcesFolder))
{
}

std::string PresetSampleCheck::DescriptionPath() const
{
    return mBinaryFolder + "/juceondrellib/data/resources/samples/SamplesParameters.xml";
}

std::string PresetSampleCheck::CheckPresetSamples(PresetData& preset, bool& modified) const
{
    // Reset first, so that the caller also sees false after a failure.
    modified = false;
    // Worked on a copy: a failure half-way leaves the preset untouched.
    PresetData checked = preset;
    bool changed = false;
    try {
        std::string report = Check(checked, changed);
        // Reached only when Check has returned normally. An exception discards the copy with its
        // changes, but sample files copied by then stay on disk.
        preset = std::move(checked);
        modified = changed;
        return report;
    } catch (const std::exception& error) {
        Log(CLog::kError, std::string("Sample check failed for preset ") + preset.id.name + " : " + error.what());
    }
    return {};
}

std::string PresetSampleCheck::Check(PresetData& preset, bool& modified) const
{
    SampleHelper helper;
    if (!SampleHelper::GetSampleHelper(DescriptionPath(), preset.id.instrumentId, helper))
        return {};
    // A negative id would become a huge number when cast, so it is replaced by the catalogue's
    // entry count.
    const uint32_t id = preset.id.instrumentId < 0 ? InstrumentCatalogue::kEntryCount
                                                   : static_cast<uint32_t>(preset.id.instrumentId);
    const std::string& slug = helper.slug;
    const std::string fullName = InstrumentCatalogue::GetFullName(id, true);
    const std::string developmentRoot = mBinaryFolder + "/" + slug;
    const std::string factoryFolder = developmentRoot + "/data/sample/" + fullName + "/";
    const std::string installedFolder = mResourcesFolder + "/sample/" + fullName + "/";
    // An empty slug has to be ruled out separately, since the development root would then be the
    // binary folder itself. The factory folder has to exist because the recursive search throws on
    // a missing one.
    if (slug.empty() || !Exists(developmentRoot) || !Exists(factoryFolder))
        return {};

    const std::string& name = preset.id.name;
    std::string report;
    for (const SampleHelper::Sample& entry : helper.samples) {
        const auto found = preset.textParameters.find(entry.param);
        if (found == preset.textParameters.end())
            continue;
        const ISamplesManager::AudioSample sample = ISamplesManager::DeserializeAudioSample(found->second);
        const std::string path = GetAudioSamplePath(sample);
        if (path.empty())
            continue;
        if (entry.preview == 1) {
            Log(CLog::kWarning, "Preview slot not empty for preset " + name + " : removing " + path + " from slot.");
            StoreSample(preset, entry.param, {}, ISamplesManager::kAbsolutePath, sample);
            modified = true;
            continue;
        }
        // Has to come before the path is joined to a folder, as the joined paths are used for
        // copying and searching.
        if (!StaysInside(path)) {
            Log(CLog::kWarning, "Sample path " + path + " of preset " + name + " leaves the sample folders: left alone.");
            continue;
        }
        // Already in place, so nothing is to be done. It also means that the copy below never
        // meets an existing target, which copy_options::none would treat as an error.
        if (Exists(factoryFolder + path))
            continue;
        const std::string installed = installedFolder + path;
        if (IsFactorySample(path)) {
            if (!Exists(installed)) {
                report += "Missing Factory Sample : " + installed + " not existing for preset " + name + "\n";
                continue;
            }
            const std::string target = factoryFolder + path;
            std::error_code error;
            // The factory folder exists, but the sample's subfolder may not, and copy_file does
            // not create it.
            fs::create_directories(fs::path(target).parent_path(), error);
            if (!error)
                fs::copy_file(installed, target, fs::copy_options::none, error);
            if (error)
                Log(CLog::kError, "Error when trying to copy sample : " + installed + " in " + target +
                                      " \nError: " + error.message());
            Log(CLog::kNotice, "Copy Factory Sample : " + path + " from preset " + name + " in component " + slug +
                                   " samples folder : " + target);
            continue;
        }
        // Only the file name is searched, so "User/Pads/a.wav" can match "Keys/a.wav"; the size
        // comparison below guards against a different file of the same name.
        const std::string match = FindByFileName(factoryFolder, fs::path(path).filename().string());
        if (match.empty()) {
            report += "User Sample in preset : " + name + " not found in Factory : " + path + "\n";
            continue;
        }
        std::string relative = match;
        // The factory folder ends in "/", so removing it leaves a path without a leading slash,
        // such as "Keys/a.wav".
        if (const size_t at = relative.find(factoryFolder); at != std::string::npos)
            relative.erase(at, factoryFolder.size());
        else
            relative = fs::path(match).lexically_relative(factoryFolder).string();
        if (!Exists(installed)) {
            // The size is compared only in the other branch, because file_size throws for a
            // missing file.
            report += "Fail to find non Factory sample : " + installed + " for preset " + name + "\n";
        } else if (fs::file_size(installed) != fs::file_size(match)) {
            report += "Sample " + path + " found but file not corresponding to the one in Factory for preset " + name +
                      "\n";
            continue;
        }
        Log(CLog::kNotice,
            "Found User sample in Factory for preset " + name + ", changing path : " + path + " to " + relative);
        StoreSample(preset, entry.param, relative, 0, sample);
        // Set only where the preset's own data changes; copying a factory sample to disk does not
        // count.
        modified = true;
    }
    if (!report.empty())
        Log(CLog::kError, report);
    return report;
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
