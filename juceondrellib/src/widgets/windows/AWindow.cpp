/*
 * Draws a title bar with a cross button on a top-level panel and closes the panel when the cross
 * is clicked. Create reads the XML into a settings record, constructs the window from it and then
 * applies the base class's attributes to the finished object. The constructor makes the button and
 * listens to it; UpdateAfterChildrenLoading sizes its glyph, places it and passes its ownership to
 * the child list, while mCloseButton keeps pointing to the same object. From then on the bar's
 * height is a share of the window's height, so painting follows a resize.
 */
#include "widgets/windows/AWindow.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "DeclarativeUI/attributes/AttributeValue.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "widgets/buttons/Button.h"

#include <rapidxml/rapidxml.hpp>

#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr float kDefaultTextHeight = 14.0f;
// The icon font's cross.
constexpr const char* kCrossGlyph = "\xEE\xA4\x85";

std::string AttributeText(const rapidxml::xml_attribute<char>* attribute)
{
    // The length is passed along because rapidxml values need not end with a zero byte.
    return {attribute->value(), attribute->value_size()};
}

} // namespace

AWindow::AWindowAttributes::AWindowAttributes()
    : titleBgColour(AColour::GetInstance()->GetColour("window-title-bg")),
      titleTextColour(AColour::GetInstance()->GetColour("window-title-text")),
      titleSeparatorColour(AColour::GetInstance()->GetColour("window-title-text-inactive"))
{
}

void AWindow::ReadWindowAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared, AWindowAttributes& attributes)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The title is the one setting that has to be present, in the node or its style; its text then
    // goes through the shared constants.
    const auto* title = XMLUtils::GetAttribute("window-title", node, style);
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "window-title", name);
    attributes.title = shared.ReplaceConstants(AttributeText(title));

    const auto& constants = shared.mNumericConstants;
    if (const auto height = XMLUtils::GetOptionalIntAttribute("title-height", node, style, constants, kMaxInt))
        attributes.titleHeight = static_cast<int>(*height);
    if (const auto size = XMLUtils::GetOptionalIntAttribute("close-button-size", node, style, constants, kMaxInt))
        attributes.closeButtonSize = static_cast<int>(*size);
    attributes.titleTextX = XMLUtils::GetFloatAttribute("title-text-x", node, style, constants, attributes.titleTextX,
                                                        std::numeric_limits<float>::max());
    attributes.showCloseButton =
        XMLUtils::GetBoolAttribute("show-close-button", node, style, attributes.showCloseButton, constants);

    // Each row ties an attribute to the colour it overrides; a row whose attribute is in neither
    // node nor style leaves the default from the record's constructor.
    const std::pair<const char*, juce::Colour*> colours[] = {
        {"title-bg-color", &attributes.titleBgColour},
        {"title-text-color", &attributes.titleTextColour},
        {"close-button-hover-color", &attributes.closeButtonHoverColour},
        {"title-separator-color", &attributes.titleSeparatorColour}};
    for (const auto& [attributeName, colour] : colours)
        if (const auto* attribute = XMLUtils::GetAttribute(attributeName, node, style))
            *colour = AColour::GetColourFromAttribute(attribute, shared);
}

std::unique_ptr<AWindow> AWindow::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    // The record must be complete before the window is made, because the constructor sizes and
    // colours the button from it.
    AWindowAttributes attributes;
    ReadWindowAttributes(node, name, shared, attributes);
    auto window = std::make_unique<AWindow>(name, attributes);
    window->SetTopLevelAttributes(node, name, shared);
    return window;
}

AWindow::AWindow(const std::string& name, const AWindowAttributes& attributes)
    : ATopLevelComponent(name, kCenterOnOpening), mTitle(attributes.title), mTitleHeight(attributes.titleHeight),
      mShowCloseButton(attributes.showCloseButton), mOwnedCloseButton(std::make_unique<Button>(name + "_Close")),
      mTitleTextX(attributes.titleTextX), mTitleBgColour(attributes.titleBgColour),
      mTitleTextColour(attributes.titleTextColour), mTitleSeparatorColour(attributes.titleSeparatorColour)
{
    mCloseButton = mOwnedCloseButton.get();
    // With the automatic size 0, a title height of 60 gives a side of 60 - 10 = 50, and each title
    // height up to 50 gives 40.
    const int side =
        attributes.closeButtonSize != 0 ? attributes.closeButtonSize : std::max(attributes.titleHeight, 50) - 10;
    mCloseButton->setSize(side, side);

    mCloseButton->SetTextColour(mTitleTextColour);
    mCloseButton->SetTextColourOfState(false, mTitleTextColour);
    mCloseButton->SetTextColourOfState(true, mTitleTextColour);
    // A fully transparent title text leaves the button's hover colour as it is.
    if (mTitleTextColour.getAlpha() != 0)
        mCloseButton->GetAttributesMap()
            .GetEntry("text-color-hover")
            .setter(*mCloseButton, AttributeValue(attributes.closeButtonHoverColour));
    mCloseButton->Background().SetColour(mTitleBgColour);
    mCloseButton->Text().SetBaseFont(ALookAndFeel::GetInstance()->GetIconFont());
    mCloseButton->Text().SetText(kCrossGlyph);

    mCloseButton->setVisible(mShowCloseButton);
    // Adding it this way neither changes the visibility set above nor takes ownership, so
    // mOwnedCloseButton still has to keep the button alive.
    addChildComponent(mCloseButton, -1);
    mCloseButton->AddListener(this);

    // "CloseOrOpenCloseButton" is registered on its first request, as every slot.
    Background().SetColour(AColour::GetInstance()->GetColour("window-bg"));
}

AWindow::~AWindow()
{
    // The destructor body runs before members and base classes are destroyed, so the button can
    // still be reached whether the unique_ptr or the child list holds it.
    mCloseButton->RemoveListener(this);
}

void AWindow::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    // The context has to be there before the button's scale is read below; without one the scale
    // counts as 1.
    mCloseButton->InheritContextFromParent();
    mCloseButton->setVisible(mShowCloseButton);

    // The cross follows the window's text size: both sizes are already in pixels of their own scale.
    const float windowScale = GetContext() != nullptr ? GetScale() : 1.0f;
    const float buttonScale = mCloseButton->GetContext() != nullptr ? mCloseButton->GetScale() : 1.0f;
    const float windowHeight = Text().GetFontSize() / (windowScale > 0.0f ? windowScale : 1.0f);
    // A font size of 28 at window scale 2 is 14 unscaled; a button at scale 1 then gets 14 * 2 / 1
    // = 28, and one at scale 2 gets 14. A window without a usable font size starts from
    // kDefaultTextHeight.
    const float textHeight = (windowHeight > 0.0f ? windowHeight : kDefaultTextHeight) * windowScale /
                             (buttonScale > 0.0f ? buttonScale : 1.0f);
    if (mCloseButton->Text().GetFontSize() != textHeight)
        mCloseButton->Text().SetFontSize(textHeight);

    mCloseButton->mNoAlphaHitTest = true;
    // Children loaded after the button could cover it; false raises it without taking the keyboard
    // focus.
    mCloseButton->toFront(false);
    // The same margin is used above and to the right: a bar of 60 and a side of 50 give 5, so the
    // button starts at width - 55 and 5.
    const int margin = (mTitleHeight - mCloseButton->getHeight()) / 2;
    mCloseButton->setTopLeftPosition(getWidth() - mCloseButton->getWidth() - margin, margin);
    // The pointer is empty after the first call, so loading again does not add the button twice.
    if (mOwnedCloseButton)
        AddSmartChild(std::move(mOwnedCloseButton));
    // A window without height would divide by zero and keeps its former ratio. A bar of 50 in a
    // height of 200 gives 0.25, which paints 100 once the window is 400 high.
    if (getHeight() > 0)
        mTitleHeightRatio = static_cast<float>(mTitleHeight) / static_cast<float>(getHeight());
}

int AWindow::GetPaintedTitleHeight() const
{
    return static_cast<int>(static_cast<float>(getHeight()) * mTitleHeightRatio);
}

void AWindow::PaintContent(juce::Graphics& g)
{
    // The base paints first, so that the bar and the title lie on top of the body.
    ATopLevelComponent::PaintContent(g);
    const int width = getWidth();
    const int titleHeight = GetPaintedTitleHeight();
    g.setColour(mTitleBgColour);
    g.fillRect(0, 0, width, titleHeight);
    if (mTitleSeparatorColour.getAlpha() != 0) {
        g.setColour(mTitleSeparatorColour);
        // The line sits in the first row below the bar, 16 pixels in from both sides: a width of
        // 200 draws it from 16 to 184.
        g.fillRect(16, titleHeight, width - 32, 1);
    }
    g.setColour(mTitleTextColour);
    g.setFont(Text().GetFont());
    if (mTitleTextX < 0.0f) {
        g.drawText(mTitle, 0, 0, width, titleHeight, juce::Justification::centred, false);
        return;
    }
    // The offset is given unscaled: 10 at scale 1.5 starts the text at 15, and the rest of the
    // width is left for it.
    const int x = static_cast<int>(mTitleTextX * GetScale());
    g.drawText(mTitle, x, 0, width - x, titleHeight, juce::Justification::centredLeft, false);
}

void AWindow::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    // Returning here keeps the base class from handling the cross as well; clicks on other
    // components go on to it.
    if (component == mCloseButton) {
        Close();
        return;
    }
    ATopLevelComponent::onSmartComponentClicked(component, e);
}

bool AWindow::RegisterSlotImpl(const std::string& name)
{
    if (name != "CloseOrOpenCloseButton")
        return ATopLevelComponent::RegisterSlotImpl(name);
    // 0 shows the button and any other value hides it. mShowCloseButton stays unchanged, so a
    // later UpdateAfterChildrenLoading applies the attribute again.
    RegisterSlot(name, DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int value) { mCloseButton->setVisible(value == 0); }));
    return true;
}

} // namespace Ondrel::JuceOndrelLib
