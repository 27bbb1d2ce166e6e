/*
 * Places a component relative to a named reference component and stores the result as fractions of
 * the parent's size. ReadFromXml fills in either an explicit position or an alignment code with
 * padding, and InitRefPosition later turns that into parent pixels, checks that the component
 * fits, and divides by the parent's width and height. rfX and rfY therefore change meaning on the
 * way: pixels (or -1 for not given) before InitRefPosition ends, fractions after it. Bad alignment
 * text, conflicting attributes and positions that do not fit throw a CException.
 */
#include "ReferencePosition.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "SmartComponent.h"
#include "Utils/XMLConstants.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// An attribute under its name, else under its old name (with the replace warning).
class RenamedAttributes {
public:
    // The component name is held by reference, so the string must outlive this object; ReadFromXml
    // uses it as a local for that reason.
    RenamedAttributes(const Node* node, const Node* style, const std::string& componentName)
        : mNode(node), mStyle(style), mComponentName(componentName)
    {
    }

    // The attribute and the name it was found under.
    std::pair<const Attribute*, const char*> Find(const char* name, const char* oldName) const
    {
        // The current name wins: when it is present, the old one is neither looked up nor warned
        // about.
        if (const Attribute* attribute = XMLUtils::GetAttribute(name, mNode, mStyle))
            return {attribute, name};
        const Attribute* attribute = XMLUtils::GetAttribute(oldName, mNode, mStyle);
        if (attribute != nullptr)
            Warn(oldName, name);
        // When neither name exists, the old name comes back with a null attribute, so callers must
        // test the attribute and not the name.
        return {attribute, oldName};
    }
    const Attribute* FindOld(const char* oldName) const
    {
        const Attribute* attribute = XMLUtils::GetAttribute(oldName, mNode, mStyle);
        if (attribute != nullptr)
            Warn(oldName, "alignment and padding.");
        return attribute;
    }

private:
    void Warn(const char* oldName, const char* replacement) const
    {
        CLog::GetInstance()->LogArgs("gui", CLog::kWarning, "Old xml parameter used for component ", mComponentName,
                                     ": replace ", oldName, " by ", replacement);
    }

    const Node* mNode;
    const Node* mStyle;
    const std::string& mComponentName;
};

std::string TextOf(const Attribute* attribute)
{
    // The length is passed because rapidxml does not guarantee a terminating zero in every parse
    // mode. The attribute must not be null.
    return {attribute->value(), attribute->value_size()};
}

// The caller passes its own line, so the exception tells which of the syntax checks failed.
[[noreturn]] void ThrowBadAlignment(const std::string& text, int line)
{
    throw Ondrel::CException("bad alignment syntax for reference position: \"" + text + "\"", __FILE__, line);
}

int32_t RoundedInt(double value)
{
    const double rounded = std::round(value);
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected as
    // well. Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
    if (!(std::abs(rounded) <= 2147483647.0))
        throw Ondrel::CException("reference position: padding out of range: " + std::to_string(value), __FILE__,
                                 __LINE__);
    return static_cast<int32_t>(rounded);
}

} // namespace

// Packs up to two parts into one code: the vertical choice in the low three bits, the horizontal
// one in the next three. A part is C for centred, which adds nothing, or a letter of T, B, L, R
// with a second character, where O means outside and anything else inside. "TORO" gives 1 | 32 =
// 33, which ComputeAlignedPosition splits into 33 & 7 = 1 and 33 >> 3 = 4. "0" stands for no
// alignment, whereas "C" gives code 0, centred on both axes.
int32_t ReferencePosition::ParseAlignment(const std::string& text)
{
    if (text == "0")
        return kNoAlignment;
    if (text.empty())
        ThrowBadAlignment(text, __LINE__);
    int32_t code = 0;
    std::size_t position = 0;
    for (int part = 0; part < 2 && position < text.size(); ++part) {
        if (text[position] == 'C') {
            ++position;
            continue;
        }
        // A lone letter: a single character, or a second part cut short.
        if (position + 1 >= text.size())
            ThrowBadAlignment(text, __LINE__);
        const bool outside = text[position + 1] == 'O';
        switch (text[position]) {
        case 'T':
            code |= outside ? 1 : 2;
            break;
        case 'B':
            code |= outside ? 3 : 4;
            break;
        case 'L':
            code |= outside ? 8 : 16;
            break;
        case 'R':
            code |= outside ? 32 : 24;
            break;
        default:
            ThrowBadAlignment(text.substr(position, 2), __LINE__);
        }
        position += 2;
    }
    return code;
}

// The order matters: the explicit coordinates are read before the alignment so that the conflict
// check can see them, and an alignment attribute, coming last, replaces any code and padding set
// by the older relative attributes.
void ReferencePosition::ReadFromXml(const Node* node, const Node* style, const std::string& componentName,
                                    const SShared& shared)
{
    const RenamedAttributes attributes(node, style, componentName);
    const auto evaluate = [&shared](const Attribute* attribute) {
        return XMLUtils::EvaluateNumber(shared, TextOf(attribute));
    };
    if (const Attribute* relative = attributes.FindOld("custom-comp-x-rel")) {
        paddingX = RoundedInt(evaluate(relative));
        alignment = 0;
    }
    if (const Attribute* x = attributes.Find("rf-x", "custom-comp-x").first)
        rfX = static_cast<float>(evaluate(x));
    if (const Attribute* relative = attributes.FindOld("custom-comp-y-rel")) {
        paddingY = RoundedInt(evaluate(relative));
        alignment = 0;
    }
    if (const Attribute* y = attributes.Find("rf-y", "custom-comp-y").first)
        rfY = static_cast<float>(evaluate(y));
    if (const Attribute* text = attributes.Find("rf-alignment", "custom-comp-placement").first) {
        const int32_t code = ParseAlignment(shared.ReplaceConstants(TextOf(text)));
        // Text "0" passes this check, so an explicit position may stand beside an alignment that
        // is switched off.
        if (code != kNoAlignment && (rfX != -1.0f || rfY != -1.0f))
            throw Ondrel::CException(componentName + " : rf-alignment is not compatible with rf-{x|y}[-rel]",
                                     __FILE__, __LINE__);
        alignment = code;
        // The name found is kept because the number is read again through it; without the
        // attribute both paddings become 0.
        const auto [padding, paddingName] = attributes.Find("rf-padding-alignment", "padding-around-comp");
        paddingX = paddingY =
            padding == nullptr
                ? 0
                : XMLUtils::GetAttribute<int>(paddingName, node, style, shared.mNumericConstants, 0, 2147483647);
    }
    const auto [change, changeName] = attributes.Find("rf-change-comp-pos", "change-comp-pos");
    // A missing attribute means true; the constant is resolved only when there is one.
    changeCompPos = change == nullptr || XMLUtils::ResolveConstantReference(
                                             TextOf(change), changeName,
                                             std::string_view(node->name(), node->name_size()),
                                             shared.mNumericConstants);
}

// Null both for an unknown name and for a name registered with a null component; callers treat the
// two alike.
juce::Component* ReferencePosition::CurrentReference() const
{
    const auto found = references.find(currentReference);
    return found == references.end() ? nullptr : found->second;
}

// Leaves rfX and rfY in parent pixels; the division into fractions is InitRefPosition's. Without a
// reference or a parent they stay as they were.
void ReferencePosition::ComputeAlignedPosition(const juce::Component& component)
{
    const juce::Component* reference = CurrentReference();
    const juce::Component* parent = component.getParentComponent();
    if (reference == nullptr || parent == nullptr)
        return;
    // The reference may sit elsewhere in the component tree, so its origin is converted into the
    // parent's coordinates.
    const juce::Point<int> origin = parent->getLocalPoint(reference, juce::Point<int>());
    const auto rx = static_cast<float>(origin.x);
    const auto ry = static_cast<float>(origin.y);
    const auto rw = static_cast<float>(reference->getWidth());
    const auto rh = static_cast<float>(reference->getHeight());
    const auto cw = static_cast<float>(component.getWidth());
    const auto ch = static_cast<float>(component.getHeight());
    const auto* smart = dynamic_cast<const SmartComponent*>(&component);
    const float scale = smart != nullptr ? smart->GetScale() : 1.0f;
    const float px = static_cast<float>(paddingX) * scale;
    const float py = static_cast<float>(paddingY) * scale;

    float y = ry + (rh - ch) * 0.5f;
    // Codes 1 and 3 put the component above or below the reference, 2 and 4 line up the bottom or
    // top edges. Padding moves it down for 1 and 2, up for 3 and 4; a centred axis uses none.
    switch (alignment & 7) {
    case 1: y = ry - ch + py; break;
    case 2: y = ry + rh - ch + py; break;
    case 3: y = ry + rh - py; break;
    case 4: y = ry - py; break;
    default: break;
    }
    float x = rx + (rw - cw) * 0.5f;
    // The same scheme sideways: 1 is left of the reference, 4 right of it, 2 lines up the right
    // edges and 3 the left ones.
    switch ((alignment >> 3) & 7) {
    case 1: x = rx - cw + px; break;
    case 2: x = rx + rw - cw + px; break;
    case 3: x = rx - px; break;
    case 4: x = rx + rw - px; break;
    default: break;
    }
    // Pulled back inside the parent instead of failing. A component larger than the parent still
    // ends in an exception from InitRefPosition: height 120 in a parent of 100 with y 10 gives
    // -20.
    rfY = y >= 0.0f ? std::min(static_cast<float>(parent->getHeight()) - ch, y) : 0.0f;
    rfX = x >= 0.0f ? std::min(static_cast<float>(parent->getWidth()) - cw, x) : 0.0f;
}

// Needs the final sizes of component, parent and reference, since all are read here. In a 400 by
// 200 parent, a 40 by 30 component aligned "TO" to an 80 by 20 reference at (100, 50) lands at x
// 120, y 20, stored as 0.3 and 0.1.
void ReferencePosition::InitRefPosition(const juce::Component& component)
{
    const juce::Component* reference = CurrentReference();
    if (reference == nullptr)
        return;
    const juce::Component* parent = component.getParentComponent();
    if (parent == nullptr)
        throw Ondrel::CException("Component " + component.getName().toStdString() +
                                     " has no parent to be placed in",
                                 __FILE__, __LINE__);
    if (alignment != kNoAlignment) {
        ComputeAlignedPosition(component);
    } else if (rfX != -1.0f || rfY != -1.0f) {
        // One coordinate is enough to come here, but a partner left at -1 then fails the range
        // checks below.
        absolute = true;
    } else {
        // Right above the reference, left edges aligned.
        const juce::Point<int> origin = parent->getLocalPoint(reference, juce::Point<int>());
        rfX = static_cast<float>(origin.x);
        rfY = static_cast<float>(origin.y - component.getHeight());
    }
    const int pw = parent->getWidth();
    const int ph = parent->getHeight();
    const int cw = component.getWidth();
    const int ch = component.getHeight();
    const std::string referenceName = reference->getName().toStdString();
    // These checks matter most for explicit positions and the default spot above the reference,
    // which are not clamped: a reference at y 10 with a component 30 high gives -20 and throws.
    if (rfX < 0.0f)
        throw Ondrel::CException("Component not well positionned - x:" + std::to_string(rfX), __FILE__, __LINE__);
    if (static_cast<float>(cw) + rfX > static_cast<float>(pw))
        throw Ondrel::CException("Component too large - x:" + std::to_string(rfX) + " w:" + std::to_string(cw) +
                                     " pw:" + std::to_string(pw) + " for component " + referenceName,
                                 __FILE__, __LINE__);
    if (rfY < 0.0f)
        throw Ondrel::CException("Component not well positionned - y:" + std::to_string(rfY), __FILE__, __LINE__);
    if (static_cast<float>(ch) + rfY > static_cast<float>(ph))
        throw Ondrel::CException("Component too high - y:" + std::to_string(rfY) + " h:" + std::to_string(ch) +
                                     " ph:" + std::to_string(ph) + " for component " + referenceName,
                                 __FILE__, __LINE__);
    // From here on the values are fractions, so running this again without an alignment would read
    // them as pixels.
    rfX /= static_cast<float>(pw);
    rfY /= static_cast<float>(ph);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
