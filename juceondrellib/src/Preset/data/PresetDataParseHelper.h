#pragma once

#include "PresetData.h"

namespace Ondrel {

// Reads only the identity of a stored PresetData: the rest of the archive is
// left unread, and parameters, slots and text parameters stay untouched.
class PresetDataParseHelper : public PresetData {
public:
    template <typename Archive>
    void Serialize(Archive& archive, unsigned version);
};

} // namespace Ondrel
