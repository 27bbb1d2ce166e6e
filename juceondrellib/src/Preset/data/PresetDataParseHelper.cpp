/*
 * Runs just the header step of a stored preset's serialization, compiled here for the text input
 * archive.
 */
#include "PresetDataParseHelper.h"

#include "Preset/archive/PresetTextIArchive.h"

namespace Ondrel {

template <typename Archive>
void PresetDataParseHelper::Serialize(Archive& archive, unsigned version)
{
    SerializeHeader(archive, version);
}

template void PresetDataParseHelper::Serialize<PresetTextIArchive>(PresetTextIArchive&, unsigned);

} // namespace Ondrel
