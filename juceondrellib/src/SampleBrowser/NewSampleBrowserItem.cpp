/*
 * Builds a sample row's text, icons and remove button once, in the constructor, from the flags and
 * style it is given. Which children exist depends on those flags, so the later methods treat each
 * child pointer as optional. Colour and context changes pass through the row to its children, and
 * layout places them in squares as wide as the row is high. Hovering opens and closes the remove
 * button; a click on it goes to the container, which decides about the removal.
 */
#include "SampleBrowser/NewSampleBrowserItem.h"

#include "Preset/data/ToolModeFlags.h"
#include "SampleBrowser/SampleItemGlyphs.h"
#include "widgets/buttons/Button.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace {

// 178 of 255, about 70 percent opacity.
constexpr juce::uint8 kRemoveNormalAlpha = 0xB2;

// The last path part, with or without its extension: "kits/Kick.wav" shows as "Kick.wav" or
// "Kick". Just the text is shortened; mItemName keeps the full name, which the list compares when
// it selects.
std::string ShownText(const std::string& name, bool keepExtension)
{
    const std::filesystem::path path(name);
    return (keepExtension ? path.filename() : path.stem()).string();
}

} // namespace

NewSampleBrowserItem::NewSampleBrowserItem(const std::string& name, bool isProtected, bool bankIcons,
                                           const NewSampleBrowserItemStyle* style, bool clearFlag, bool isFolder,
                                           bool treeMode)
    : SmartComponent(name), MouseEnterGroup(static_cast<juce::Component&>(*this)), mProtected(isProtected),
      mClearFlag(clearFlag), mIsFolder(isFolder), mItemName(name)
{
    Text().SetEllipsisOn(true);
    // Without a style the extension stays.
    const bool keepExtension = style == nullptr || style->keepExtension;
    SetText(ShownText(name, keepExtension));

    // Factory rows are removable only while sound design is on; the marker files are read only for them.
    if (!treeMode && (!isProtected || GetSoundDesignMode().soundDesignMode)) {
        // The button is added hidden and shows when OnGroupEnter opens it.
        mRemoveButton = SampleItemGlyphs::MakeRemoveButton(name);
        mRemoveButton->AddListener(this);
        addChildComponent(mRemoveButton.get());
    }
    // This return comes after the button is made, so a row without icons can still be removable.
    if (style == nullptr || !style->displayIcon)
        return;
    if (treeMode) {
        mExplorerIcon = MakeIcon("_ExplorerIcon", isFolder ? style->folderIcon : style->sampleIcon);
        // The open/closed arrow belongs to folders only (a file row has nothing to open).
        if (isFolder)
            mFolderIcon = MakeIcon("_FolderIcon", kFolderClosedGlyph);
        return;
    }
    // Files take the sample icon. A folder takes the style's folder icon, unless bankIcons asks
    // for the logo (protected) or the user bank glyph (not protected).
    std::string glyph = style->sampleIcon;
    if (isFolder)
        glyph = bankIcons ? (isProtected ? SampleItemGlyphs::kLogoGlyph : std::string(kUserBankGlyph)) : style->folderIcon;
    mLogo = MakeIcon("_Logo", glyph);
}

NewSampleBrowserItem::~NewSampleBrowserItem()
{
    UnregisterFromAll();
}

std::unique_ptr<DeclarativeUI::SmartComponent> NewSampleBrowserItem::MakeIcon(const std::string& suffix,
                                                                              const std::string& glyph)
{
    auto icon = SampleItemGlyphs::MakeGlyph(mItemName + suffix, glyph);
    // Clicks on the glyph belong to the row.
    icon->setInterceptsMouseClicks(false, false);
    icon->setVisible(true);
    // JUCE parents do not own their children: the returned unique_ptr keeps the icon alive.
    addAndMakeVisible(icon.get());
    return icon;
}

void NewSampleBrowserItem::SetTextColour(juce::Colour colour)
{
    SmartComponent::SetTextColour(colour);
    for (DeclarativeUI::SmartComponent* icon : {mLogo.get(), mExplorerIcon.get(), mFolderIcon.get()})
        if (icon != nullptr)
            icon->SetTextColour(colour);
    if (mRemoveButton != nullptr)
        SampleItemStyle::ColourRemoveButton(*mRemoveButton, colour, kRemoveNormalAlpha);
}

void NewSampleBrowserItem::SetContext(DeclarativeUI::OndrelContext* context)
{
    // The children are created before the row has a context; AddItem of the list sets it later and
    // this passes it on.
    SmartComponent::SetContext(context);
    for (DeclarativeUI::SmartComponent* child :
         {static_cast<DeclarativeUI::SmartComponent*>(mRemoveButton.get()), mLogo.get(), mExplorerIcon.get(),
          mFolderIcon.get()})
        if (child != nullptr)
            child->SetContext(context);
}

void NewSampleBrowserItem::ShowFolderOpen(bool open)
{
    // Swaps the glyph and leaves mExpanded alone; file rows and rows outside tree mode have no
    // folder icon.
    if (mFolderIcon != nullptr)
        mFolderIcon->SetText(open ? kFolderOpenGlyph : kFolderClosedGlyph);
}

void NewSampleBrowserItem::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // A row whose mContainer was not set ignores the click.
    if (component != nullptr && component == mRemoveButton.get() && mContainer != nullptr)
        mContainer->onItemRemoved(this);
}

void NewSampleBrowserItem::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The button reports its own destruction: it is gone already, never delete it twice.
    if (component != nullptr && component == mRemoveButton.get()) {
        // Detached first, while the pointer is still held; release() then leaves it null, so the
        // hover, colour and layout code skips the button.
        removeChildComponent(mRemoveButton.get());
        (void)mRemoveButton.release();
    }
}

void NewSampleBrowserItem::OnGroupEnter(const juce::MouseEvent&)
{
    if (mRemoveButton != nullptr)
        mRemoveButton->Open();
    mForcedHover = true;
    repaint();
}

void NewSampleBrowserItem::OnGroupExit(const juce::MouseEvent&)
{
    if (mRemoveButton != nullptr)
        mRemoveButton->Close();
    mForcedHover = false;
    repaint();
}

void NewSampleBrowserItem::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int w = getWidth();
    const int h = getHeight();
    // In a row 200 wide and 30 high the button sits at x 170 and the logo at 0. A tree folder's
    // explorer icon starts at 15, half a square in, to leave room for the arrow; a file's starts
    // at 0.
    SampleItemGlyphs::Place(mRemoveButton.get(), {w - h, 0, h, h});
    SampleItemGlyphs::Place(mLogo.get(), {0, 0, h, h});
    SampleItemGlyphs::Place(mFolderIcon.get(), {0, 0, h, h});
    SampleItemGlyphs::Place(mExplorerIcon.get(), {mIsFolder ? h / 2 : 0, 0, h, h});
}

void NewSampleBrowserItem::focusLost(FocusChangeType cause)
{
    // mFocusFlag starts false, so unless it was set the row stops wanting the keyboard once it
    // loses it.
    setWantsKeyboardFocus(mFocusFlag);
    SmartComponent::focusLost(cause);
}

} // namespace Ondrel::JuceOndrelLib
