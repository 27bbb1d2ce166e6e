/*
 * Draws one entry of a profile menu and notes a press on its delete area. Fonts and colours are
 * taken from the shared menu context at construction, while the press is reported back through a
 * flag in that same context, so the context must outlive its entries. Nothing is deleted here; the
 * entry only raises the request.
 */
#include "widgets/curves/VelocityCurvePopupItem.h"

#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

ProfileMenuContext::ProfileMenuContext() = default;
// Defined here, where the entry type is complete: the header only declares it ahead of the struct,
// and destroying the unique_ptr entries needs the full type.
ProfileMenuContext::~ProfileMenuContext() = default;

VelocityCurvePopupItem::VelocityCurvePopupItem(const std::string& name, ProfileMenuContext& context, bool isUserProfile,
                                               bool isSelected)
    : SmartComponent(name), mIsUserProfile(isUserProfile), mIsSelected(isSelected),
      mSelectedTextColour(context.browserTextColour), mMenuContext(&context)
{
    try {
        mIconFont = CSingleton<AFont>::GetInstance()->GetFont(kIconFontName);
    } catch (const CException& missing) {
        // Without the icon font the glyph is drawn with the entry's font; deleting still works.
        OLOG("gui", CLog::kWarning, "[VelocityCurvePopupItem] ", missing.what());
        mIconFont = context.font;
    }
    Text().SetBaseFont(context.font);
    SetTextColour(context.textColour);
    // Transparent white is the no-colour value: the entry then has no hover colour.
    if (context.hoverColour == juce::Colours::transparentWhite)
        GetHoverDrawable().Background().ClearColour();
    else
        GetHoverDrawable().Background().SetColour(context.hoverColour);
    if (isSelected)
        Background().SetColour(Lightened(context.hoverColour));
}

juce::Colour VelocityCurvePopupItem::Lightened(juce::Colour colour)
{
    const auto channel = [](juce::uint8 c) {
        // Moves a channel a sixth of the way to white: 105 becomes 130, and 255 stays 255.
        return static_cast<juce::uint8>(255.0 - (255.0 - static_cast<double>(c)) * 0.8333333);
    };
    return juce::Colour(channel(colour.getRed()), channel(colour.getGreen()), channel(colour.getBlue()),
                        colour.getAlpha());
}

bool VelocityCurvePopupItem::IsHighlighted() const
{
    if (mForcedHighlight)
        return true;
    // The parent is looked up at each call. With no parent, or one that is not a popup menu
    // component, the cast gives null and the entry counts as not highlighted.
    const auto* host = dynamic_cast<const juce::PopupMenu::CustomComponent*>(getParentComponent());
    return host != nullptr && host->isItemHighlighted();
}

void VelocityCurvePopupItem::mouseDown(const juce::MouseEvent& e)
{
    // At a width of 200 the press must lie beyond x = 186. The flag is only ever set here, never
    // cleared.
    if (mIsUserProfile && static_cast<double>(juce::roundToInt(e.position.x)) > kDeleteZone * getWidth())
        mMenuContext->mDeleteRequested = true;
}

void VelocityCurvePopupItem::PaintContent(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const bool highlighted = IsHighlighted();
    const auto& hover = GetHoverDrawable().Background().GetOwnColour();
    // An entry without a hover colour falls back to transparent white, which paints nothing over
    // what lies behind.
    g.fillAll(highlighted ? hover.value_or(juce::Colours::transparentWhite) : Background().GetColour());
    // A 40 pixel entry gets 22 pixel text; the lower bound keeps the font height positive when the
    // entry has no height yet.
    g.setFont(Text().GetFont().withHeight(std::clamp(0.55f * static_cast<float>(h), 0.1f, 10000.0f)));
    g.setColour(highlighted || mIsSelected ? mSelectedTextColour : GetTextColour());
    g.drawText(getName(), static_cast<int>(0.09 * w), 0, static_cast<int>(0.9 * w), h, juce::Justification::centredLeft,
               true);
    if (!mIsUserProfile)
        return;
    // The glyph has its own font and fills the last tenth of the width.
    g.setFont(mIconFont.withHeight(0.7f * static_cast<float>(h)));
    g.drawText(juce::String::fromUTF8(kDeleteGlyph), static_cast<int>(0.9 * w), 0, static_cast<int>(0.1 * w), h,
               juce::Justification::centred, true);
}

} // namespace Ondrel::JuceOndrelLib
