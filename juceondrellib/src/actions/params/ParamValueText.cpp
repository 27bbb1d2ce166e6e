/*
 * Turns parameter values, sample paths and raw bytes into text and back with stateless functions;
 * missing data or an item index out of range gives an empty string, and incomplete Base64 gives
 * false.
 */
#include "ParamValueText.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "mapping/PotardMappingVariant.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace Ondrel::JuceOndrelLib::ParamValueText {

std::string Fixed(float value)
{
    return std::to_string(value);
}

std::string StoredSamplePath(const std::string& path, const std::string& root, bool keepOutside)
{
    // With root "/lib/" the path "/lib/a/kick.wav" becomes "a/kick.wav"; an empty root counts as
    // no match, so keepOutside decides.
    if (!root.empty() && path.compare(0, root.size(), root) == 0)
        return path.substr(root.size());
    return keepOutside ? path : std::string();
}

std::string RestoredSamplePath(std::string stored, const std::string& root)
{
    // Runs before root is inserted, so backslashes inside root stay.
    std::replace(stored.begin(), stored.end(), '\\', '/');
    if (!stored.empty())
        stored.insert(0, root);
    // Cut after root is inserted, so the limit covers root and stored text together.
    if (stored.size() > kMaxSamplePathBytes)
        stored.resize(kMaxSamplePathBytes);
    return stored;
}

std::string ToBase64(std::pair<const void*, int32_t> bytes)
{
    if (bytes.first == nullptr || bytes.second <= 0)
        return {};
    return juce::Base64::toBase64(bytes.first, static_cast<std::size_t>(bytes.second)).toStdString();
}

bool FromBase64(const std::string& text, std::size_t size, std::vector<char>& bytes)
{
    juce::MemoryOutputStream decoded;
    const bool complete = juce::Base64::convertFromBase64(decoded, juce::StringRef(text.c_str()));
    const auto* begin = static_cast<const char*>(decoded.getData());
    // Takes at most size bytes; the resize below fills a shorter result with zeros, so the caller
    // gets exactly size bytes even on failure.
    bytes.assign(begin, begin + std::min(decoded.getDataSize(), size));
    bytes.resize(size, '\0');
    return complete;
}

std::string MappedValue(const DeclarativeUI::IParameterController& controller)
{
    if (controller.IsDiscrete()) {
        const std::vector<std::string> items = controller.GetItemList();
        const int index = controller.GetItemIndex();
        return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                            : std::string();
    }
    return Fixed(controller.GetMapping().PositionToValue(controller.GetValue()));
}

} // namespace Ondrel::JuceOndrelLib::ParamValueText
