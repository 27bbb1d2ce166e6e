#pragma once

namespace Ondrel {

// The stored kinds that carry class information in a preset archive. Each one
// gets its tracking flag and class version the first time it occurs.
enum class PresetArchiveClass : int {
    PresetData,
    PresetDataId,
    PresetDataFactoryModified,
    TextList,
    IdList,
    IdListList,
    FloatMap,
    FloatMapEntry,
    TextMap,
    TextMapEntry,
    FileToImportList,
    FileToImport,
    Count
};

} // namespace Ondrel
