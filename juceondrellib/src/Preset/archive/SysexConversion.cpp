/*
 * Converts a dump file in three steps, bounds check, reader check and import, where the first
 * failure ends the call with a sentence for the user.
 */
#include "SysexConversion.h"

#include "files/BoundedFile.h"
#include "Preset/manager/IPresetManager.h"

namespace Ondrel {

std::string SysexConversion::Convert(IPresetManager& manager, const std::string& path, const std::string& name,
                                     std::vector<PresetData>& converted)
{
    const std::string failed = "The Sysex file could not be converted: ";
    if (const BoundedFile::Status status = BoundedFile::Check(path, kMaxBytes); status != BoundedFile::Status::kRead)
        return failed + BoundedFile::Refusal(path, status, kMaxBytes) + ".";
    if (!manager.CanImportPresets(path))
        return failed + "this instrument has no reader of SysEx dumps.";
    // Success is judged by `converted` alone, so callers pass it empty; entries already in it
    // could hide an import that found nothing.
    manager.ImportPresets(path, converted, name);
    return converted.empty() ? failed + "it holds no preset this instrument reads." : std::string();
}

} // namespace Ondrel
