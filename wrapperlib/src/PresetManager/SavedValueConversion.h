#pragma once

#include "files/VersionNumber.h"

#include <string>

namespace Ondrel {
class PresetData;
}

namespace Ondrel::WrapperLib {

struct ParameterDescriptor;
struct VersionedDefinition;

// The last versioned entry of the descriptor that is not newer than the
// version; null when none qualifies.
const VersionedDefinition* FindVersionedEntry(const ParameterDescriptor& descriptor, const VersionNumber& version);

// Brings the value stored under key, saved at `saved`, to the descriptor's
// newest entry: a discrete value keeps its item name, a continuous value its
// plain value. Nothing when the key is absent or the descriptor has no
// versioned entries. An item that no longer exists takes the default; a
// version no entry covers keeps the value (both logged).
void ConvertSavedValue(PresetData& preset, const ParameterDescriptor& descriptor, const std::string& key,
                       const VersionNumber& saved);

} // namespace Ondrel::WrapperLib
