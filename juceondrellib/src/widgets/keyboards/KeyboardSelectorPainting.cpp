// The painting of the keyboard selector: every pixel of a key is filled once.
// Black keys, zone contours and zone lines are drawn first and excluded from
// the clip; the white keys fill what is left. No geometry is computed here.
#include "widgets/keyboards/KeyboardSelector.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The fill comes before the exclusion, because a region already cut from the clip would swallow
// its own fill. Until the graphics state is restored, later drawing leaves these pixels as they
// are.
void FillAndExclude(juce::Graphics& g, const juce::Rectangle<int>& area)
{
    g.fillRect(area);
    g.excludeClipRegion(area);
}

} // namespace

void KeyboardSelector::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    if (mNbKeys == 0)
        return;
    if (mHideWhenAllRange && mZoneLow <= mFirstKey && mZoneHigh >= mFirstKey + mNbKeys)
        return;
    // restoreState drops both the translation and the clip cuts made by the key painters, so
    // DrawFading and DrawRootMarker work in the widget's own coordinates again.
    g.saveState();
    g.addTransform(juce::AffineTransform::translation(0.0f, mFadingBarFraction * static_cast<float>(getHeight())));
    // Contours reach one pixel beyond their key, so for a key at y 0 they would start at y -1,
    // inside the fading bar. Cutting this strip keeps them in the key area.
    g.excludeClipRegion({0, -2, getWidth(), 2});
    // White keys are painted as full rectangles, and the clip left by the black keys is what keeps
    // them off the black ones, so this order matters.
    DrawBlackKeys(g);
    DrawWhiteKeys(g);
    g.restoreState();
    DrawFading(g);
    DrawRootMarker(g);
}

void KeyboardSelector::DrawBlackKey(juce::Graphics& g, int note, bool inZone)
{
    const juce::Rectangle<int>& k = GetKeyRect(note);
    const bool pressed = IsPressed(note);
    const juce::Colour fill = pressed ? (inZone ? mBlackPressedActive : mBlackPressedInactive)
                                      : (inZone ? mBlackActive : mBlackInactive);
    if (mFillBlackNotes) {
        g.setColour(fill);
        g.fillRect(k);
    } else {
        // In outline style the frame keeps its zone colour while the key is pressed, and the press
        // shows in the interior. A 10 x 40 key with mBlackInset 1 gets an 8 x 38 interior; a key
        // too small for that gets an empty one.
        g.setColour(inZone ? mBlackActive : mBlackInactive);
        g.drawRect(k.toFloat(), 1.0f);
        g.setColour(pressed ? fill : (inZone ? mWhiteActive : mWhiteInactive));
        g.fillRect(k.getX() + 1, k.getY() + mBlackInset, std::max(0, k.getWidth() - 2),
                   std::max(0, k.getHeight() - 2 * mBlackInset));
    }
    g.excludeClipRegion({k.getX(), k.getY() - 1, k.getWidth(), k.getHeight() + 2});
}

// Sets a black key off from its neighbour across a zone edge, with a one-pixel ring in the white
// colour of the key's own state (1 active, 0 inactive). Side 1 takes away the part over the next
// key, side 0 the part over the previous one. With a zone of 61 to 66, key 61 is drawn with 1, 1
// and key 66 with 1, 0.
void KeyboardSelector::DrawZoneContour(juce::Graphics& g, int note, int colourIndex, int side)
{
    if (!mBlackActiveContour)
        return;
    const juce::Rectangle<int>& k = GetKeyRect(note);
    juce::RectangleList<int> ring(k.expanded(1));
    ring.subtract(k);
    if (side == 1 && note < LastKey())
        ring.subtract(GetKeyRect(note + 1).translated(1, 0));
    if (side == 0 && note > mFirstKey)
        ring.subtract(GetKeyRect(note - 1));
    g.setColour(colourIndex == 0 ? mWhiteInactive : mWhiteActive);
    for (const juce::Rectangle<int>& part : ring)
        FillAndExclude(g, part);
}

void KeyboardSelector::DrawBlackKeys(juce::Graphics& g)
{
    const int last = LastKey();
    // An inverted zone holds no note. Without its own branch, a black key just below mZoneLow
    // would still get a contour.
    const bool noZone = mZoneHigh < mZoneLow;
    for (int note = mFirstKey + kNextBlack[mFirstKey % 12]; note <= last; note += kNextBlack[note % 12]) {
        if (noZone) {
            DrawBlackKey(g, note, false);
        } else if (note < mZoneLow) {
            DrawBlackKey(g, note, false);
            if (note + 1 == mZoneLow)
                DrawZoneContour(g, note, 0, 0);
        } else if (note <= mZoneHigh) {
            DrawBlackKey(g, note, true);
            if (note == mZoneLow)
                DrawZoneContour(g, note, 1, 1);
            if (note == mZoneHigh)
                DrawZoneContour(g, note, 1, 0);
        } else {
            DrawBlackKey(g, note, false);
            if (note == mZoneHigh + 1)
                DrawZoneContour(g, note, 0, 1);
        }
    }
}

void KeyboardSelector::DrawWhiteKeys(juce::Graphics& g)
{
    const int width = getWidth();
    const int keyHeight = static_cast<int>(KeyAreaHeight());
    const int last = LastKey();
    const double kw = mConstantSpacing ? static_cast<double>(width) / mNbKeys
                                       : static_cast<double>(width) / std::max<int>(1, mWhiteKeyCount);
    // The zone lines, at the top and bottom of the zone's keys.
    int d = 0, a = -1;
    // d and a index the first and last key under the zone lines. With first key 36 and a zone of
    // 40 to 43, two white keys precede 40 and five end at 43, giving d 2 and a 4. A zone of just
    // 37 gives d 1 and a 0, and a below d means no lines. Constant spacing counts black keys too
    // and moves a black limit inward to a white key.
    if (mConstantSpacing) {
        d = mZoneLow + (IsWhite(mZoneLow) ? 0 : 1) - mFirstKey;
        a = mZoneHigh - (IsWhite(mZoneHigh) ? 0 : 1) - mFirstKey;
    } else if (mZoneLow >= mFirstKey && mZoneHigh >= mFirstKey) {
        d = CountWhiteKeys(mFirstKey, mZoneLow - mFirstKey);
        a = CountWhiteKeys(mFirstKey, mZoneHigh - mFirstKey + 1) - 1;
    }
    if (a >= d) {
        const double x0 = d * kw;
        const double span = (a - d + 1) * kw;
        // Rounds outward to whole pixels: at width 100 with 7 white keys, d 2 and a 4 span 28.57
        // to 71.43, which gives left 28 and width 44.
        const int left = static_cast<int>(std::floor(x0));
        const int lineWidth = static_cast<int>(std::ceil(x0 + span)) - left;
        g.setColour(mBlackActive);
        FillAndExclude(g, {left, 0, lineWidth, 1});
        FillAndExclude(g, {left, keyHeight - 1, lineWidth, 1});
    }
    bool previousInZone = InZone(mFirstKey);
    for (int note = mFirstKey; note <= last; note += kNextWhite[note % 12]) {
        const juce::Rectangle<int>& k = GetKeyRect(note);
        const bool inZone = InZone(note);
        const bool pressed = IsPressed(note);
        g.setColour(pressed ? (inZone ? mWhitePressedActive : mWhitePressedInactive)
                            : (inZone ? mWhiteActive : mWhiteInactive));
        g.fillRect(k.getX() + 1, k.getY(), std::max(0, k.getWidth() - 1), k.getHeight());
        // A separator is active when the key on either side of it is in the zone, so a zone of 40
        // to 43 also colours the left line of 45.
        if (note % 12 == 0 && mCBorder.getARGB() != 0)
            g.setColour(mCBorder);
        else
            g.setColour(inZone || previousInZone ? mBlackActive : mBlackInactive);
        g.fillRect(k.getX(), k.getY(), 1, k.getHeight());
        previousInZone = inZone;
    }
    // The loop draws left edges, so the right edge of the last key is added here.
    g.setColour(InZone(last) ? mBlackActive : mBlackInactive);
    g.fillRect(width - 1, 0, 1, keyHeight);
    g.setColour(mBlackInactive);
    g.fillRect(0, 0, width, 1);
    g.fillRect(0, keyHeight - 1, width, 1);
}

void KeyboardSelector::DrawFading(juce::Graphics& g)
{
    if (GetRoleId(LowFading) < 0)
        return;
    const auto bar = static_cast<float>(static_cast<int>(mFadingBarFraction * static_cast<float>(getHeight())));
    const auto bottom = static_cast<float>(getHeight());
    const int zl = mZoneLow, zh = mZoneHigh, fl = mFadeLow, fh = mFadeHigh;
    // Where a black key overlaps a white one, the visible edge of the white key is the black key's
    // side. The bounds on note keep the neighbour's index within 0..127.
    const auto blackBelow = [](int note) { return IsWhite(note) && note > 0 && !IsWhite(note - 1); };
    const auto blackAbove = [](int note) { return note <= 126 && IsWhite(note) && !IsWhite(note + 1); };
    int x0 = GetKeyRect(zl).getX();
    if (!IsWhite(zl))
        x0 = GetKeyRect(zl).getX() - 1;
    else if (blackBelow(zl))
        x0 = GetKeyRect(zl - 1).getRight() + 1;
    const int x1 = blackBelow(fl) ? GetKeyRect(fl - 1).getRight() : GetKeyRect(fl).getX();
    const int x2 = blackAbove(fh) ? GetKeyRect(fh + 1).getX() : GetKeyRect(fh).getRight();
    const int x3 = blackAbove(zh) ? GetKeyRect(zh + 1).getX() - 1 : GetKeyRect(zh).getRight() + 1;
    g.setColour(mFading);
    // The ramp is as tall as the key area at the zone's edge and shrinks to nothing at the fade
    // point; equal notes leave nothing to draw.
    if (fl != zl) {
        juce::Path ramp;
        ramp.addTriangle(static_cast<float>(x0), bar, static_cast<float>(x1), bar, static_cast<float>(x0), bottom);
        g.fillPath(ramp);
    }
    if (fh != zh) {
        juce::Path ramp;
        ramp.addTriangle(static_cast<float>(x2), bar, static_cast<float>(x3), bar, static_cast<float>(x3), bottom);
        g.fillPath(ramp);
    }
    const bool grabbed = GetMode() == kLowFade || GetMode() == kHighFade;
    g.setColour(grabbed ? mFadingBar.interpolatedWith(juce::Colours::white, 0.2f) : mFadingBar);
    g.fillRect(x1, 0, x2 - x1, static_cast<int>(bar) - 1);
}

void KeyboardSelector::DrawRootMarker(juce::Graphics& g)
{
    if (GetRoleId(RootNote) < 0 || !OnKeyboard(mRootNote))
        return;
    // The key rectangles lie in the key area, below the fading bar.
    const int offset = static_cast<int>(mFadingBarFraction * static_cast<float>(getHeight()));
    const int from = std::max<int>(mFirstKey, mRootNote - 1);
    const int to = std::min<int>(LastKey(), mRootNote + 1);
    const auto paintOver = [&](juce::Colour colour, bool zoneKeys) {
        juce::RectangleList<int> keys, blackKeys;
        for (int note = from; note <= to; ++note) {
            const juce::Rectangle<int> k = GetKeyRect(note).translated(0, offset);
            if (InZone(note) != zoneKeys)
                keys.add(k);
            else if (!IsWhite(note))
                blackKeys.add(k);
        }
        // A white key of the other state reaches under a black key of this state. Cutting its
        // whole rectangle would leave that black key without marker colour.
        keys.subtract(blackKeys);
        g.saveState();
        for (const juce::Rectangle<int>& k : keys)
            g.excludeClipRegion(k);
        g.setColour(colour);
        g.fillRect(mRootMarker);
        g.restoreState();
    };
    // Root active over the zone's keys: everything outside the zone is cut away first.
    paintOver(mRootActive, true);
    paintOver(mRootInactive, false);
    g.excludeClipRegion(mRootMarker);
}

} // namespace Ondrel::JuceOndrelLib
