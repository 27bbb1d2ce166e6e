#pragma once

#include "DeclarativeUI/builder/TransparentStringHash.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace juce {
class Component;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
class SmartComponent;

// Where a component goes next to a reference component: the alignment code
// (vertical part in bits 0-2, horizontal in bits 3-5; 0 centred, 128 none),
// paddings, or fixed coordinates. Read from GUI XML; after InitRefPosition
// rfX and rfY are fractions of the parent's size, so the component follows
// its parent's resizing.
class ReferencePosition {
public:
    // Vertical: TO 1, TI 2, BO 3, BI 4. Horizontal: LO 8, LI 16, RI 24, RO 32.
    static constexpr int32_t kNoAlignment = 128;

    virtual ~ReferencePosition() = default;

    // Reads "rf-x", "rf-y", "rf-alignment", "rf-padding-alignment" and
    // "rf-change-comp-pos" (and their old names, with a warning) from the
    // owner's node, else its style. Throws Ondrel::CException.
    void ReadFromXml(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                     const std::string& componentName, const SShared& shared);
    // Places component next to the current reference, checks that it fits its
    // parent and leaves rfX/rfY as fractions of the parent's size. Nothing
    // without a reference. Throws Ondrel::CException when it does not fit.
    void InitRefPosition(const juce::Component& component);
    // The pixel place for the alignment, clamped into the parent, into rfX/rfY.
    void ComputeAlignedPosition(const juce::Component& component);

    // The code of an alignment text ("0", "C", "TO", "LITO", ...); throws on bad syntax.
    static int32_t ParseAlignment(const std::string& text);

    bool changeCompPos = true;
    std::unordered_map<std::string, juce::Component*, TransparentStringHash, std::equal_to<>> references;
    std::string currentReference;
    int32_t alignment = kNoAlignment;
    int32_t paddingX = 0;
    int32_t paddingY = 0;
    float rfX = -1.0f;
    float rfY = -1.0f;
    std::vector<std::string> referenceNames;
    bool absolute = false;

private:
    juce::Component* CurrentReference() const;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
