/*
 * Answers each request for product information with no address, whatever the arguments are.
 */
#include "ProductInfoUrl.h"

namespace Ondrel::JuceOndrelLib {

std::optional<std::string> GetProductInfoUrl(Ondrel::IPresetManager* /*presetManager*/, int /*productInfoId*/,
                                             const std::string& /*key*/)
{
    return std::nullopt;
}

} // namespace Ondrel::JuceOndrelLib
