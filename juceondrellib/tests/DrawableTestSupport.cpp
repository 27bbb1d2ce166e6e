/*
 * Lets tests fill a drawable from attribute text and then read or write single attributes by name,
 * through the same attributes map that the drawable itself provides.
 */
#include "DrawableTestSupport.h"

#include "DeclarativeUI/attributes/AttributesMap.h"

namespace OrvexTest {

void ReadDrawable(Ondrel::JuceOndrelLib::IDrawable& drawable, const std::string& attributes, const std::string& prefix,
                  bool readBounds)
{
    const Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    // The element owns the parsed document, so it has to stay alive while the drawable reads its
    // node.
    XmlElement element("<drawable " + attributes + "/>");
    drawable.ReadXmlAttributes(element.Node(), nullptr, shared, prefix, readBounds);
}

Ondrel::JuceOndrelLib::AttributeValue GetAttribute(const Ondrel::JuceOndrelLib::IDrawable& drawable, const char* name)
{
    return drawable.GetAttributesMap().GetEntry(name).getter(drawable);
}

void SetAttribute(Ondrel::JuceOndrelLib::IDrawable& drawable, const char* name,
                  const Ondrel::JuceOndrelLib::AttributeValue& value)
{
    drawable.GetAttributesMap().GetEntry(name).setter(drawable, value);
}

} // namespace OrvexTest
