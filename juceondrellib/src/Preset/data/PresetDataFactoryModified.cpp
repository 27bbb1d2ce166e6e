/*
 * Stores the favourite mark as a single flag through one template, instantiated here for the text
 * writer and reader, so both directions share one layout.
 */
#include "PresetDataFactoryModified.h"

#include "Preset/archive/PresetTextIArchive.h"
#include "Preset/archive/PresetTextOArchive.h"

namespace Ondrel {

template <typename Archive>
void PresetDataFactoryModified::Serialize(Archive& archive, unsigned /*version*/)
{
    archive.Bool(favorite);
}

template void PresetDataFactoryModified::Serialize<PresetTextOArchive>(PresetTextOArchive&, unsigned);
template void PresetDataFactoryModified::Serialize<PresetTextIArchive>(PresetTextIArchive&, unsigned);

} // namespace Ondrel
