/*
 * Works out the tool modes from two marker files, looking at the second only when the first could
 * not be read, so the validator mode and the sound design tool are never on together.
 */
#include "ToolModeFlags.h"

#include "files/BoundedFile.h"
#include "files/Resources.h"

#include <limits>

namespace Ondrel {

ToolModeFlags GetSoundDesignMode()
{
    return ReadToolModeFlags(CSingleton<Resources>::GetInstance()->GetProgramDataFolder());
}

ToolModeFlags ReadToolModeFlags(const std::string& programData)
{
    const std::string folder = programData + "/Ondrel/";
    // A marker is a small regular file holding one digit; anything else there marks nothing.
    constexpr std::uintmax_t kMaxMarkerBytes = 4096;
    ToolModeFlags flags;
    std::string text;
    if (BoundedFile::Read(folder + "sounddesignmode.txt", kMaxMarkerBytes, text) != BoundedFile::Status::kRead) {
        flags.validatorMode = BoundedFile::Check(folder + "validatormode.txt", std::numeric_limits<std::uintmax_t>::max())
                              == BoundedFile::Status::kRead;
        return flags;
    }
    flags.soundDesignToolAvailable = true;
    // The empty test comes first, so text[0] is not looked at in an empty marker, which counts as
    // on.
    flags.soundDesignMode = text.empty() || text[0] != '0';
    return flags;
}

} // namespace Ondrel
