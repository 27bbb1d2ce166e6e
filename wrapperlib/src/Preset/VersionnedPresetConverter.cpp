/*
 * Supplies the process-wide converter, whose base behaviour reports each part as current and
 * leaves it unchanged.
 */
#include "Preset/VersionnedPresetConverter.h"

namespace Ondrel::WrapperLib {

int VersionnedPresetConverter::Convert(const PresetConversionContext&)
{
    return 0;
}

VersionnedPresetConverter& VersionnedPresetConverter::ProcessInstance()
{
    static VersionnedPresetConverter converter;
    return converter;
}

} // namespace Ondrel::WrapperLib
