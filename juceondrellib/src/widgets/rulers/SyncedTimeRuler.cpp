/*
 * Draws a ruler whose axis counts the steps of bars instead of plain numbers. Create picks one of
 * three forms from the parameter binding. LevelOf ranks a step, FormatPosition names it, and
 * ChooseLevels decides from the width which ranks get lines and labels. PaintSynced only reads the
 * two arrays that ChooseLevels last filled, so code that changes the width, the resolution or the
 * step count has to choose again before painting. LayoutChildren does this on layout, and the
 * one-parameter form does it when its parameter changes.
 */
#include "widgets/rulers/SyncedTimeRuler.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/ADrawable.h"
#include "graphics/drawables/TextDrawable.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kSyncedRulerSource = "juceondrellib/src/widgets/SyncedTimeRuler";
// The share of the line colour's alpha below the band, by level.
constexpr float kBelowBandAlpha[SyncedTimeRuler::kLevels] = {0.5f, 0.4f, 0.3f, 0.25f, 0.2f};
// The room counted for one line when ChooseLevels tests how dense the grid would be.
constexpr int kPixelsPerLine = 30;

int TextWidth(const juce::Font& font, const char* text)
{
    // Rounded up, so that the room needed for a text is not underestimated.
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

// Steps between two beats that sit on level 3 or 4: all of them for 12 and 16, half for 24 and 32.
int FineSteps(int resolution, int steps)
{
    if (resolution == 12 || resolution == 16)
        return steps;
    // At these two resolutions the odd steps are level 4 and are left out here: 64 steps at 32 per
    // bar give 32.
    if (resolution == 24 || resolution == 32)
        return steps / 2;
    // For 4, 6 and 8 the count of 0 passes the width tests and turns level 3 on. That has no
    // effect, as LevelOf does not return 3 for them.
    return 0;
}

} // namespace

SyncedTimeRuler::SyncedTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int resolution,
                                 int length)
    : TimeRuler(name, 0.0f, rulerHeight, defaultZoom), mResolution(resolution), mLength(length)
{
    // The axis counts the steps, and a step is the finest zoom.
    SetMaxZoomFactor(length);
    mMaxTime = static_cast<float>(length);
}

SyncedTimeRuler::~SyncedTimeRuler() = default;

std::unique_ptr<SyncedTimeRuler> SyncedTimeRuler::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto expression = [&](const rapidxml::xml_attribute<char>* attribute) {
        return ArithmeticExpression(attribute->value()).Evaluate(shared.mNumericConstants);
    };
    const auto* rulerHeight = XMLUtils::GetAttribute("ruler_height", node, style);
    if (rulerHeight == nullptr)
        throw Ondrel::CException("Time Ruler - undefined ruler height", kSyncedRulerSource, __LINE__);
    const auto* lengthAttribute = XMLUtils::GetAttribute("length", node, style);
    if (lengthAttribute == nullptr)
        throw Ondrel::CException("Synced Time Ruler - undefined length", kSyncedRulerSource, __LINE__);
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // A parameter list takes precedence over a single parameter.
    const bool list = !parameters.paramIds.empty();
    const bool single = !list && parameters.paramId != DeclarativeUI::kNoParamId;
    float defaultZoom = 1.0f;
    if (const auto* zoom = XMLUtils::GetAttribute("default_zoom", node, style))
        defaultZoom = static_cast<float>(expression(zoom));
    const auto* resolutionAttribute = XMLUtils::GetAttribute("resolution", node, style);
    // Only a bound ruler may leave the resolution out. The one-parameter form ignores the
    // attribute and takes its resolution from the parameter. With a list and no attribute the
    // resolution is 0, which has no levels.
    if (resolutionAttribute == nullptr && !list && !single)
        throw Ondrel::CException("Synced Time Ruler - undefined resolution", kSyncedRulerSource, __LINE__);
    const int resolution = resolutionAttribute == nullptr ? 0 : static_cast<int>(expression(resolutionAttribute));
    const int length = static_cast<int>(expression(lengthAttribute));
    const int height = static_cast<int>(expression(rulerHeight));

    std::unique_ptr<SyncedTimeRuler> ruler;
    if (single)
        ruler = std::make_unique<SyncedTimeRulerControlled>(name, height, defaultZoom, length, shared.mGenerator,
                                                            parameters.paramId);
    else if (list)
        ruler = std::make_unique<SyncableTimeRuler>(name, height, defaultZoom, resolution, length, shared.mGenerator,
                                                    parameters.paramIds);
    else
        ruler = std::make_unique<SyncedTimeRuler>(name, height, defaultZoom, resolution, length);
    const auto flag = [&](const char* attributeName, bool& field) {
        if (const auto* attribute = XMLUtils::GetAttribute(attributeName, node, style))
            field = XMLUtils::ReadBoolAttribute(attribute, name, shared);
    };
    // "auto_zoom_reset" is looked at only when "zoom_reset" is present too.
    if (XMLUtils::GetAttribute("zoom_reset", node, style) != nullptr) {
        flag("zoom_reset", ruler->mZoomReset);
        flag("auto_zoom_reset", ruler->mAutoZoomReset);
    }
    if (const auto* zoom = XMLUtils::GetAttribute("max-synced-zoom", node, style)) {
        // Replaces the limit set by the constructor. The value is read as a leading integer, not
        // as an expression, and held to 1..INT_MAX, so a text without digits gives 1.
        const long long factor = std::strtoll(zoom->value(), nullptr, 10);
        ruler->SetMaxZoomFactor(factor > INT_MAX ? INT_MAX : static_cast<int>(std::max(factor, 1LL)));
    }
    flag("trackpad-scroll", ruler->mTrackpadScroll);
    flag("trackpad-zoom", ruler->mTrackpadZoom);
    return ruler;
}

bool SyncedTimeRuler::IsSupportedResolution(int resolution)
{
    // The table holds nothing below 4, so a resolution that passes gives LevelOf a beat length of
    // at least 1 to divide by.
    for (const int supported : SyncedTimeRulerControlled::kResolutions)
        if (resolution == supported)
            return true;
    return false;
}

// Works on the place within the bar, so all bars rank alike. The resolution must be a supported
// one and the step not negative; the callers here check the resolution first.
int SyncedTimeRuler::LevelOf(int resolution, int step)
{
    const int r = step % resolution;
    const int q = resolution / 4;
    if (r == 0)
        return 0;
    if (r % q == 0)
        return 1;
    if (resolution == 6 || resolution == 8)
        return 2;
    // The finer grid within a beat: thirds for 12 and 24, quarters for 16 and 32. That makes c 1
    // for 12 and 16, where each step off the beat is level 3, and 2 for 24 and 32. At 32, step 10
    // has r % q = 2 and is level 3, while step 9 has 1 and is level 4.
    const int c = resolution % 3 == 0 ? q / 3 : q / 4;
    return c > 0 && (r % q) % c == 0 ? 3 : 4;
}

// Bars, beats and subdivisions count from 1. At 16, step 21 lies in bar 2 with r = 5, which is
// beat 2 and subdivision 2: "2.2.2". An empty result means that the step has no name, and
// PaintSynced then draws no text.
std::string SyncedTimeRuler::FormatPosition(int resolution, int step)
{
    if (!IsSupportedResolution(resolution) || step < 0)
        return {};
    const std::string bar = std::to_string(step / resolution + 1);
    const int r = step % resolution;
    if (r == 0)
        return bar;
    const auto join = [&](int beat, int sub) {
        // A subdivision of 0 marks a step right on the beat, so the third part is left off.
        return bar + "." + std::to_string(beat) + (sub > 0 ? "." + std::to_string(sub) : std::string());
    };
    switch (resolution) {
    case 4:
        return join(r + 1, 0);
    case 6:
        // Six steps do not split into four whole beats, so steps inside the bar stay unnamed.
        return {};
    case 8:
        // Two steps make a beat, so step 10 is "2.2" and the odd steps between beats have no name.
        return r % 2 != 0 ? std::string() : join(r / 2 + 1, 0);
    case 12:
    case 16: {
        const int per = resolution / 4;
        const int t = r % per;
        return join(r / per + 1, t == 0 ? 0 : t + 1);
    }
    default: { // 24 and 32
        const int per = resolution / 4;
        const int g = r % per;
        // Only every second step within a beat is named. At 32, step 10 has g = 2 and reads
        // "1.2.2", while step 9 gets no text even if its level is on.
        if (g % 2 != 0)
            return {};
        return join(r / per + 1, g == 0 ? 0 : g / 2 + 1);
    }
    }
}

void SyncedTimeRuler::LayoutChildren()
{
    // Goes first because the base may widen the component through ApplyZoom, and the levels have
    // to be chosen for the resulting width.
    TimeRuler::LayoutChildren();
    ChooseLevels();
}

// Goes from coarse to fine and compares an estimated number of marks times the room for one with a
// share of the width. A failed test for bars, beats or fine steps ends the walk, so finer levels
// do not appear without the coarser ones tested before them.
void SyncedTimeRuler::ChooseLevels()
{
    mLabelLevels.fill(false);
    mLineLevels.fill(false);
    // Other resolutions have no position levels: nothing is chosen, only the band is painted.
    if (!IsSupportedResolution(mResolution))
        return;
    const auto width = static_cast<float>(getWidth());
    const int steps = static_cast<int>(mMaxTime);
    const int bars = steps / mResolution;
    const int rem = steps % mResolution;
    // Four beats for each full bar plus the quarters completed in the rest: 40 steps at 16 are 2
    // bars and 8 steps, so 8 + 2 = 10 beats.
    const int beats = bars * 4 + static_cast<int>(std::floor(static_cast<float>(rem) / (mResolution * 0.25f)));
    const int fine = FineSteps(mResolution, steps);
    const bool coarse = mResolution == 6 || mResolution == 8;
    const bool finest = mResolution == 24 || mResolution == 32;
    const ADrawable* drawable = GetCurrentDrawable();
    const juce::Font font = drawable != nullptr ? drawable->Text().GetFont() : juce::Font(14.0f);
    const int w1 = TextWidth(font, "XX.X");
    const int w2 = TextWidth(font, "X.X.X");
    // A lambda, so that a return ends only the choice of labels and the lines below are still
    // decided.
    [&] {
        // With w1 = 30 and a width of 600, 16 bars need 480 of the allowed 510 and get labels.
        // Their 64 beats would need 1920 of 180 and do not.
        if (!(static_cast<float>(bars * w1) <= 0.85f * width))
            return;
        mLabelLevels[0] = true;
        if (!(static_cast<float>(beats * w1) <= 0.3f * width))
            return;
        mLabelLevels[1] = true;
        if (coarse && static_cast<float>(w1) * mMaxTime <= 0.3f * width)
            mLabelLevels[2] = true;
        if (!(static_cast<float>(fine * w2) <= 0.3f * width))
            return;
        mLabelLevels[3] = true;
        if (finest && mMaxTime * static_cast<float>(w2) <= 0.3f * width)
            mLabelLevels[4] = true;
    }();
    // Bar lines are drawn at any width. In a width of 600, beat lines may take 420 pixels: 12
    // beats need 360 and fit, 15 need 450 and do not.
    mLineLevels[0] = true;
    if (!(static_cast<float>(beats * kPixelsPerLine) <= 0.7f * width))
        return;
    mLineLevels[1] = true;
    if (coarse && static_cast<float>(steps * kPixelsPerLine) <= 0.7f * width)
        mLineLevels[2] = true;
    if (!(static_cast<float>(fine * kPixelsPerLine) <= 0.7f * width))
        return;
    mLineLevels[3] = true;
    if (finest && static_cast<float>(steps * kPixelsPerLine) <= 0.7f * width)
        mLineLevels[4] = true;
}

void SyncedTimeRuler::PaintContent(juce::Graphics& g)
{
    PaintSynced(g);
}

void SyncedTimeRuler::PaintSynced(juce::Graphics& g)
{
    const int band = BandHeight();
    const int height = getHeight();
    const ADrawable* drawable = GetCurrentDrawable();
    g.setColour(drawable != nullptr ? drawable->Background().GetColour() : juce::Colour());
    g.fillRect(0, 0, getWidth(), band);
    // Written as a negation so that NaN is turned away as well as 0. Past this point LevelOf and
    // the division by mMaxTime are defined.
    if (!IsSupportedResolution(mResolution) || !(mMaxTime > 0.0f))
        return;
    const juce::Font font = drawable != nullptr ? drawable->Text().GetFont() : juce::Font(14.0f);
    g.setFont(font);
    const float pps = static_cast<float>(getWidth()) / mMaxTime;
    const int labelWidth = std::max(TextWidth(font, "XX.X"), TextWidth(font, "X.X.X"));
    for (int s = 0; static_cast<float>(s) < mMaxTime; ++s) {
        const int level = LevelOf(mResolution, s);
        if (!mLineLevels[static_cast<std::size_t>(level)])
            continue;
        const int x = static_cast<int>(static_cast<float>(s) * pps);
        g.setColour(mMarkerLineColour);
        if (height > 0)
            g.fillRect(x, 0, 1, height);
        if (band < height) {
            const float alpha = std::nearbyint(kBelowBandAlpha[level] * 255.0f);
            g.setColour(mMarkerLineColour.withAlpha(static_cast<juce::uint8>(alpha)));
            g.fillRect(x, band, 1, height - band);
        }
    }
    // Labels get a second pass so that no later grid line is drawn over a text.
    g.setColour(mMarkerTextColour);
    for (int i = 0; static_cast<float>(i) < mMaxTime; ++i) {
        const int level = LevelOf(mResolution, i);
        // Every fourth bar keeps its label even when bar labels are off, so the ruler is not left
        // without numbers. At 16 these are steps 0, 64 and 128, which read 1, 5 and 9.
        if (!mLabelLevels[static_cast<std::size_t>(level)] && !(level == 0 && i % (4 * mResolution) == 0))
            continue;
        const std::string text = FormatPosition(mResolution, i);
        if (text.empty())
            continue;
        // The scaled offset sets the text to the right of its line instead of on it.
        const int x = static_cast<int>(GetScale() * 10.0f + static_cast<float>(i) * pps);
        g.drawFittedText(text, x, 0, labelWidth, band / 2, juce::Justification::centredLeft, 1);
    }
}

// --- the one-parameter form --------------------------------------------------------

SyncedTimeRulerControlled::SyncedTimeRulerControlled(const std::string& name, int rulerHeight, float defaultZoom,
                                                     int length, DeclarativeUI::IParameterControllerGenerator* generator,
                                                     DeclarativeUI::ParamId paramId)
    : SyncedTimeRuler(name, rulerHeight, defaultZoom, 32, length), IViewControlled(generator, {paramId}, this)
{
    // The base starts at 32 steps per bar; this puts the parameter's own resolution in place at
    // once.
    UpdateViewFromModel(paramId);
}

SyncedTimeRulerControlled::~SyncedTimeRulerControlled() = default;

void SyncedTimeRulerControlled::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    // Clamped because the index addresses a table of seven entries. Without a controller the first
    // entry, 32, is used.
    const int index = controller == nullptr ? 0 : juce::jlimit(0, 6, controller->GetItemIndex());
    SetResolution(kResolutions[index]);
    SetZoomLimit(32);
    // The length counts 32nds of a bar: 64 at a resolution of 16 gives 16 * 64 / 32 = 32 steps,
    // still two bars. A remainder is dropped.
    SetStepCount(static_cast<float>((GetResolution() * GetLength()) / 32));
    // Has to follow the two setters above, as it reads both the resolution and the step count.
    ChooseLevels();
    repaint();
}

// --- the parameter-list form ---------------------------------------------------------

SyncableTimeRuler::SyncableTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int resolution,
                                     int length, DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<DeclarativeUI::ParamId>& ids)
    : SyncedTimeRuler(name, rulerHeight, defaultZoom, resolution, length), IViewControlled(generator, ids, this),
      mIds(ids)
{
}

SyncableTimeRuler::~SyncableTimeRuler() = default;

void SyncableTimeRuler::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // Only the first parameter of the list is the switch; changes of the others do nothing here.
    if (mIds.empty() || id != mIds.front())
        return;
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    mSynced = controller != nullptr && controller->GetItemIndex() != 0;
    // Layout chooses the levels in both modes, so switching needs no more than a repaint.
    repaint();
}

void SyncableTimeRuler::PaintContent(juce::Graphics& g)
{
    if (mSynced)
        PaintSynced(g);
    else
        TimeRuler::PaintContent(g);
}

} // namespace Ondrel::JuceOndrelLib
