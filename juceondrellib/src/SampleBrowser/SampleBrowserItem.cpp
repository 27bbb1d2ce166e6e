/*
 * Builds a list row from a name and reacts to the mouse, to colour changes and to its remove
 * button. The constructor decides which of the two optional children exist, so the colour and
 * hover methods test them for null. Entering the row opens the remove button and takes keyboard
 * focus; leaving closes the button, while the earlier focus setting is put back only in focusLost.
 */
#include "SampleBrowser/SampleBrowserItem.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "SampleBrowser/SampleItemGlyphs.h"
#include "SampleBrowser/SampleItemStyle.h"
#include "widgets/buttons/Button.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

SampleBrowserItem::SampleBrowserItem(const std::string& name, bool isProtected, bool factory,
                                     const SampleItemStyle* style, bool clearFlag, bool soundDesignMode)
    : SmartComponent(name), MouseEnterGroup(static_cast<juce::Component&>(*this)), mProtected(isProtected),
      mClearFlag(clearFlag)
{
    Text().SetEllipsisOn(true);
    const std::filesystem::path path(name);
    // Without a style the extension stays: "Kicks/808.wav" shows as "808.wav", and as "808" when
    // the style drops extensions.
    const bool keepExtension = style == nullptr || style->keepExtension;
    SetText((keepExtension ? path.filename() : path.stem()).string());
    if (!isProtected || soundDesignMode) {
        mRemoveButton = SampleItemGlyphs::MakeRemoveButton(name);
        mRemoveButton->AddListener(this);
        // Added without being made visible, unlike the logo; OnGroupEnter opens it.
        addChildComponent(mRemoveButton.get());
    }
    if (isProtected && factory) {
        mLogo = SampleItemGlyphs::MakeGlyph(name + "_Logo", SampleItemGlyphs::kLogoGlyph);
        addAndMakeVisible(mLogo.get());
    }
}

SampleBrowserItem::~SampleBrowserItem()
{
    UnregisterFromAll();
}

void SampleBrowserItem::SetColours(juce::Colour textColour, juce::Colour borderColour)
{
    SetTextColour(textColour);
    if (mLogo != nullptr)
        mLogo->SetTextColour(textColour);
    if (mRemoveButton != nullptr)
        SampleItemStyle::ColourRemoveButton(*mRemoveButton, textColour, 0xB2);
    if (Border().GetColour() != borderColour) {
        Border().SetColour(borderColour);
        repaint();
    }
}

void SampleBrowserItem::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == mRemoveButton.get() && mContainer != nullptr)
        mContainer->onItemRemoved(this);
}

void SampleBrowserItem::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The null test matters when component is null too, since the two pointers would then compare
    // equal.
    if (component != mRemoveButton.get() || mRemoveButton == nullptr)
        return;
    mRemoveButton->RemoveListener(this);
    removeChildComponent(mRemoveButton.get());
    // Someone else destroyed it: do not destroy it twice.
    (void)mRemoveButton.release();
}

void SampleBrowserItem::OnGroupEnter(const juce::MouseEvent&)
{
    if (mRemoveButton != nullptr)
        mRemoveButton->Open();
    SetForcedHover(true);
    repaint();
    // The old focus setting is saved only while the row lacks focus. Saving again while focused
    // would store the true set below, and focusLost would restore that.
    if (!hasKeyboardFocus(false)) {
        mWantedFocus = getWantsKeyboardFocus();
        setWantsKeyboardFocus(true);
        DeclarativeUI::KeysRecord::Give(*this);
    }
}

void SampleBrowserItem::OnGroupExit(const juce::MouseEvent&)
{
    if (mRemoveButton != nullptr)
        mRemoveButton->Close();
    SetForcedHover(false);
    repaint();
}

void SampleBrowserItem::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int w = getWidth();
    const int h = getHeight();
    // Both are squares of the row height: a 200 by 20 row puts the button at x 180 and the logo at
    // x 0.
    SampleItemGlyphs::Place(mRemoveButton.get(), {w - h, 0, h, h});
    SampleItemGlyphs::Place(mLogo.get(), {0, 0, h, h});
}

void SampleBrowserItem::focusLost(FocusChangeType cause)
{
    setWantsKeyboardFocus(mWantedFocus);
    SmartComponent::focusLost(cause);
}

} // namespace Ondrel::JuceOndrelLib
