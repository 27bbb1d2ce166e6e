/*
 * Fills the settings once, during construction, and throws on a names list that is too short, so
 * that an editor deriving from it cannot be built with one.
 */
#include "widgets/modulation/DestinationEditorAttributes.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

namespace Ondrel::JuceOndrelLib {

DestinationEditorAttributes::DestinationEditorAttributes(const rapidxml::xml_node<char>* node,
                                                         DeclarativeUI::SShared& shared, uint32_t destinationCount)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    offsetXFromSource =
        XMLUtils::GetAttribute<int>("offset-x-from-source", node, style, shared.mNumericConstants, 0, 2147483647);
    destinationNames = DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "dest-names", node, style, ",");
    sourceEditorName = XMLUtils::GetAttributeString(shared, "source-editor-name", node, style, "");
    // An empty list passes, and so does a longer one: with destinationCount 4, three names throw
    // but five are kept. DestinationEditorBase is stricter once its children are loaded and wants
    // exactly nbDest names.
    if (!destinationNames.empty() && destinationNames.size() < destinationCount)
        throw Ondrel::CException("[DestinationEditorBase] dest-names: Must declare " +
                                     std::to_string(destinationCount) + " destination names. Only " +
                                     std::to_string(destinationNames.size()) + " destination names are declared",
                                 "DestinationEditorBase", __LINE__);
}

} // namespace Ondrel::JuceOndrelLib
