#pragma once

#include <optional>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

// The text of key in the product information of id that the preset manager
// supplies, as a web address; none when there is none.
// This product's preset database keeps no product information: always none.
std::optional<std::string> GetProductInfoUrl(Ondrel::IPresetManager* presetManager, int productInfoId,
                                             const std::string& key);

} // namespace Ondrel::JuceOndrelLib
