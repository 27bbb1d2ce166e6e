/*
 * Paints a tag item in layers: the button itself, then the colour icon, then in edit mode the
 * switch. It just reads the display fields, so a change to them shows only after a repaint.
 */
#include "widgets/playlists/TagDetailComponent.h"

#include "colours/AColour.h"

namespace Ondrel::JuceOndrelLib {

namespace {
// The switch's track, in shares of the item's size.
constexpr float kTrackX = 0.8f;
constexpr float kTrackY = 0.3f;
constexpr float kTrackWidth = 0.12f;
constexpr float kTrackHeight = 0.47f;
constexpr float kTrackCorner = 0.25f;
} // namespace

void TagDetailComponent::PaintContent(juce::Graphics& g)
{
    Button::PaintContent(g);
    const int w = getWidth();
    const int h = getHeight();
    const int side = h / 3;
    // A square of a third of the height, starting a third down: at height 30 it is 10 wide and
    // begins at 10.
    const juce::Rectangle<float> icon(static_cast<float>(mIconX), static_cast<float>(h / 3), static_cast<float>(side),
                                      static_cast<float>(side));
    if (!mColour.empty()) {
        // A colour the table does not know leaves the icon out rather than the whole list.
        try {
            g.setColour(AColour::GetColourOrThrow(mColour));
            if (mIsCurrent)
                g.fillEllipse(icon);
            else
                g.fillRoundedRectangle(icon, 1.0f);
        } catch (const std::exception&) {
        }
    }
    if (!mEditMode)
        return;
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const juce::Rectangle<float> track(kTrackX * fw, kTrackY * fh, kTrackWidth * fw, kTrackHeight * fh);
    g.setColour(mShowInMenu ? mSwitchColour : juce::Colour(kHiddenSwitchColour));
    g.fillRoundedRectangle(track, kTrackCorner * fh);
    // With a margin of 5, height 40 gives 18.8 - 10 = 8.8; at height 20 the result is negative and
    // the track stays without a knob.
    const float diameter = kTrackHeight * fh - 2.0f * mSwitchMargin;
    if (diameter <= 0.0f)
        return;
    const float knobX = mShowInMenu ? track.getRight() - diameter - mSwitchMargin : track.getX() + mSwitchMargin;
    g.setColour(juce::Colours::white);
    g.fillEllipse(knobX, track.getY() + mSwitchMargin, diameter, diameter);
}

} // namespace Ondrel::JuceOndrelLib
