// The slider's XML vocabulary: the attribute record read from a node, the
// attribute map "slider", the release positions and the mouse modifier texts.
#include "ISlider.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "mapping/PotardMappingFactory.h"
#include "text/StringUtils.h"
#include "Utils/XMLDoubleAttributes.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;

std::string TextOf(const rapidxml::xml_attribute<char>* attribute)
{
    // Uses the stored length, since rapidxml can be set to leave values without a terminating
    // zero.
    return {attribute->value(), attribute->value_size()};
}

// An absent attribute leaves the field alone, so the default in the record stays in force.
void ReadBool(const char* name, const Node* node, const Node* style, const DeclarativeUI::SShared& shared, bool& field)
{
    if (const auto value = XMLUtils::GetOptionalBoolAttribute(name, node, style, shared.mNumericConstants))
        field = *value;
}

ISliderAttribute::SnapToPrecision ParseSnapToPrecision(const std::string& text)
{
    if (text == "1" || text == "all")
        return ISliderAttribute::kSnapAll;
    if (text == "0" || text == "none")
        return ISliderAttribute::kSnapNone;
    if (text == "main")
        return ISliderAttribute::kSnapMain;
    if (text == "features")
        return ISliderAttribute::kSnapFeatures;
    // An unknown word is an error and does not fall back to a default, so a typing mistake in the
    // XML shows up at once.
    throw Ondrel::CException("Unknown value for snap-to-precision: " + text, __FILE__, __LINE__);
}

// Either no mapping attribute is given and the record stays without its own mapping, or both
// limits are required. The curve is optional and defaults to linear, while a curve without limits
// throws.
void ReadMapping(const Node* node, const Node* style, ISliderAttribute& record)
{
    const auto* curve = XMLUtils::GetAttribute("mapping", node, style);
    const auto* minimum = XMLUtils::GetAttribute("mapping-min", node, style);
    const auto* maximum = XMLUtils::GetAttribute("mapping-max", node, style);
    if (curve == nullptr && minimum == nullptr && maximum == nullptr)
        return;
    XMLUtils::ThrowIfAttributeMissing(minimum, __FILE__, __LINE__, "mapping-min", {});
    XMLUtils::ThrowIfAttributeMissing(maximum, __FILE__, __LINE__, "mapping-max", {});
    const std::string name = curve != nullptr ? TextOf(curve) : std::string("linear");
    // atof yields 0 for text that does not begin with a number, so such a limit is read as 0
    // without an error.
    record.mMapping = MappingTools::CreatePotardMapping(name, -1, static_cast<float>(std::atof(minimum->value())),
                                                        static_cast<float>(std::atof(maximum->value())));
    record.mHasOwnMapping = true;
}

} // namespace

// The tag serves only the error message, to show which element held the wrong text.
ISliderAttribute::DragReleasePos ISlider::ParseDragReleasePos(const std::string& text, const std::string& tag)
{
    if (text == "click")
        return kClick;
    if (text == "middle")
        return kMiddle;
    if (text == "value")
        return kValue;
    if (text == "clip-to-bounds")
        return kClipToBounds;
    throw Ondrel::CException(tag + ": unknown drag-release-pos : '" + text + "'", __FILE__, __LINE__);
}

// Combines the names joined by "+" into one set of bits: "shift+left" gives 1 | 16 = 17. The
// result 0 stands for any modifier.
int ISlider::ParseMouseModifiers(const std::string& text)
{
    static constexpr std::pair<std::string_view, int> kFlags[] = {
        {"shift", 1}, {"ctrl", 2}, {"alt", 4}, {"cmd", 8}, {"left", 16}, {"right", 32}, {"middle", 64}};
    std::vector<std::string> parts;
    StringUtils::Split(text, parts, "+", false);
    int flags = 0;
    for (const std::string& part : parts) {
        if (part == "any") {
            // Clears what came before it but not what follows: "shift+any+left" ends as 16.
            flags = 0;
            continue;
        }
        const auto* found = std::find_if(std::begin(kFlags), std::end(kFlags),
                                         [&part](const auto& entry) { return entry.first == part; });
        if (found == std::end(kFlags))
            throw Ondrel::CException("unknown mouse modifier '" + part + "'", __FILE__, __LINE__);
        flags |= found->second;
    }
    return flags;
}

// Fills the record from the node and its predefined style. Most reads keep the record's own
// default when the attribute is absent, so the record should come in freshly constructed. Unknown
// words and incomplete mappings throw, which leaves the record partly filled.
void ISlider::ReadSliderAttributes(const Node* node, DeclarativeUI::SShared& shared, ISliderAttribute& record)
{
    // The style is resolved first because every read below looks at the node and the style
    // together.
    const Node* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    const std::string tag(node->name(), node->name_size());

    const auto horizontal = XMLUtils::GetOptionalBoolAttribute("horizontal", node, style, constants);
    // Unlike the flags read with ReadBool, this one is always assigned: without the attribute the
    // slider becomes vertical, whatever the record held before.
    record.mDragDirection = horizontal.value_or(false) ? kHorizontal : kVertical;
    ReadBool("reverse", node, style, shared, record.mReverse);
    ReadBool("fine-tune", node, style, shared, record.mFineTune);
    ReadBool("follow-mouse", node, style, shared, record.mFollowMouse);
    record.mSensitivity = XMLUtils::GetAttribute<float>("sensitivity", node, style, constants, 0.004f, FLT_MAX);
    // Must follow the sensitivity, from which its default is derived: 0.004 * 0.0625 = 0.00025. A
    // slider that sets only its sensitivity therefore keeps the ratio of 16 between coarse and
    // fine.
    record.mFineSensitivity = XMLUtils::GetAttribute<float>("fine-sensitivity", node, style, constants,
                                                            record.mSensitivity * 0.0625f, FLT_MAX);
    ReadBool("discrete-auto-sensitivity", node, style, shared, record.mDiscreteAutoSensitivity);
    ReadBool("value-wrap", node, style, shared, record.mValueWrap);
    record.mWheelItemStep =
        XMLUtils::GetAttribute<int>("wheel-nb-items-offset", node, style, record.mWheelItemStep, INT_MAX);
    ReadBool("use-wheel", node, style, shared, record.mUseWheel);
    ReadBool("discrete-wheel", node, style, shared, record.mDiscreteWheel);
    record.mTooltipTemplate =
        XMLUtils::GetAttributeString(shared, "show-standard-tooltip", node, style, record.mTooltipTemplate);
    ReadBool("unbounded-drag", node, style, shared, record.mUnboundedDrag);
    // An absent attribute goes through the same parser as the word "click", so there is a single
    // path to the enum.
    record.mDragReleasePos =
        ParseDragReleasePos(XMLUtils::GetAttributeString(shared, "drag-release-pos", node, style, "click"), tag);
    ReadBool("move-in-parent", node, style, shared, record.mMoveInParent);
    record.mWheelMappedStep = static_cast<float>(XMLUtils::GetDoubleAttributeWithMax(
        "discrete-wheel-step-mapped", node, style, constants, record.mWheelMappedStep, DBL_MAX));
    ReadMapping(node, style, record);

    const auto* precision = XMLUtils::GetAttribute("mapping-precision", node, style);
    const auto* fineTune = XMLUtils::GetAttribute("mapping-precision-finetune", node, style);
    record.mMappingPrecision = precision != nullptr ? StringUtils::ToIntLikeAtoi(TextOf(precision)) : -1;
    record.mFineTunePrecision = fineTune != nullptr ? StringUtils::ToIntLikeAtoi(TextOf(fineTune)) : -1;
    // One of the two is enough. The flag then tells a precision written as -1 from one that was
    // not given, which the numbers alone cannot show.
    record.mPrecisionGiven = precision != nullptr || fineTune != nullptr;

    record.mSnapToPrecision =
        ParseSnapToPrecision(XMLUtils::GetAttributeString(shared, "snap-to-precision", node, style, "1"));
    record.mAutomaticResetMs =
        XMLUtils::GetAttribute<int>("automatic-reset-ms", node, style, constants, record.mAutomaticResetMs, INT_MAX);
    if (const auto* hover = XMLUtils::GetAttribute("hover-animation", node, style)) {
        const std::string text = TextOf(hover);
        // The text is an arithmetic expression over the numeric constants and not a plain flag:
        // any result other than 0 turns the animation on, so "2-1" does and "1-1" does not.
        record.mHoverAnimation = ArithmeticExpression(text).Evaluate(constants) != 0.0;
    }
    record.mDiscreteValueOffset = XMLUtils::GetAttribute<int>("discrete-value-offset", node, style, constants,
                                                              record.mDiscreteValueOffset, INT_MAX);
    ReadBool("slider-tooltip", node, style, shared, record.mSliderTooltip);
    // Presence is tested apart from the value, because 0 is a valid reset value and also the
    // default of the read below.
    if (XMLUtils::GetAttribute("custom-reset-value", node, style) != nullptr) {
        record.mCustomResetValue =
            XMLUtils::GetAttribute<float>("custom-reset-value", node, style, constants, 0.0f, FLT_MAX);
        record.mHasCustomResetValue = true;
    }
}

// The map is built at the first call and then shared by all sliders. This works because its
// entries are pointers to members of ISliderAttribute and hold no reference to the slider that
// happened to ask first.
const AttributesMap& ISlider::GetAttributesMap() const
{
    // The component's own table (a static of its class), whichever slider asks first.
    static const AttributesMap map = [this] {
        // Starts from the base class's map, so that the attributes of the plain component stay
        // reachable through this one.
        AttributesMap m("slider", SmartComponent::GetAttributesMap());
        using A = ISliderAttribute;
        // The last argument repeats the default that the record gives the field. A default changed
        // in one place has to be changed in the other as well, or the map and a new record will
        // disagree.
        m.DefReadWrite("horizontal", &A::mDragDirection, A::kVertical);
        m.DefReadWrite("reverse", &A::mReverse, false);
        m.DefReadWrite("mapping-precision-finetune", &A::mFineTunePrecision, -1);
        m.DefReadWrite("fine-tune", &A::mFineTune, true);
        m.DefReadWrite("show-standard-tooltip", &A::mTooltipTemplate, std::string());
        m.DefReadWrite("follow-mouse", &A::mFollowMouse, false);
        m.DefReadWrite("unbounded-drag", &A::mUnboundedDrag, true);
        // The only entry here with a parser of its own, since its text is a word; the context
        // takes the place of the tag in the error message.
        m.DefReadWrite("drag-release-pos", &A::mDragReleasePos, A::kClick,
                       [](const std::string& text, const std::string& context) {
                           return ParseDragReleasePos(text, context);
                       });
        m.DefReadWrite("value-wrap", &A::mValueWrap, false);
        m.DefReadWrite("discrete-value-offset", &A::mDiscreteValueOffset, 0);
        m.DefReadWrite("use-wheel", &A::mUseWheel, false);
        m.DefReadWrite("wheel-nb-items-offset", &A::mWheelItemStep, 1);
        m.DefReadWrite("discrete-wheel", &A::mDiscreteWheel, false);
        m.DefReadWrite("discrete-wheel-step-mapped", &A::mWheelMappedStep, 0.1f);
        m.DefReadWrite("slider-tooltip", &A::mSliderTooltip, true);
        return m;
    }();
    return map;
}

} // namespace Ondrel::JuceOndrelLib
