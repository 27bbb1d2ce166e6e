/*
 * Turns the multi loader's XML node into a plain attribute struct, which its Create function reads
 * before building the widget.
 */
#include "widgets/presets/PresetMultiLoaderAttributes.h"

#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <limits>

namespace Ondrel::JuceOndrelLib {

PresetMultiLoaderAttributes PresetMultiLoaderAttributes::Read(const rapidxml::xml_node<char>* node,
                                                              DeclarativeUI::SShared& shared)
{
    PresetMultiLoaderAttributes attributes;
    attributes.mChildCount = XMLUtils::GetRequiredAttribute<int>("nb-child", node, nullptr, shared.mNumericConstants,
                                                                 std::numeric_limits<int>::max(), {});
    // The fallback texts passed here repeat the struct's member defaults, so change both together.
    // The count above has no fallback because the attribute is required.
    attributes.mSingleType = XMLUtils::GetAttributeString(shared, "single-type", node, nullptr, "single");
    attributes.mResetPresetName = XMLUtils::GetStringAttribute("reset-preset-name", node, nullptr, "");
    return attributes;
}

} // namespace Ondrel::JuceOndrelLib
