/*
 * Builds an EQ spectrum widget from its XML node and keeps its filter curves up to date. Bound
 * parameters are sorted into spectrum streams and curve inputs, by position in feedback mode and
 * by name in the others. Feedback curves arrive as float blocks in UpdateViewFromModel, while in
 * the other modes a parameter change only marks the curve dirty and the next timer tick handles
 * it. The per-curve vectors must be sized by SetFilterCount before attributes are read. Slots
 * change colours, visibility and fills later, partly through fades.
 */
#include "widgets/spectra/EQSpectrum.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "mapping/PotardMappingVariant.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = const rapidxml::xml_node<char>*;
using DeclarativeUI::ParamId;

constexpr juce::uint32 kDefaultFilterColour = 0xFFFFE4C4;
constexpr char kStreamPrefix[] = "Spectrum Stream";
// sizeof counts the terminating zero, which is no part of the prefix.
constexpr size_t kStreamPrefixLength = sizeof kStreamPrefix - 1;
constexpr char kEditedBandName[] = "Edited_Band";

Node StyleOf(DeclarativeUI::SShared& shared, Node node)
{
    // The style's name is looked up on the node alone, since there is no style to fall back on
    // yet.
    return DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
}

juce::Colour ReadColour(const std::string& name, Node node, Node style, const DeclarativeUI::SShared& shared,
                        juce::Colour fallback)
{
    return AColour::GetOptionalColourAttribute(name, node, style, shared).value_or(fallback);
}

// k of "Spectrum Stream" + any one character + k; 0 when the name is no stream name.
long StreamNumber(const std::string& name)
{
    // The name needs the prefix, one separator and at least one more character. Without the length
    // test, the start below could lie beyond the string's end: the prefix has 15 characters, so
    // the number begins at index 16.
    if (name.size() <= kStreamPrefixLength + 1 || name.compare(0, kStreamPrefixLength, kStreamPrefix) != 0)
        return 0;
    const char* start = name.c_str() + kStreamPrefixLength + 1;
    char* end = nullptr;
    const long k = std::strtol(start, &end, 10);
    // strtol leaves end at the start when it finds no digits. The 0 returned then is no valid
    // stream number, as streams count from 1.
    return end == start ? 0 : k;
}

// "a,b" (1-based) as two 0-based curve indexes; empty when the text does not hold two integers.
std::optional<std::pair<long, long>> ParsePair(const std::string& text)
{
    // "2,3" becomes {1, 2}. The range is left to the callers: "0,1" becomes {-1, 0}, which is why
    // the indexes are signed and must be checked before use.
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::string first = text.substr(0, comma);
    const std::string second = text.substr(comma + 1);
    char* end = nullptr;
    const long a = std::strtol(first.c_str(), &end, 10);
    if (end == first.c_str())
        return std::nullopt;
    const long b = std::strtol(second.c_str(), &end, 10);
    if (end == second.c_str())
        return std::nullopt;
    return std::pair{a - 1, b - 1};
}

// The named roles of one computed mode.
struct ModeRoles {
    // The order matters: a name's position here is the index of its id in the mode's parameter
    // array, so reordering names moves every value that is read by index.
    std::vector<const char*> names;
    const char* notEnough;
    const char* unknown;
    bool takesEditedBand;
};

// The tables are static, so the returned reference stays valid. Everything except ForceEq and
// ForceFilter ends at the kHpLp table; Create therefore handles Feedback before it asks for roles.
const ModeRoles& RolesOf(EQSpectrum::FilterCurveType type)
{
    static const ModeRoles kEq{{"Low Shelf Frequency", "Low Shelf Gain", "Low Shelf Curve", "Bell Frequency",
                                "Bell Gain", "Bell Q", "High Shelf Frequency", "High Shelf Gain", "High Shelf Curve"},
                               ": not enough spectrum stream + force EQ parameters provided.",
                               ": unknown parameter for force-eq mode.", true};
    static const ModeRoles kFilter{{"Low Pass Frequency", "Low Pass Resonance", "High Pass Frequency",
                                    "High Pass Resonance"},
                                   ": not enough spectrum stream + force Filter parameters provided.",
                                   ": unknown parameter for force-filter mode.", true};
    static const ModeRoles kHpLp{{"High Pass Frequency", "Low Pass Frequency"},
                                 ": not enough spectrum stream + Hp Lp parameters provided.",
                                 ": unknown parameter for simple-hp-lp mode.", false};
    return type == EQSpectrum::ForceEq ? kEq : type == EQSpectrum::ForceFilter ? kFilter : kHpLp;
}

struct NamedRoles {
    std::vector<ParamId> streams;
    std::vector<ParamId> roles;
    ParamId editedBand = DeclarativeUI::kNoParamId;
};

// Each parameter takes its role from its name; the later of two same names wins.
NamedRoles ReadNamedRoles(const std::string& widget, const std::vector<ParamId>& ids,
                          const std::vector<std::string>& names, size_t streams, const ModeRoles& mode)
{
    // The loop below reads ids and names with the same index, so the two lists must be equally
    // long.
    if (names.size() != ids.size())
        throw CException(widget + ": Each parameter must be named.", __FILE__, __LINE__);
    // A role that no parameter names stays kNoParamId, a value that UpdateViewFromModel refuses to
    // match.
    NamedRoles result{std::vector<ParamId>(streams, 0), std::vector<ParamId>(mode.names.size(), DeclarativeUI::kNoParamId)};
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string& name = names[i];
        const auto role = std::find_if(mode.names.begin(), mode.names.end(), [&](const char* n) { return name == n; });
        if (role != mode.names.end()) {
            // The distance from the first name is the slot: "Bell Q" in force-eq mode goes to
            // index 5.
            result.roles[static_cast<size_t>(role - mode.names.begin())] = ids[i];
            continue;
        }
        // In simple-hp-lp mode this name is not accepted and ends in the exception below.
        if (mode.takesEditedBand && name == kEditedBandName) {
            result.editedBand = ids[i];
            continue;
        }
        const long k = StreamNumber(name);
        // The lower bound is tested first, so that a negative number never reaches the unsigned
        // cast. "Spectrum Stream 3" with only two streams counts as an unknown parameter and
        // throws.
        if (k >= 1 && static_cast<unsigned long>(k) <= streams) {
            result.streams[static_cast<size_t>(k - 1)] = ids[i];
            continue;
        }
        throw CException(widget + mode.unknown, __FILE__, __LINE__);
    }
    return result;
}

// N comes from the target array, so roles must hold at least N entries; ReadNamedRoles gives it
// one entry for each name of the mode.
template <size_t N>
void CopyRoles(const std::vector<ParamId>& roles, std::array<uint32_t, N>& out)
{
    for (size_t i = 0; i < N; ++i)
        out[i] = roles[i];
}

} // namespace

EQSpectrum::EQSpectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       std::vector<DeclarativeUI::ParamId>&& streamIds, FilterCurveType type)
    : Spectrum(name, generator, std::move(streamIds), 4.0f), mCurveType(type)
{
    // Create fills only the array of the chosen mode; the others keep this value.
    mEqParamIds.fill(DeclarativeUI::kNoParamId);
    mFilterParamIds.fill(DeclarativeUI::kNoParamId);
    mHpLpParamIds.fill(DeclarativeUI::kNoParamId);
    // SetFilterCount looks at mCurveType, which the initialiser list has already set. One curve is
    // the starting size; CreateFeedback enlarges or shrinks it once it knows the number of
    // feedbacks.
    SetFilterCount(1);
    RegisterEqSlots();
}

// A missing filter-curve-type throws, but an unknown one returns nullptr, so callers have to
// expect both. The curve type decides how the parameter list is read, which is why it is settled
// before any widget is made.
std::unique_ptr<EQSpectrum> EQSpectrum::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<ParamId> ids = record.paramIds;
    // A node with a single parameter may have only paramId set; it is then treated as a list of
    // one.
    if (ids.empty() && record.paramId != DeclarativeUI::kNoParamId)
        ids.push_back(record.paramId);
    const std::vector<std::string>& names = record.paramNames;
    Node style = StyleOf(shared, node);
    const auto streams = static_cast<size_t>(XMLUtils::GetRequiredAttribute<unsigned>(
        "nb-spectrum-streams", node, style, shared.mNumericConstants, std::numeric_limits<unsigned>::max(), name));
    const bool editedBand = XMLUtils::GetBoolAttribute("edited-band-param", node, style, false, shared.mNumericConstants);
    const auto* typeAttribute = XMLUtils::GetAttribute("filter-curve-type", node, style);
    if (typeAttribute == nullptr)
        throw CException(name + ": Attribute (filter-curve-type) required not defined", __FILE__, __LINE__);
    // Constants are replaced before the comparison, so the type may be given through a constant.
    const std::string typeText = shared.ReplaceConstants(typeAttribute->value());
    FilterCurveType type;
    if (typeText == "feedback")
        type = Feedback;
    else if (typeText == "force-eq")
        type = ForceEq;
    else if (typeText == "force-filter")
        type = ForceFilter;
    else if (typeText == "simple-hp-lp")
        type = SimpleHpLp;
    else
        return nullptr;

    std::unique_ptr<EQSpectrum> widget;
    ParamId editedBandId = DeclarativeUI::kNoParamId;
    if (type == Feedback) {
        widget = CreateFeedback(node, name, shared, ids, streams);
    } else {
        const ModeRoles& mode = RolesOf(type);
        // Force-eq with two streams and an edited band needs 1 + 2 + 9 = 12 parameters.
        // Simple-hp-lp never counts an edited band, since its names do not include one.
        const size_t needed = (mode.takesEditedBand && editedBand ? 1 : 0) + streams + mode.names.size();
        if (ids.size() < needed)
            throw CException(name + mode.notEnough, __FILE__, __LINE__);
        NamedRoles roles = ReadNamedRoles(name, ids, names, streams, mode);
        // Only the stream ids are moved out here; the roles and the edited band are still read
        // further down.
        widget = std::make_unique<EQSpectrum>(name, shared.mGenerator, std::move(roles.streams), type);
        if (type == ForceEq)
            CopyRoles(roles.roles, widget->mEqParamIds);
        else if (type == ForceFilter)
            CopyRoles(roles.roles, widget->mFilterParamIds);
        else
            CopyRoles(roles.roles, widget->mHpLpParamIds);
        widget->Init(roles.roles);
        // The computed modes have a single curve, and it must exist before ReadSpectrumAttributes
        // stores its colour and thickness.
        widget->SetFilterCount(1);
        widget->ReadSpectrumAttributes(node, name, shared, streams);
        editedBandId = roles.editedBand;
    }
    if (editedBand) {
        widget->mEditedBandParamId = static_cast<int32_t>(editedBandId);
        widget->Init({editedBandId});
        // Starts at the first band, which in simple-hp-lp mode makes FillDisplayInfo report the
        // high-pass frequency.
        widget->mEditedBand = 0;
    }
    // Only this mode gets the tooltip, matching FillDisplayInfo, which leaves its list empty in
    // all others.
    if (type == SimpleHpLp) {
        widget->mTooltipPopup = true;
        DeclarativeUI::AttachComponent(widget.get(), widget.get(), shared.mParamTooltipRegistry, record);
    }
    return widget;
}

// Parameters go by position here, not by name: first the streams, then the feedback curves, and
// the width as the last one. With two streams and three feedbacks, ids 0 and 1 are streams, 2 to 4
// are curves, and at least six ids are needed.
std::unique_ptr<EQSpectrum> EQSpectrum::CreateFeedback(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared,
                                                       const std::vector<ParamId>& ids, size_t streams)
{
    Node style = StyleOf(shared, node);
    const auto feedbacks = static_cast<size_t>(XMLUtils::GetRequiredAttribute<unsigned>(
        "nb-filter-feedbacks", node, style, shared.mNumericConstants, std::numeric_limits<unsigned>::max(), name));
    if (ids.size() < streams + feedbacks + 1)
        throw CException(name + ": not enough stream/feedback parameters provided. nb-spectrum-streams = " +
                             std::to_string(streams) + " . nb-filter-feedbacks = " + std::to_string(feedbacks),
                         __FILE__, __LINE__);
    if (ids.size() > streams + feedbacks + 1)
        OLOG("gui", CLog::kWarning,
             name + ": " + std::to_string(ids.size() - streams - feedbacks - 1) +
                 " parameters between the feedback curves and the width parameter are ignored");
    std::vector<ParamId> streamIds(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(streams));
    auto widget = std::make_unique<EQSpectrum>(name, shared.mGenerator, std::move(streamIds), Feedback);
    // The position in this list is the curve's index, which UpdateViewFromModel relies on when a
    // block arrives.
    widget->mFeedbackParamIds.assign(ids.begin() + static_cast<std::ptrdiff_t>(streams),
                                     ids.begin() + static_cast<std::ptrdiff_t>(streams + feedbacks));
    widget->mWidthParamId = static_cast<int32_t>(ids.back());
    // The width parameter is bound together with the curves, because SendWidth looks up its
    // controller later.
    std::vector<ParamId> bound(widget->mFeedbackParamIds.begin(), widget->mFeedbackParamIds.end());
    bound.push_back(ids.back());
    widget->Init(bound);
    // In feedback mode this keeps the ids assigned above, since the count equals their number. It
    // has to run before the attributes are read, because that loop stops at the filter count.
    widget->SetFilterCount(feedbacks);
    widget->ReadSpectrumAttributes(node, name, shared, ids.size());
    return widget;
}

// Gives all per-curve vectors the same length, so that one index is valid in each of them. Curves
// that stay keep their values; new ones start shown and valid, but with a transparent colour and
// zero thickness until attributes are read. Outside feedback mode the ids are reset, as those
// curves are computed and have no parameter of their own.
void EQSpectrum::SetFilterCount(size_t count)
{
    if (mCurveType != Feedback)
        mFeedbackParamIds.assign(count, DeclarativeUI::kNoParamId);
    else
        mFeedbackParamIds.resize(count, DeclarativeUI::kNoParamId);
    mFilterCurves.resize(count);
    mFilterStripVertices.resize(count);
    mFilterPoints.resize(count);
    mFilterShown.resize(count, true);
    mFilterValid.resize(count, true);
    mFilterFades.resize(count);
    mFilterColours.resize(count, juce::Colour(0u));
    mFilterThickness.resize(count, 0.0f);
    mFillingAlpha.resize(count, 0);
}

void EQSpectrum::RestartFade(size_t curve)
{
    // The target is the stored colour, so a caller that changes the colour must store it first.
    mFilterFades[curve].RestartTowards(mFilterColours[curve]);
}

void EQSpectrum::RegisterEqSlots()
{
    // Curve numbers and pair texts come from GUI files: one outside the curves changes nothing.
    RegisterSlot("DisplayFilter", DeclarativeUI::e_void_int_int, std::function<void(int, int)>([this](int index, int show) {
                     if (IsFilter(index)) {
                         // Slots count curves from 1, the vectors from 0.
                         const auto i = static_cast<size_t>(index - 1);
                         mFilterShown[i] = show >= 1;
                         // Hiding settles at once on the same colour with alpha 0, so the next
                         // show has a new target and fades in from transparent. Showing a curve
                         // that already has its colour as target starts no new fade.
                         if (show >= 1)
                             RestartFade(i);
                         else
                             mFilterFades[i].Settle(mFilterColours[i].withAlpha(static_cast<juce::uint8>(0)));
                     }
                     repaint();
                 }));
    RegisterSlot("SetFilterMindB", DeclarativeUI::e_void_int, std::function<void(int)>([this](int value) {
                     mFilterMinDb = static_cast<float>(value);
                     repaint();
                 }));
    RegisterSlot("SetFilterMaxdB", DeclarativeUI::e_void_int, std::function<void(int)>([this](int value) {
                     mFilterMaxDb = static_cast<float>(value);
                     repaint();
                 }));
    RegisterSlot("FillBetweenFilters", DeclarativeUI::e_void_string_int,
                 std::function<void(const std::string&, int)>([this](const std::string& text, int enable) {
                     const auto pair = ParsePair(text);
                     const auto count = static_cast<long>(GetFilterCount());
                     if (pair && pair->first >= 0 && pair->first < count && pair->second >= 0 && pair->second < count) {
                         const auto a = static_cast<size_t>(pair->first);
                         const auto b = static_cast<size_t>(pair->second);
                         // A pair has no direction: "2,1" finds and removes what "1,2" added.
                         const auto found = std::find_if(mFillPairs.begin(), mFillPairs.end(), [&](const auto& p) {
                             return p == std::pair{a, b} || p == std::pair{b, a};
                         });
                         // Enabling a listed pair or disabling an absent one leaves list and fade
                         // alone, so repeated signals neither add duplicates nor restart the fade.
                         if (enable != 0 && found == mFillPairs.end()) {
                             mFillPairs.emplace_back(a, b);
                             mFillFade.RestartTowards(mFillColour);
                         } else if (enable == 0 && found != mFillPairs.end()) {
                             mFillPairs.erase(found);
                             mFillFade.Settle(mFillColour.withAlpha(static_cast<juce::uint8>(0)));
                         }
                     }
                     repaint();
                 }));
    RegisterSlot("SetFillBetweenFiltersColor", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) {
                     // The colour is stored as well as faded to, because LayoutChildren and later
                     // pairs take it from mFillColour.
                     mFillColour = ParseColour(text);
                     mFillFade.RestartTowards(mFillColour);
                     repaint();
                 }));
    RegisterSlot("SetFilterColor", DeclarativeUI::e_void_string_int,
                 std::function<void(const std::string&, int)>([this](const std::string& text, int index) {
                     if (IsFilter(index)) {
                         const auto i = static_cast<size_t>(index - 1);
                         mFilterColours[i] = ParseColour(text);
                         RestartFade(i);
                     }
                     repaint();
                 }));
    RegisterSlot("SetControlPointsColor", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) {
                     mControlPointsColour = ParseColour(text);
                     repaint();
                 }));
    RegisterSlot("SetFilterControlSelectedPointBorderColor", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) {
                     mSelectedPointBorderColour = ParseColour(text);
                     repaint();
                 }));
}

// Expects SetFilterCount to have run. Common values go to every curve first, the numbered
// attributes then replace them curve by curve, and the fades are set up last.
void EQSpectrum::ReadSpectrumAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                        DeclarativeUI::SShared& shared, size_t curveCount)
{
    Spectrum::ReadSpectrumAttributes(node, name, shared, curveCount);
    const auto& constants = shared.mNumericConstants;
    Node style = StyleOf(shared, node);
    size_t filters = 1;
    if (mCurveType == Feedback)
        filters = XMLUtils::GetRequiredAttribute<unsigned>("nb-filter-feedbacks", node, style, constants,
                                                           std::numeric_limits<unsigned>::max(), name);
    // The per-curve lists follow the curve count the layout and drawing loops visit.
    filters = std::min(filters, GetFilterCount());
    const juce::Colour colour = ReadColour("filter-color", node, style, shared, juce::Colour(kDefaultFilterColour));
    const float thickness = XMLUtils::GetAttribute<float>("filter-curve-thickness", node, style, constants, 4.0f, FLT_MAX);
    const auto alpha = static_cast<uint8_t>(
        XMLUtils::GetAttribute<unsigned>("filter-use-filling-alpha", node, style, constants, 0u, 255u));
    for (size_t i = 0; i < filters; ++i) {
        mFilterColours[i] = colour;
        mFilterThickness[i] = thickness;
        mFillingAlpha[i] = alpha;
    }
    // The numbered attributes count only with several curves; a single one takes just the plain
    // names.
    if (filters > 1) {
        for (size_t i = 0; i < filters; ++i) {
            // Numbers start at 1 as in the slots: "filter-color-2" sets the curve at index 1.
            const std::string suffix = "-" + std::to_string(i + 1);
            mFilterColours[i] = ReadColour("filter-color" + suffix, node, style, shared, colour);
            mFillingAlpha[i] = static_cast<uint8_t>(XMLUtils::GetAttribute<unsigned>(
                "filter-use-filling-alpha" + suffix, node, style, constants, alpha, 255u));
            // Taken as written, from the node only; a text that is no number throws.
            if (const auto* own = node->first_attribute(("filter-curve-thickness" + suffix).c_str()))
                mFilterThickness[i] = std::stof(own->value());
        }
    }
    mRightClickControl = XMLUtils::GetBoolAttribute("enable-right-click-control", node, style, false, constants);
    mFilterMinDb = XMLUtils::GetAttribute<float>("filter-min-db", node, style, constants, -30.0f, FLT_MAX);
    mFilterMaxDb = XMLUtils::GetAttribute<float>("filter-max-db", node, style, constants, 20.0f, FLT_MAX);
    mLegendColour = ReadColour("filter-legend-color", node, style, shared, juce::Colour(kDefaultFilterColour));
    mFillColour = ReadColour("fill-between-filters-color", node, style, shared, juce::Colour(kDefaultFilterColour));
    mControlPointsColour = ReadColour("filter-control-points-color", node, style, shared, juce::Colour(0xFFFFFFFF));
    mSelectedPointFillColour =
        ReadColour("filter-control-selected-point-fill-color", node, style, shared, juce::Colour(0xFF555555));
    mSelectedPointBorderColour =
        ReadColour("filter-control-selected-point-border-color", node, style, shared, juce::Colour(0xFF555555));
    const float fadeIn = XMLUtils::GetAttribute<float>("fill-between-filters-fadein", node, style, constants, 0.0f, FLT_MAX);
    // The attribute may be repeated on the node, one pair each; the style is not searched for it.
    // A pair outside the curves is logged and skipped, so the stored indexes are valid for the
    // vectors.
    for (const auto* attribute = node->first_attribute("fill-between-filters"); attribute != nullptr;
         attribute = attribute->next_attribute("fill-between-filters")) {
        const auto pair = ParsePair(attribute->value());
        const auto count = static_cast<long>(GetFilterCount());
        if (pair && pair->first >= 0 && pair->first < count && pair->second >= 0 && pair->second < count)
            mFillPairs.emplace_back(static_cast<size_t>(pair->first), static_cast<size_t>(pair->second));
        else
            OLOG("gui", CLog::kWarning, name + ": fill-between-filters '" + attribute->value() + "' names no two curves");
    }
    // Only "simple-circle" selects the simple form; any other text gives the double circle.
    mPointStyle = XMLUtils::GetStringAttribute("point-style", node, style, "double-circle") == "simple-circle"
        ? SimpleCircle
        : DoubleCircle;
    mResetFrequency = XMLUtils::GetBoolAttribute("reset-frequency", node, style, true, constants);

    // Converts the fade time to timer ticks, rounded down: 500 ms at a 40 ms period gives 12
    // steps. The minimum of 1 keeps ColourFade::Advance from dividing by zero when no fade time is
    // set.
    const int steps = std::max(static_cast<int>(fadeIn / static_cast<float>(GetPullPeriodMs())), 1);
    const auto settle = [steps](ColourFade& fade) {
        // Nothing fades while attributes are read; LayoutChildren later settles the fades on the
        // real colours.
        fade.from = fade.current = fade.to;
        fade.stepCount = steps;
        fade.step = -1;
        fade.easing = Easing::InQuad;
    };
    settle(mFillFade);
    for (ColourFade& fade : mFilterFades)
        settle(fade);
}

bool EQSpectrum::IsModeParameter(DeclarativeUI::ParamId id) const
{
    // A generic lambda, since the arrays of the three modes can differ in length.
    const auto has = [id](const auto& ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    switch (mCurveType) {
    case ForceEq:
        return has(mEqParamIds);
    case ForceFilter:
        return has(mFilterParamIds);
    case SimpleHpLp:
        return has(mHpLpParamIds);
    default:
        return false;
    }
}

// Sorts a changed parameter by what it drives: a feedback curve, an input of the computed curve or
// the edited band. What none of these claims goes to the base class, except the width.
void EQSpectrum::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    bool matched = false;
    if (mCurveType == Feedback) {
        const auto found = std::find(mFeedbackParamIds.begin(), mFeedbackParamIds.end(), id);
        if (found != mFeedbackParamIds.end()) {
            matched = true;
            const auto i = static_cast<size_t>(found - mFeedbackParamIds.begin());
            const DeclarativeUI::IParameterController* controller = FindParameterController(id);
            const auto [data, size] =
                controller != nullptr ? controller->GetData() : std::pair<const void*, int32_t>{nullptr, 0};
            // The size is in bytes: 400 bytes are 100 floats, and an incomplete float at the end
            // is dropped. A missing controller or null data gives 0, which empties the curve.
            const size_t count = data != nullptr && size > 0 ? static_cast<size_t>(size) / sizeof(float) : 0;
            std::vector<float>& curve = mFilterCurves[i];
            curve.resize(count);
            if (count > 0)
                std::memcpy(curve.data(), data, count * sizeof(float));
            float sum = 0.0f;
            for (float v : curve)
                sum += v;
            // An empty block and one whose mean is 60 dB or more mean "no curve".
            mFilterValid[i] = sum < 60.0f * static_cast<float>(count);
            // A hidden curve still takes over its data, so it is current when shown again; only
            // the repaint is saved.
            if (mFilterShown[i])
                repaint();
        }
    } else if (id != DeclarativeUI::kNoParamId && IsModeParameter(id)) {
        matched = true;
        // Only a mark: several changes between two ticks cost one computation in timerCallback.
        mCurvesDirty = true;
    }
    // Tested apart from the branches above, since the edited band exists alongside the curve
    // inputs; -1 means there is none.
    if (mEditedBandParamId != -1 && id == static_cast<DeclarativeUI::ParamId>(mEditedBandParamId)) {
        matched = true;
        if (const DeclarativeUI::IParameterController* controller = FindParameterController(id))
            mEditedBand = controller->GetItemIndex();
        repaint();
    }
    // The width is a value this widget sends itself, in SendWidth, so its echo is dropped here and
    // does not reach the base class.
    if (!matched && (mWidthParamId == -1 || id != static_cast<DeclarativeUI::ParamId>(mWidthParamId)))
        Spectrum::UpdateViewFromModel(id);
}

void EQSpectrum::timerCallback()
{
    Spectrum::timerCallback();
    // While the widget is not shown the mark stays set, so the curve is brought up to date on the
    // first tick after it appears.
    if (!mCurvesDirty || !IsShownForPull())
        return;
    if (mCurveType == ForceEq)
        ComputeEqCurve();
    else if (mCurveType == ForceFilter)
        ComputeFilterCurve();
    // Simple-hp-lp computes nothing here; its change leads only to the repaint.
    mCurvesDirty = false;
    TriggerOpenGLRepaint();
}

void EQSpectrum::SendWidth()
{
    if (mCurveType != Feedback || mWidthParamId == -1)
        return;
    const auto id = static_cast<DeclarativeUI::ParamId>(mWidthParamId);
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    // Without a controller there is no mapping to turn pixels into a parameter position, so
    // nothing is sent.
    if (controller == nullptr)
        return;
    // The parameter takes a position, not pixels, hence the conversion through its own mapping.
    SetParamIdValue(id, false, controller->GetMapping().ValueToPosition(static_cast<float>(getWidth())));
}

// Adapts everything that depends on the width. The base lays out first, then the new width is sent
// and the buffers follow it. A width of 300 gives 300 points per curve and room for 14 * 301 =
// 4214 strip entries.
void EQSpectrum::LayoutChildren()
{
    Spectrum::LayoutChildren();
    SendWidth();
    // A negative width would become a huge size in the cast, so it is raised to 0 first.
    const auto w = static_cast<size_t>(std::max(0, getWidth()));
    for (size_t i = 0; i < GetFilterCount(); ++i) {
        mFilterPoints[i].assign(w, {});
        mFilterStripVertices[i].reserve(14 * (w + 1));
    }
    mPassBandPoints.reserve(5);
    mStrokeScratch.reserve(w + 3);
    // Computed curves hold one value per pixel column, so a new width makes them stale; feedback
    // curves change only when a new block arrives.
    if (mCurveType != Feedback)
        mCurvesDirty = true;
    // A layout ends running fades and jumps to their final colours.
    for (size_t i = 0; i < GetFilterCount(); ++i)
        mFilterFades[i].Settle(mFilterColours[i]);
    // Without pairs the fill rests at alpha 0, so that the first pair added by the slot fades in.
    mFillFade.Settle(mFillPairs.empty() ? mFillColour.withAlpha(static_cast<juce::uint8>(0)) : mFillColour);
}

// Delivers one entry at most. The list is cleared before the checks, so a caller's old entries
// never survive an early return.
void EQSpectrum::FillDisplayInfo(std::vector<DeclarativeUI::ParamDisplayInfo>& infos, bool valueTexts)
{
    infos.clear();
    if (mCurveType != SimpleHpLp || mEditedBand < 0 || mEditedBand > 1)
        return;
    // Index 0 is the high-pass and 1 the low-pass frequency, in the order of the mode's role
    // names; the range check above keeps the access within these two.
    const uint32_t id = mHpLpParamIds[static_cast<size_t>(mEditedBand)];
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    DeclarativeUI::ParamDisplayInfo info;
    info.paramId = id;
    if (valueTexts) {
        info.name = GetParamDisplayName(id);
        info.text = GetParamValueText(id);
    } else {
        info.name = GetTooltipParamName(DeclarativeUI::kNoParamId);
        char text[64];
        // Rounded to whole numbers: 440.6 with the unit Hz reads "441 Hz". A long unit is cut at
        // the buffer's end.
        std::snprintf(text, sizeof text, "%.0f %s", static_cast<double>(DisplayValue(id)), controller->GetUnit().c_str());
        // At most 29 characters are kept.
        info.text = std::string(text).substr(0, 29);
    }
    infos.push_back(info);
}

void EQSpectrum::GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    FillDisplayInfo(infos, false);
}

void EQSpectrum::GetParamDescriptionInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    FillDisplayInfo(infos, true);
}

// Gives the value in the parameter's own unit by sending the controller's position through its
// mapping. An id without a controller reads as 0.
float EQSpectrum::DisplayValue(uint32_t id) const
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    return controller != nullptr ? controller->GetMapping().PositionToValue(controller->GetValue()) : 0.0f;
}

// Returns the controller's position without the mapping, unlike DisplayValue, so the two must not
// be swapped: a frequency in Hz needs the mapped value.
float EQSpectrum::NormalisedValue(uint32_t id) const
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

} // namespace Ondrel::JuceOndrelLib
