/*
 * Builds a slider from an XML node in two stages: the node is reduced to a type and a view name,
 * then the view name picks a creator function from a constant table and the type is handed to that
 * creator. CreateSliderFromXml drives this and chooses between the composed and the featureless
 * path. Both paths report failure as a null pointer, which it turns into an exception, so its
 * callers get either a slider or a throw.
 */
#include "widgets/sliders/Sliders.h"

#include "CException.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "XMLUtils.h"
#include "widgets/sliders/ISlider.h"
#include "widgets/sliders/SliderViewCreators.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace Ondrel::JuceOndrelLib::Sliders {

namespace {

using DeclarativeUI::SShared;

constexpr std::array<std::string_view, 7> kViewNames{"softknob",  "slidingknob",     "softimageknob",
                                                     "textslider", "imageslider",    "imagetextslider",
                                                     "curveslopeslider"};

// The catalogue's type strings, in the factory's order.
constexpr std::array<std::string_view, 45> kTypeNames{
    "fader", "double", "modulation", "feedback", "faderfeedback", "ghost", "ghostfader", "magnetic",
    "doublemagnetic", "magneticfader", "magneticmodulation", "magneticmodfader", "hiddenandvarying",
    "magnetichiddenandvarying", "mapped_sensitivity", "doubleandmod", "modfader", "doublemodfader", "constrained",
    "customreset", "customresetfader", "switch", "discretized", "discretizedmappedsensitivity", "highlight",
    "modulationhighlight", "modulationhighlightdiscretized", "magneticmodulationhighlightdiscretized",
    "magneticmodulationhighlight", "mouseupnotifier", "magneticswitch", "magneticfaderswitch",
    "modulationdiscretized", "mousedownparam", "randomfader", "magneticrandomfader", "radomfaderandtooltip",
    "parametersum", "magneticdiscretized", "magneticfeedback", "magnetichiddenandvaryingfeedback",
    "constrainedfader", "magneticconstrainedfader", "autofade", "autofold"};

// The views whose compositions are built, with their creators.
struct BuiltView {
    std::string_view name;
    Detail::ViewCreator create;
};
// TEMPORARY: the knob views ("softknob", "softimageknob", "slidingknob") come with the soft knob.
constexpr std::array<BuiltView, 6> kBuiltViews{{
    {"slider", &Detail::CreateViewSlider<ISlider>},
    {"softbar", &Detail::CreateViewSlider<SoftBar>},
    {"textslider", &Detail::CreateViewSlider<TextSlider>},
    {"imageslider", &Detail::CreateViewSlider<ImageSlider>},
    {"imagetextslider", &Detail::CreateViewSlider<ImageTextSlider>},
    {"curveslopeslider", &Detail::CreateViewSlider<CurveSlopeSlider>},
}};

// Scans the table for an exact, case-sensitive match. The null result is what IsBuilt and both
// creation paths test for.
Detail::ViewCreator FindView(const std::string& view)
{
    for (const BuiltView& built : kBuiltViews)
        if (built.name == view)
            return built.create;
    return nullptr;
}

std::string Substituted(const rapidxml::xml_attribute<char>* attribute, const SShared& shared)
{
    // The length is passed explicitly because rapidxml values need not be null-terminated. A
    // missing attribute becomes an empty string, which later counts as "no type".
    return attribute != nullptr ? shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()))
                                : std::string();
}

} // namespace

bool IsSliderViewName(const std::string& name)
{
    return std::find(kViewNames.begin(), kViewNames.end(), name) != kViewNames.end();
}

bool IsKnownType(const std::string& type)
{
    // An empty type and "slider" both stand for a slider without features, so they are accepted
    // although the catalogue does not list them.
    return type.empty() || type == "slider" || std::find(kTypeNames.begin(), kTypeNames.end(), type) != kTypeNames.end();
}

bool IsBuilt(const SliderNames& names)
{
    return FindView(names.view) != nullptr;
}

SliderNames ResolveSliderNames(rapidxml::xml_node<char>* node, SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    SliderNames names;
    names.type = Substituted(XMLUtils::GetAttribute("type", node, style), shared);
    names.view.assign(node->name(), node->name_size());
    // Only a "slider" element may choose its view by attribute; any other element name is itself
    // the view. A slider node with type "fader" and view "softbar" gives fader and softbar, while
    // a textslider node ignores a view attribute. Without the attribute the view stays "slider".
    if (names.view == "slider") {
        if (const auto* view = XMLUtils::GetAttribute("view", node, style))
            names.view = Substituted(view, shared);
    }
    return names;
}

std::unique_ptr<ISlider> CreateComposedSlider(const SliderNames& names, rapidxml::xml_node<char>* node,
                                              const std::string& name, IMidiConfigDimensions* midiManager,
                                              SShared& shared)
{
    const Detail::ViewCreator create = FindView(names.view);
    // An empty type is refused here and a non-empty one in CreateNoFeatureSlider, so a given pair
    // of names can succeed through only one of the two.
    if (create == nullptr || names.type.empty())
        return nullptr;
    return create(names.type, node, name, midiManager, shared);
}

std::unique_ptr<ISlider> CreateNoFeatureSlider(const SliderNames& names, rapidxml::xml_node<char>* node,
                                               const std::string& name, IMidiConfigDimensions* midiManager,
                                               SShared& shared)
{
    const Detail::ViewCreator create = FindView(names.view);
    if (create == nullptr || !names.type.empty())
        return nullptr;
    return create(std::string(), node, name, midiManager, shared);
}

std::unique_ptr<ISlider> CreateSliderFromXml(rapidxml::xml_node<char>* node, const std::string& name,
                                             IMidiConfigDimensions* midiManager, SShared& shared)
{
    SliderNames names = ResolveSliderNames(node, shared);
    // Built before the type is cleared below, so the record keeps what the XML said: type "slider"
    // with view "softbar" records "slider_softbar", and an empty type records just "softbar".
    const std::string recorded = names.type.empty() ? names.view : names.type + "_" + names.view;
    std::unique_ptr<ISlider> slider;
    if (!names.type.empty() && names.type != "slider") {
        slider = CreateComposedSlider(names, node, name, midiManager, shared);
        // Null can mean an unknown view or a creator that returned nothing for the type, so the
        // message carries both names.
        if (slider == nullptr)
            throw Ondrel::CException("ISlider: slider unknown. view:'" + names.view + "', type='" + names.type + "'",
                                     __FILE__, __LINE__);
    } else {
        // The type may still be "slider" here, and CreateNoFeatureSlider returns null for any
        // non-empty type, so without this the node would be reported as an unknown view.
        names.type.clear();
        slider = CreateNoFeatureSlider(names, node, name, midiManager, shared);
        if (slider == nullptr)
            throw Ondrel::CException("ISlider: view unknown:'" + names.view + "'", __FILE__, __LINE__);
    }
    // Reached only once a slider exists, since both failures throw earlier; names that could not
    // be built are not recorded.
    if (shared.mRecordUsedComponents) {
        shared.mUsedComponents.insert("ISlider");
        shared.mUsedComponents.insert(recorded);
    }
    return slider;
}

} // namespace Ondrel::JuceOndrelLib::Sliders
