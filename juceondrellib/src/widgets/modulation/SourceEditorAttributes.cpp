/*
 * Reads a source editor's settings in one pass and checks the per-source lists against the number
 * of sources, so that an editor is not built with lists of the wrong length. Numbers fall back to
 * the defaults in the struct. The colour list is compulsory, the tooltips may be left out, and the
 * bipolar indices are turned into one flag per source.
 */
#include "widgets/modulation/SourceEditorAttributes.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLConstants.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kIntMax = 2147483647;
constexpr const char* kPlace = "SourceEditorAttributes";

// The listed numbers (constants and arithmetic allowed), truncated to 8 bits.
std::vector<uint8_t> SourceIndexList(const DeclarativeUI::SShared& shared, const char* name,
                                     const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style)
{
    // The fraction is dropped first and then the low 8 bits are kept: 2.7 gives 2, and 258 gives 2
    // as well.
    std::vector<uint8_t> indices;
    for (const std::string& item : DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, name, node, style, ","))
        indices.push_back(static_cast<uint8_t>(static_cast<long long>(XMLUtils::EvaluateNumber(shared, item))));
    return indices;
}

} // namespace

SourceEditorAttributes::SourceEditorAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                               uint32_t sourceCount)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    const auto size = [&](const char* name, int fallback) {
        return XMLUtils::GetAttribute<int>(name, node, style, constants, fallback, kIntMax);
    };
    // The members already hold their defaults when this body runs, so passing a member as its own
    // fallback keeps the default if the attribute is absent.
    knobSize = size("knob-size", knobSize);
    sidechainKnobSize = size("sidechain-knob-size", sidechainKnobSize);
    spaceBetweenKnobs = size("space-between-knobs", spaceBetweenKnobs);
    maxKnobsPerRow = static_cast<uint8_t>(XMLUtils::GetAttribute<int>("max-knob-per-row", node, style, constants,
                                                                      maxKnobsPerRow, 255));
    backgroundMargin = size("bg-margin", backgroundMargin);
    margin = size("margin", margin);

    sourceColours = DeclarativeUI::UIBuilderUtils::GetColourListAttribute(shared, "src-colors", node, style, ",");
    // A missing attribute fails here too, unless there are no sources.
    if (sourceColours.size() != sourceCount)
        throw Ondrel::CException(
            "[SourceEditorBase] must define a color for each source through the attribute src-colors", kPlace,
            __LINE__);
    sourceTooltips = DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "src-tooltips", node, style, ",");
    if (!sourceTooltips.empty() && sourceTooltips.size() != sourceCount)
        throw Ondrel::CException(
            "[SourceEditorBase] if defined, src-tooltips must declare a tooltip text for each source", kPlace,
            __LINE__);

    // A given list decides both which sources are listed and in what order; without one, they are
    // listed by index.
    if (XMLUtils::GetAttribute("src-displayed", node, style) != nullptr) {
        displayedSources = SourceIndexList(shared, "src-displayed", node, style);
    } else {
        // The limit of 256 keeps the cast exact: source 256 would come out as 0 again.
        for (uint32_t s = 0; s < sourceCount && s < 256; ++s)
            displayedSources.push_back(static_cast<uint8_t>(s));
    }
    // The flags get their full length first, so the range check below is enough to make the write
    // valid. With 4 sources, the list "0,2" gives true, false, true, false.
    bipolarSources.assign(sourceCount, false);
    for (const uint8_t index : SourceIndexList(shared, "src-bipolar", node, style)) {
        if (index >= sourceCount)
            throw Ondrel::CException("[SourceEditorBase] source index " + std::to_string(index) + " out of range",
                                     kPlace, __LINE__);
        bipolarSources[index] = true;
    }

    // Without a colour text the default of the member stays.
    const std::string zoneColour = XMLUtils::GetAttributeString(shared, "sidechain-zone-bg-color", node, style, "");
    if (!zoneColour.empty())
        sidechainZoneBackgroundColour = AColour::ColourFromString(shared, zoneColour);
}

} // namespace Ondrel::JuceOndrelLib
