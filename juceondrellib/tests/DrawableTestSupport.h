#pragma once

#include "DeclarativeUI/attributes/AttributeValue.h"
#include "DeclarativeUI/builder/SShared.h"
#include "GuiTestSupport.h"
#include "xml/XmlDocument.h"
#include "graphics/drawables/IDrawable.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace OrvexTest {

// One XML element parsed from text, kept with its document.
class XmlElement {
public:
    explicit XmlElement(const std::string& text) : mDocument(text, false, "<test>") {}
    const rapidxml::xml_node<char>* Node() const { return mDocument.Root(); }

private:
    xml_tools::XmlDocument mDocument;
};

// Records which drawables asked for a repaint.
class RepaintRecorder : public Ondrel::JuceOndrelLib::IDrawable::RepaintHandler {
public:
    void RepaintDrawableArea(const Ondrel::JuceOndrelLib::IDrawable& drawable) override
    {
        requests.push_back(&drawable);
    }
    std::vector<const Ondrel::JuceOndrelLib::IDrawable*> requests;
};

// Reads the drawable from "<drawable " + attributes + "/>" with an empty build context.
void ReadDrawable(Ondrel::JuceOndrelLib::IDrawable& drawable, const std::string& attributes,
                  const std::string& prefix = "", bool readBounds = false);

// Reads and writes an attribute through the drawable's map.
Ondrel::JuceOndrelLib::AttributeValue GetAttribute(const Ondrel::JuceOndrelLib::IDrawable& drawable,
                                                   const char* name);
void SetAttribute(Ondrel::JuceOndrelLib::IDrawable& drawable, const char* name,
                  const Ondrel::JuceOndrelLib::AttributeValue& value);

} // namespace OrvexTest
