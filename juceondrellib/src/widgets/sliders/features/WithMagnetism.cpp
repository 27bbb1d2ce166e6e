/*
 * Bends the relation between mouse travel and parameter value through a list of zones, each
 * pairing a stretch of travel with a stretch of values. SetAttributes fills mZones from <zone>
 * nodes or from <magnet-values> lists, then checks, sorts and scales it; the lookups rely on that
 * order. A drag goes from value to zone to travel position, adds the mouse delta and goes back to
 * a value, while the wheel jumps between neighbouring zones. InterceptMouseEvent keeps the
 * drag-start flags that ApplyDragDelta uses to leave a flat zone at once. Zones may also carry
 * tooltip templates, filled in from the current value.
 */
#include "WithMagnetism.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "stlutils/float_to_string.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <map>

namespace Ondrel::JuceOndrelLib {

namespace {
using DeclarativeUI::ParamId;

[[noreturn]] void Fail(const std::string& name, const std::string& what)
{
    throw CException("(" + name + ") WithMagnetism: " + what, __FILE__, __LINE__);
}

// A mapped (displayed) number as a normalized position of mapping m, limited to 0..1.
float MappedToNormalized(const MappingTools::PotardMappingVariant& m, float mapped)
{
    // A custom mapping gets the number as it is. Otherwise it is first limited to the range and
    // scaled to 0..1: with a range of 20 to 120, 70 gives 0.5 before Unmap. Taking the smaller and
    // larger bound keeps clamp valid when the range runs downwards, and an empty range gives 0
    // instead of a division by zero.
    float unit = mapped;
    if (!m.IsCustom()) {
        const float low = std::min(m.GetMin(), m.GetMax());
        const float high = std::max(m.GetMin(), m.GetMax());
        unit = m.GetMax() == m.GetMin() ? 0.0f : (std::clamp(mapped, low, high) - m.GetMin()) / (m.GetMax() - m.GetMin());
    }
    float position = m.Mapping().Unmap(unit);
    // The flip is applied after Unmap, on the position and not on the mapped number.
    if (m.IsFlipped())
        position = 1.0f - position;
    return std::clamp(position, 0.0f, 1.0f);
}

float Number(const char* attribute, const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    return XMLUtils::GetAttribute<float>(attribute, node, nullptr, shared.mNumericConstants, 0.0f, FLT_MAX);
}

bool Has(const rapidxml::xml_node<char>* node, const char* attribute)
{
    return node != nullptr && node->first_attribute(attribute) != nullptr;
}

bool HasChild(const rapidxml::xml_node<char>* node, const char* child)
{
    return node != nullptr && node->first_node(child) != nullptr;
}

// The reading state that runs across every zone of the node and its style.
struct ZoneCursor {
    // Where the last zone ended on the travel, used as the start of a zone that gives none.
    float travel = 0.0f;
    // The value the last zone ended on, taken over by a zone that gives no start value or no value
    // at all.
    float value = 0.0f;
};
} // namespace

void WithMagnetism::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                  DeclarativeUI::SShared& shared,
                                  const DeclarativeUI::ParametersAttributes::SParameterAttribute&)
{
    mName = name;
    rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    auto* own = const_cast<rapidxml::xml_node<char>*>(node);
    ISlider& slider = GetSlider();
    const auto& mapping = slider.GetParameterController(slider.GetMainParamId()).GetMapping();
    const auto mapped = [&](const rapidxml::xml_node<char>* zone, const char* attribute) {
        return MappedToNormalized(mapping, Number(attribute, zone, shared));
    };

    // The node's own children decide first. Magnet values from the style are used only when the
    // node has neither kind of its own; otherwise explicit zones are read from the node and then
    // from the style.
    if (HasChild(own, "magnet-values")) {
        if (HasChild(own, "zone"))
            Fail(name, "<zone> and <magnet-values> are exclusive.");
        GenerateMagnetValues(name, own, shared);
    } else if (HasChild(style, "magnet-values") && !HasChild(own, "zone")) {
        if (HasChild(style, "zone"))
            Fail(name, "<zone> and <magnet-values> are exclusive.");
        GenerateMagnetValues(name, style, shared);
    } else {
        ZoneCursor cursor;
        // Reads one zone in two independent steps, values first and travel second, each taking the
        // first attribute form present. After a flat zone at 0 with size 0.1, a zone with val-to
        // 0.5 and size 0.5 covers travel 0.1 to 0.6 and values 0 to 0.5.
        const auto readZone = [&](rapidxml::xml_node<char>* z) {
            Zone zone;
            if (Has(z, "val")) {
                zone.mValFrom = zone.mValTo = Number("val", z, shared);
            } else if (Has(z, "mapped-val")) {
                zone.mValFrom = zone.mValTo = mapped(z, "mapped-val");
            } else if (Has(z, "val-to")) {
                zone.mValTo = Number("val-to", z, shared);
                zone.mValFrom = Has(z, "val-from") ? Number("val-from", z, shared) : cursor.value;
            } else if (Has(z, "mapped-val-to")) {
                zone.mValTo = mapped(z, "mapped-val-to");
                zone.mValFrom = Has(z, "mapped-val-from") ? mapped(z, "mapped-val-from") : cursor.value;
            } else {
                zone.mValFrom = zone.mValTo = cursor.value;
            }
            if (Has(z, "size")) {
                zone.mPosFrom = cursor.travel;
                zone.mPosTo = cursor.travel + Number("size", z, shared);
            } else if (Has(z, "to")) {
                zone.mPosTo = Number("to", z, shared);
                zone.mPosFrom = Has(z, "from") ? Number("from", z, shared) : cursor.travel;
            } else {
                // Without any travel attribute the travel is as long as the value span, so values
                // 0.2 to 0.5 take 0.3 of travel. A flat zone has no span to derive it from, and a
                // falling one gives a negative length that the order check below rejects.
                if (zone.mValFrom == zone.mValTo)
                    Fail(name, "zones with val or mapped-val must have a size or from/to attributes");
                zone.mPosFrom = cursor.travel;
                zone.mPosTo = cursor.travel + (zone.mValTo - zone.mValFrom);
            }
            if (const auto* skip = z->first_attribute("skip-at-drag-start"))
                zone.mSkipAtDragStart = XMLUtils::ReadBoolAttribute(skip, "zone", shared);
            // A zone without travel is a single point and can stand for only one value; a span
            // there would have no slope.
            if (zone.mPosFrom == zone.mPosTo && zone.mValFrom != zone.mValTo)
                Fail(name, "punctual zone can't have a val-from and a val-to");
            if (zone.mPosFrom > zone.mPosTo)
                Fail(name, "zone attribute 'to' must be greater than attribute 'from'.");
            if (zone.mValFrom != zone.mValTo && zone.mSkipAtDragStart)
                Fail(name, "skip-at-drag-start is only for zones with a single 'val'.");
            zone.mTooltip = XMLUtils::GetAttributeString(shared, "tooltip", z, nullptr, {});
            // Moves on even after explicit from and to attributes, so the next zone continues from
            // where this one ended.
            cursor.travel = zone.mPosTo;
            cursor.value = zone.mValTo;
            mZones.push_back(std::move(zone));
        };
        DeclarativeUI::UIBuilderUtils::ForEachChildNode(own, shared, "zone", readZone,
                                                        DeclarativeUI::UIBuilderUtils::kNumericLoopValues);
        // The cursor is not reset between the two lists, so style zones without a start follow on
        // from the node's last zone.
        if (style != nullptr)
            DeclarativeUI::UIBuilderUtils::ForEachChildNode(style, shared, "zone", readZone,
                                                            DeclarativeUI::UIBuilderUtils::kNumericLoopValues);
    }
    // A NaN would make every lookup below fail silently.
    for (const Zone& zone : mZones)
        if (std::isnan(zone.mPosFrom) || std::isnan(zone.mPosTo) || std::isnan(zone.mValFrom) ||
            std::isnan(zone.mValTo))
            Fail(name, "zone value is not a number.");
    // Must come after the NaN check, since NaN breaks the ordering std::sort needs. The lookups
    // take the first match, so with equal starts the shorter zone, such as a single point, comes
    // before the longer one.
    std::sort(mZones.begin(), mZones.end(), [](const Zone& a, const Zone& b) {
        return a.mPosFrom != b.mPosFrom ? a.mPosFrom < b.mPosFrom : a.mPosTo < b.mPosTo;
    });
    // Has to stand before the scaling, which calls back() on the list.
    if (mZones.empty())
        Fail(name, "need at least one <zone>.");

    const float normalize = XMLUtils::GetAttribute<float>("normalize-drag", node, style, 0.0f, FLT_MAX);
    // Stretches or shrinks the travel so that the last zone ends at the given length; values are
    // untouched. Zones ending at 1.2 with normalize-drag 0.6 get a factor of 0.5. Zero means no
    // scaling.
    if (normalize != 0.0f) {
        const float end = mZones.back().mPosTo;
        if (end == 0.0f) {
            OLOG("gui", CLog::kWarning, name, ": normalize-drag ignored, the zones have no travel");
        } else {
            const float factor = normalize / end;
            for (Zone& zone : mZones) {
                zone.mPosFrom *= factor;
                zone.mPosTo *= factor;
            }
        }
    }
    // One zone with a tooltip is enough to turn the slider's own tooltip off.
    slider.mSliderTooltip =
        std::none_of(mZones.begin(), mZones.end(), [](const Zone& zone) { return !zone.mTooltip.empty(); });
}

// Turns a list of magnet values into alternating zones: a ramp whose travel equals its value span,
// then a flat dead zone at the magnet. A single magnet at 0.5 with a dead zone of 0.1 gives travel
// 0 to 0.5 for values 0 to 0.5, 0.5 to 0.6 held at 0.5, and 0.6 to 1.1 for values 0.5 to 1.
void WithMagnetism::GenerateMagnetValues(const std::string& name, rapidxml::xml_node<char>* node,
                                         DeclarativeUI::SShared& shared)
{
    ISlider& slider = GetSlider();
    const auto& mapping = slider.GetParameterController(slider.GetMainParamId()).GetMapping();
    std::vector<MagnetValue> magnets;
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "magnet-values",
        [&](rapidxml::xml_node<char>* list) {
            const float deadZone = XMLUtils::GetAttribute<float>("dead-zone-size", list, nullptr, 0.1f, FLT_MAX);
            const std::string tooltip = XMLUtils::GetAttributeString(shared, "tooltip", list, nullptr, {});
            const bool after = XMLUtils::GetBoolAttribute("use-tooltip-after", list, nullptr, false,
                                                          shared.mNumericConstants);
            const bool normalized = Has(list, "norm-values");
            // Equal answers mean that both attributes are present or both are missing, and either
            // case is refused.
            if (normalized == Has(list, "mapped-values"))
                throw CException("(" + name + ") magnet-values: needs either norm-values or mapped-values attribute.",
                                 __FILE__, __LINE__);
            const std::string text =
                XMLUtils::GetAttributeString(shared, normalized ? "norm-values" : "mapped-values", list, nullptr, {});
            std::size_t start = 0;
            // Each piece between commas is an expression of its own. A comma at the very end puts
            // start at the text's size and ends the loop without an empty piece.
            while (start < text.size()) {
                std::size_t comma = text.find(',', start);
                if (comma == std::string::npos)
                    comma = text.size();
                const std::string piece = text.substr(start, comma - start);
                ArithmeticExpression expression(piece);
                const auto number = static_cast<float>(expression.Evaluate(shared.mNumericConstants));
                if (std::isnan(number))
                    Fail(name, "magnet value is not a number.");
                magnets.push_back({normalized ? number : MappedToNormalized(mapping, number), deadZone, tooltip, after});
                start = comma + 1;
            }
        },
        0);
    // Several lists may feed the same vector, and the ramps below need rising values whatever
    // order they were written in.
    std::sort(magnets.begin(), magnets.end(),
              [](const MagnetValue& a, const MagnetValue& b) { return a.mValue < b.mValue; });
    if (!magnets.empty())
        magnets.back().mUseTooltipAfter = true;
    float value = 0.0f;
    float travel = 0.0f;
    std::string carried;
    for (const MagnetValue& m : magnets) {
        // Skips repeats of the last magnet and magnets at 0 or 1. The first two would give a ramp
        // without length, and the end at 1 is reached by the closing ramp.
        if (m.mValue == value || m.mValue == 1.0f)
            continue;
        const float rangeEnd = travel + (m.mValue - value);
        // A ramp shows the tooltip carried over from the magnet before it, if there is one, and
        // otherwise that of the magnet it leads to.
        mZones.push_back({travel, rangeEnd, value, m.mValue, false, carried.empty() ? m.mTooltip : carried});
        mZones.push_back({rangeEnd, rangeEnd + m.mDeadZoneSize, m.mValue, m.mValue, true, m.mTooltip});
        value = m.mValue;
        travel = rangeEnd + m.mDeadZoneSize;
        carried = m.mUseTooltipAfter ? m.mTooltip : std::string();
    }
    // The closing ramp brings the value to 1 after the last magnet. With no usable magnets it is
    // the only zone and runs straight from 0 to 1.
    if (value < 1.0f) {
        const std::string last = magnets.empty() ? std::string() : magnets.back().mTooltip;
        mZones.push_back({travel, travel + (1.0f - value), value, 1.0f, false, carried.empty() ? last : carried});
    }
}

// Finds the zone a value belongs to, or the nearest one when it falls between zones. The result is
// null only for an empty list.
const WithMagnetism::Zone* WithMagnetism::FindZoneForValue(float v) const
{
    for (const Zone& zone : mZones)
        if (v == zone.mValFrom || (zone.mValFrom < v && v < zone.mValTo))
            return &zone;
    const Zone* below = nullptr;
    for (const Zone& zone : mZones) {
        if (zone.mValFrom < v) {
            below = &zone;
            continue;
        }
        // The value lies between two zones: the distance to the next start is weighed against the
        // distance to the previous end, and a tie goes to the previous zone. This also catches the
        // end value of the last ramp.
        if (below == nullptr || std::fabs(zone.mValFrom - v) < std::fabs(v - below->mValTo))
            return &zone;
        return below;
    }
    return below;
}

// Only watches the drag and never consumes the event. mAtDragStart holds from the press until a
// drag event finds the value changed, and mLeftDragStart is true for just that one event.
bool WithMagnetism::InterceptMouseEvent(int kind, const juce::MouseEvent&, int* id)
{
    ISlider& slider = GetSlider();
    const ParamId main = slider.GetMainParamId();
    if (*id != static_cast<int>(main)) {
        mDragStartValue = -1.0f;
        return false;
    }
    const float x = slider.GetDisplayValue(main);
    if (kind == ISlider::kPress) {
        mDragStartValue = x;
        mAtDragStart = true;
        mLeftDragStart = false;
    } else if (kind == ISlider::kDrag) {
        const bool was = mAtDragStart;
        mAtDragStart = was && x == mDragStartValue;
        mLeftDragStart = was && !mAtDragStart;
    }
    return false;
}

float WithMagnetism::PositionToValue(float p) const
{
    for (const Zone& zone : mZones) {
        if (p == zone.mPosFrom || (zone.mPosFrom < p && p < zone.mPosTo)) {
            // Flat and single-point zones answer before the interpolation, which also keeps its
            // divisor from being zero.
            if (zone.mPosFrom == zone.mPosTo || zone.mValFrom == zone.mValTo)
                return zone.mValFrom;
            // Plain linear interpolation: in a zone with travel 0.1 to 0.6 and values 0 to 0.5,
            // position 0.35 gives 0.25.
            return zone.mValFrom + (zone.mValTo - zone.mValFrom) * (p - zone.mPosFrom) / (zone.mPosTo - zone.mPosFrom);
        }
    }
    // Travel no zone covers gives p itself, but never a value back across the
    // zones around it: past the end of zones whose values run ahead of their
    // travel, p alone would make the value fall while the mouse goes on.
    float low = -FLT_MAX;
    float lowEnd = -FLT_MAX;
    float high = FLT_MAX;
    for (const Zone& zone : mZones) {
        // The lower limit is the end value of the zone that ends last at or before p; the upper
        // limit is the start value of the first zone after p, which the sorting makes the nearest.
        // With a single zone of travel 0 to 0.5 and values 0 to 1, position 0.6 gives 1 and not
        // 0.6.
        if (zone.mPosTo <= p && zone.mPosTo >= lowEnd) {
            lowEnd = zone.mPosTo;
            low = zone.mValTo;
        } else if (zone.mPosFrom > p && high == FLT_MAX) {
            high = zone.mValFrom;
        }
    }
    // std::clamp needs its limits in order, so zones whose values fall across the gap leave p as
    // it is.
    return low <= high ? std::clamp(p, low, high) : p;
}

// Converts the value to a travel position, adds the delta there and converts back. kNoDragValue is
// returned for other parameters than the main one and when there is no zone.
ISlider::DragResult WithMagnetism::ApplyDragDelta(int id, float value, float delta)
{
    if (id != static_cast<int>(GetSlider().GetMainParamId()))
        return {ISlider::kNoDragValue, false};
    const Zone* q = FindZoneForValue(value);
    if (q == nullptr)
        return {ISlider::kNoDragValue, false};
    float p = 0.0f;
    if (q->mPosFrom == q->mPosTo)
        p = q->mPosFrom + delta;
    else if (q->mValFrom != q->mValTo)
        p = q->mPosFrom + (q->mPosTo - q->mPosFrom) * (value - q->mValFrom) / (q->mValTo - q->mValFrom) + delta;
    else if (q->mSkipAtDragStart && (mAtDragStart || mLeftDragStart))
        p = (delta > 0.0f ? q->mPosTo : q->mPosFrom) + delta;
    else
        p = (q->mPosFrom + q->mPosTo) * 0.5f + delta;
    const float travel = mZones.back().mPosTo;
    // Wraps the position and not the value. fmod keeps the sign, so a negative remainder is lifted
    // by one full travel: with a travel of 1.1, -0.1 becomes 1.0. A travel of 0 would make fmod
    // return NaN.
    if (GetSlider().mValueWrap && travel != 0.0f) {
        p = std::fmod(p, travel);
        if (p < 0.0f)
            p += travel;
    }
    // The flag is true only for the single drag event that first left the starting value, and only
    // if the zone found allows skipping.
    return {PositionToValue(p), q->mSkipAtDragStart && mLeftDragStart};
}

// Jumps from a flat zone, or from the outer end of a ramp, to the next zone in the wheel's
// direction. It returns false wherever no jump applies, and true when it has set the value or
// there is no further zone.
bool WithMagnetism::InterceptMouseWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, int*)
{
    if (wheel.isInertial)
        return false;
    const bool shiftOnly = e.mods.withoutMouseButtons() == juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    float d = shiftOnly ? wheel.deltaX : wheel.deltaY;
    if (d == 0.0f)
        return false;
    // JUCE sets isReversed when the system has turned the scroll direction round; this undoes it,
    // so the sign of d follows the physical wheel.
    if (wheel.isReversed)
        d = -d;
    ISlider& slider = GetSlider();
    const float x = slider.GetDisplayValue(slider.GetMainParamId());
    const Zone* z = FindZoneForValue(x);
    if (z == nullptr || z->mPosFrom == z->mPosTo)
        return false;
    // Inside a ramp, or at an end while turning back into it, there is nothing to jump over.
    if (z->mValFrom != z->mValTo && !((x == z->mValFrom && d <= 0.0f) || (x == z->mValTo && d > 0.0f)))
        return false;
    const Zone* next = nullptr;
    float bestGap = 0.0f;
    for (const Zone& zone : mZones) {
        if (&zone == z)
            continue;
        // Distance along the travel in the wheel's direction. Zones behind the current one or
        // overlapping it come out negative and are passed over, and the smallest remaining gap
        // wins.
        const float gap = d > 0.0f ? zone.mPosFrom - z->mPosTo : z->mPosFrom - zone.mPosTo;
        if (gap >= 0.0f && (next == nullptr || gap < bestGap)) {
            next = &zone;
            bestGap = gap;
        }
    }
    if (next == nullptr)
        return true;
    const float target = d > 0.0f ? next->mValFrom : next->mValTo;
    // The neighbour may begin at the value already shown, as the ramp after a dead zone does. From
    // a flat zone at 0.5, turning up to a ramp 0.5 to 1 sets nothing, whereas a flat neighbour at
    // 0.7 makes the value jump to 0.7.
    if (d > 0.0f ? x >= target : x <= target)
        return false;
    slider.SetMainParamValue(target);
    return true;
}

bool WithMagnetism::ExpandTooltip(const std::string& text, const Zone& zone, float x, std::string& out)
{
    ISlider& slider = GetSlider();
    const std::map<std::string, double> variables{
        {"nval", x},
        {"zval", zone.mValFrom != zone.mValTo ? (x - zone.mValFrom) / (zone.mValTo - zone.mValFrom) : 1.0},
        {"mval", slider.GetMappedValue(slider.GetMainParamId())}};
    out = text;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = out.find('{', from);
        if (open == std::string::npos)
            return true;
        const std::size_t close = out.find('}', open);
        // A brace that is never closed is not an error; the rest of the text stays as written.
        if (close == std::string::npos)
            return true;
        const std::string inside = out.substr(open + 1, close - open - 1);
        const std::size_t colon = inside.find(':');
        int decimals = -1;
        if (colon != std::string::npos) {
            const std::string digits = inside.substr(colon + 1);
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), decimals);
            // The whole part after the colon has to be a number, so "2x" or nothing at all is
            // refused. Without a colon, decimals stays at -1.
            if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
                return false;
        }
        double number = 0.0;
        try {
            ArithmeticExpression expression(std::string_view(inside).substr(0, colon));
            number = expression.Evaluate(variables);
        } catch (const std::exception&) {
            return false;
        }
        const std::string formatted = stlutils::float_to_string(static_cast<float>(number), decimals);
        out.replace(open, close - open + 1, formatted);
        // Continues behind the inserted number, so the result is not scanned again.
        from = open + formatted.size();
    }
}

void WithMagnetism::AddParamTooltipInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos)
{
    ISlider& slider = GetSlider();
    const ParamId main = slider.GetMainParamId();
    const float x = slider.GetDisplayValue(main);
    const Zone* zone = FindZoneForValue(x);
    if (zone == nullptr || zone->mTooltip.empty())
        return; // the slider's own records stand
    std::string text;
    // If the template fails, it is logged and no record is added, so the half-expanded text is
    // never shown.
    if (!ExpandTooltip(zone->mTooltip, *zone, x, text)) {
        OLOG("gui", CLog::kError, mName, "Failed to evaluate expression ", zone->mTooltip);
        return;
    }
    DeclarativeUI::ParamDisplayInfo info;
    info.paramId = main;
    info.name = slider.GetParamDisplayName(main);
    info.text = text;
    infos.push_back(std::move(info));
}

} // namespace Ondrel::JuceOndrelLib
