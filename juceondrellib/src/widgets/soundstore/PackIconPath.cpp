/*
 * Picks the icon file of a store pack by testing the product's own PNG first and the shared
 * default only when that one is absent.
 */
#include "widgets/soundstore/PackIconPath.h"

#include <boost/filesystem/operations.hpp>

namespace Ondrel::JuceOndrelLib {

namespace {

// Any kind of entry counts; an error reads as absent.
bool Exists(const std::string& path)
{
    // Passing an error_code selects the overload of status that does not throw.
    boost::system::error_code error;
    return boost::filesystem::exists(boost::filesystem::status(path, error));
}

} // namespace

std::string GetPackIconPath(const std::string& iconsFolder, int32_t productId)
{
    const std::string prefix = iconsFolder.empty() ? std::string() : iconsFolder + "/";
    const std::string own = prefix + std::to_string(productId) + ".png";
    if (Exists(own))
        return own;
    const std::string fallback = prefix + "default.png";
    return Exists(fallback) ? fallback : std::string();
}

} // namespace Ondrel::JuceOndrelLib
