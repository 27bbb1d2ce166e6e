/*
 * Turns a slider node of the GUI XML into a finished slider in two lookups: the view name selects
 * a creator function from a constant table, and that creator selects the feature set by type.
 * CreateSliderFromXml drives this: it resolves the names, takes the typed or the plain path, and
 * turns a null result into an exception. The tables are constant; the state that is passed along
 * and changed is the caller's SShared.
 */
#include "Sliders.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "ISlider.h"
#include "SliderViewCreators.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace Ondrel::JuceOndrelLib::Sliders {

namespace {

using DeclarativeUI::SShared;

// Kept by hand beside kBuiltViews: a further view needs an entry there to be built, and one here
// for IsSliderViewName to accept it.
constexpr std::array<std::string_view, 7> kViewNames{"softknob",  "slidingknob",     "softimageknob",
                                                     "textslider", "imageslider",    "imagetextslider",
                                                     "curveslopeslider"};

// The nine views with the creators of their compositions.
struct BuiltView {
    std::string_view name;
    Detail::ViewCreator create;
};
// Taking these addresses needs just the template's declaration; the linker then needs an explicit
// instantiation of CreateViewSlider for each view listed, or the program does not link.
constexpr std::array<BuiltView, 9> kBuiltViews{{
    {"slider", &Detail::CreateViewSlider<ISlider>},
    {"softbar", &Detail::CreateViewSlider<SoftBar>},
    {"softknob", &Detail::CreateViewSlider<SoftKnob>},
    {"softimageknob", &Detail::CreateViewSlider<SoftImageKnob>},
    {"slidingknob", &Detail::CreateViewSlider<SlidingKnob>},
    {"textslider", &Detail::CreateViewSlider<TextSlider>},
    {"imageslider", &Detail::CreateViewSlider<ImageSlider>},
    {"imagetextslider", &Detail::CreateViewSlider<ImageTextSlider>},
    {"curveslopeslider", &Detail::CreateViewSlider<CurveSlopeSlider>},
}};

Detail::ViewCreator FindView(const std::string& view)
{
    for (const BuiltView& built : kBuiltViews)
        if (built.name == view)
            return built.create;
    return nullptr;
}

// A missing attribute gives an empty string, which the callers read as "no type". The explicit
// size matters because rapidxml text need not end in a zero byte.
std::string Substituted(const rapidxml::xml_attribute<char>* attribute, const SShared& shared)
{
    return attribute != nullptr ? shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()))
                                : std::string();
}

} // namespace

bool IsSliderViewName(const std::string& name)
{
    return std::find(kViewNames.begin(), kViewNames.end(), name) != kViewNames.end();
}

SliderNames ResolveSliderNames(rapidxml::xml_node<char>* node, SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    SliderNames names;
    names.type = Substituted(XMLUtils::GetAttribute("type", node, style), shared);
    names.view.assign(node->name(), node->name_size());
    // The "view" attribute counts on the tag "slider" alone: a softknob tag with view="textslider"
    // stays a softknob. Without the attribute the view remains "slider", which is itself an entry
    // of kBuiltViews.
    if (names.view == "slider") {
        if (const auto* view = XMLUtils::GetAttribute("view", node, style))
            names.view = Substituted(view, shared);
    }
    return names;
}

std::unique_ptr<ISlider> CreateComposedSlider(const SliderNames& names, rapidxml::xml_node<char>* node,
                                              const std::string& name, IMidiAssignmentManager* midiManager,
                                              SShared& shared)
{
    const Detail::ViewCreator create = FindView(names.view);
    // An empty type is refused here because the creator would take it as a request for NoFeature
    // and build a plain slider instead of reporting no match.
    if (create == nullptr || names.type.empty())
        return nullptr;
    return create(names.type, node, name, midiManager, shared);
}

std::unique_ptr<ISlider> CreateNoFeatureSlider(const SliderNames& names, rapidxml::xml_node<char>* node,
                                               const std::string& name, IMidiAssignmentManager* midiManager,
                                               SShared& shared)
{
    const Detail::ViewCreator create = FindView(names.view);
    if (create == nullptr || !names.type.empty())
        return nullptr;
    return create(std::string(), node, name, midiManager, shared);
}

std::unique_ptr<ISlider> CreateSliderFromXml(rapidxml::xml_node<char>* node, const std::string& name,
                                             IMidiAssignmentManager* midiManager, SShared& shared)
{
    SliderNames names = ResolveSliderNames(node, shared);
    // Taken before the type is cleared below, so type "slider" on a softknob is recorded as
    // "slider_softknob" although it is built as a plain softknob.
    const std::string recorded = names.type.empty() ? names.view : names.type + "_" + names.view;
    std::unique_ptr<ISlider> slider;
    // Type "slider" means the same as no type, so it must not reach the search through the typed
    // feature sets, where no set has that name.
    if (!names.type.empty() && names.type != "slider") {
        slider = CreateComposedSlider(names, node, name, midiManager, shared);
        if (slider == nullptr)
            throw Ondrel::CException("ISlider: slider unknown. view:'" + names.view + "', type='" + names.type + "'",
                                     __FILE__, __LINE__);
    } else {
        // CreateNoFeatureSlider returns null for a non-empty type, so "slider" has to be erased
        // first.
        names.type.clear();
        slider = CreateNoFeatureSlider(names, node, name, midiManager, shared);
        if (slider == nullptr)
            throw Ondrel::CException("ISlider: view unknown:'" + names.view + "'", __FILE__, __LINE__);
    }
    // Reached after a successful build only; a node that throws leaves no entry in
    // mUsedComponents.
    if (shared.mRecordUsedComponents) {
        shared.mUsedComponents.insert("ISlider");
        shared.mUsedComponents.insert(recorded);
    }
    return slider;
}

} // namespace Ondrel::JuceOndrelLib::Sliders
