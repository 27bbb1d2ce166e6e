#pragma once

#include "UIBuilderUtils.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils {

// ForEachChildNode over all children, with the text children (data and CDATA
// nodes) handed over in document order too: readers of inline rich text.
void ForEachChildNodeWithText(rapidxml::xml_node<char>* node, SShared& shared, const NodeConsumer& consumer);

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils
