/*
 * Adds bank management to a filter list: a right click selects the bank and opens a menu, and the
 * chosen entry leads to a popup, a file dialog or a direct action. Deleting and renaming are
 * carried out by the browser controller, whose notes and failures are shown to the user. Pictures
 * are handled here as PNG files named after the bank, and cached copies are dropped whenever one
 * changes. Menu, popups and dialog answer later through callbacks, so these carry the bank name or
 * leave it in mBankToDelete.
 */
#include "widgets/filters/ISmartFilledBank.h"

#include "images/BoundedImageDecoder.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/ProtectedBanks.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "files/FileReplacement.h"
#include "images/OndrelImageManager.h"
#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"
#include "PresetBrowser/filters/SmartFilledController.h"
#include "files/Resources.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "graphics/lookandfeel/BaseLookAndFeel.h"
#include "Utils/FileDialogRunner.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/filters/SmartFilledWithImage.h"
#include "widgets/textboxes/TextBox.h"
#include "graphics/drawables/ZeroedDrawableText.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kDeleteGlyph = "\xEE\xA8\x8A";      // U+EA0A
constexpr const char* kRenameGlyph = "\xEE\xA7\xBE";      // U+E9FE
constexpr const char* kExportGlyph = "\xEE\xA8\x9A";      // U+EA1A
constexpr const char* kImportImageGlyph = "\xEE\xA8\x9B"; // U+EA1B

std::unique_ptr<juce::DrawableText> MakeIcon(const char* glyph)
{
    auto icon = MakeZeroedDrawableText();
    auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel());
    // Without the application's own look and feel a plain 15-point font stands in, so construction
    // still succeeds.
    icon->setFont(lookAndFeel != nullptr ? lookAndFeel->GetIconFont() : juce::Font(15.0f), true);
    icon->setJustification(juce::Justification::centred);
    icon->setText(juce::String::fromUTF8(glyph));
    return icon;
}

// A menu item takes ownership of its drawable, so each menu gets copies and the stored icons
// remain for the next one.
std::unique_ptr<juce::Drawable> Copy(const juce::DrawableText& icon)
{
    return icon.createCopy();
}

// The largest centred square of an image.
juce::Image CentredSquare(const juce::Image& image)
{
    // A 300 x 200 image gives side 200 and the offset (50, 0), cutting 50 pixels from the left and
    // the right.
    const int side = std::min(image.getWidth(), image.getHeight());
    return image.getClippedImage(
        {(image.getWidth() - side) / 2, (image.getHeight() - side) / 2, side, side});
}

} // namespace

template <class T>
ISmartFilledBank<T>::ISmartFilledBank(const std::string& name, const SimpleFilledComponent::SFilledComponentData& data)
    : T(name, data),
      mProductKind(InstrumentCatalogue::OwnCatalogueType()),
      mDeleteIcon(MakeIcon(kDeleteGlyph)),
      mRenameIcon(MakeIcon(kRenameGlyph)),
      mExportIcon(MakeIcon(kExportGlyph)),
      mImportImageIcon(MakeIcon(kImportImageGlyph))
{
}

template <class T>
ISmartFilledBank<T>::~ISmartFilledBank() = default;

template <class T>
void ISmartFilledBank<T>::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    T::InitAfterAllGUILoaded(shared);
    InitPopups(shared);
}

// Null while the list has no filter controller; callers test the result before using it.
template <class T>
PresetBrowserController* ISmartFilledBank<T>::GetBrowserController() const
{
    const SmartFilledController* controller = this->GetController();
    return controller == nullptr ? nullptr : controller->GetOwner();
}

template <class T>
std::string ISmartFilledBank<T>::BankImagePath(const std::string& bank) const
{
    // A folder set on the list wins over the shared one. A bank named Bass gives the file Bass.png
    // in it.
    const std::string folder = mPacksImagesFolder.empty() ? Resources::GetPacksImagesFolder() : mPacksImagesFolder;
    return folder + "/" + bank + ".png";
}

template <class T>
void ISmartFilledBank<T>::onSmartComponentClicked(SmartComponent* clicked, const juce::MouseEvent& e)
{
    // Clicks without the menu modifier keep the list's normal behaviour and never reach the bank
    // menu.
    if (!e.mods.isPopupMenu()) {
        T::onSmartComponentClicked(clicked, e);
        return;
    }
    if (clicked == nullptr || !this->IsItemButton(clicked))
        return;
    // The bank is shown as selected first, so the user sees which one the menu is about.
    this->ShowItemAsSelected(clicked);
    OpenBankMenu(*clicked);
}

template <class T>
std::optional<juce::PopupMenu> ISmartFilledBank<T>::BuildBankMenu(const std::string& bank)
{
    // No value means that no menu opens at all, which differs from a menu with few entries.
    if (ProtectedBanks::IsProtected(bank, mProductKind))
        return std::nullopt;
    juce::PopupMenu menu;
    menu.addItem(kDeleteBank, "Delete bank " + bank, true, false, Copy(*mDeleteIcon));
    PresetBrowserController* browser = GetBrowserController();
    // A bank that is not protected but that the browser does not know as a user bank gets the
    // delete entry alone.
    if (browser != nullptr && browser->UserBankExists(bank)) {
        menu.addItem(kRenameBank, "Rename bank " + bank, true, false, Copy(*mRenameIcon));
        menu.addItem(kExportBank, "Export bank " + bank, true, false, Copy(*mExportIcon));
        // Effect banks can be renamed and exported but get no picture entries. Deleting a picture
        // is offered only while its file exists.
        if (mProductKind != InstrumentCatalogue::kEffectCategory) {
            menu.addItem(kImportImage, "Import image", true, false, Copy(*mImportImageIcon));
            if (juce::File(BankImagePath(bank)).existsAsFile())
                menu.addItem(kDeleteImage, "Delete image", true, false, Copy(*mDeleteIcon));
        }
    }
    return menu;
}

template <class T>
void ISmartFilledBank<T>::OpenBankMenu(SmartComponent& item)
{
    // Copied, as are the bank and item names in the callback: the menu answers after this function
    // has returned, when the item may be gone.
    const std::string bank = item.GetText();
    const std::optional<juce::PopupMenu> menu = BuildBankMenu(bank);
    if (!menu)
        return;
    const auto options = juce::PopupMenu::Options().withTargetComponent(&item).withMinimumWidth(item.getWidth());
    PopupMenuRunner::Show(*menu, options,
                          [self = juce::Component::SafePointer<ISmartFilledBank>(this), bank,
                           itemName = item.getName().toStdString()](int id) {
                              if (self != nullptr)
                                  self->OnBankMenuResult(id, bank, itemName);
                          });
}

template <class T>
void ISmartFilledBank<T>::OnBankMenuResult(int id, const std::string& bank, const std::string& itemName)
{
    switch (id) {
    case kDeleteBank:
        OLOG("gui", CLog::kInfo, "Right-Click - Delete ", itemName);
        ConfirmDelete(bank);
        break;
    case kRenameBank:
        AskNewName(bank);
        break;
    case kExportBank:
        OLOG("gui", CLog::kInfo, "Right-Click - Export ", itemName);
        // Exporting is the toolbar's work; without a browser or a toolbar the choice has no
        // effect.
        if (PresetBrowserController* browser = GetBrowserController())
            if (IBrowserToolbar* toolbar = browser->GetToolbar())
                toolbar->onExportPack(bank);
        break;
    case kImportImage:
        OLOG("gui", CLog::kInfo, "Right-Click - Import Pack Image ", itemName);
        PickImage(bank);
        break;
    case kDeleteImage:
        // An error of the file system must not leave the menu's callback.
        try {
            // An empty image means removal only: nothing is written in place of the old file.
            SetBankImage(bank, BankImagePath(bank), {});
        } catch (const std::exception& error) {
            OLOG("gui", CLog::kError, "could not delete bank image for : ", BankImagePath(bank),
                 ". error : ", error.what());
        }
        break;
    default:
        break;
    }
}

template <class T>
void ISmartFilledBank<T>::ConfirmDelete(const std::string& bank)
{
    // Stored before the popup opens, because the Ok button calls DeleteBank, which takes no
    // argument and reads the name from here.
    mBankToDelete = bank;
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    mMessagePopup->SetMessage("Are you sure you want to delete bank " + bank +
                              " ? This will delete any presets it contains. This process cannot be undone.");
    // The callback's result decides whether the popup closes: true closes it, false keeps it open.
    // Cancel just returns true.
    mMessagePopup->SetButton(
        0, "Ok",
        [self = juce::Component::SafePointer<ISmartFilledBank>(this)] { return self != nullptr && self->DeleteBank(); },
        true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

// Returns true when there is nothing to tell and false when the popup now shows a message that the
// user still has to read.
template <class T>
bool ISmartFilledBank<T>::DeleteBank()
{
    PresetBrowserController* browser = GetBrowserController();
    if (browser == nullptr)
        return false;
    const bool deleted = browser->DeleteBank(mBankToDelete);
    // A successful deletion can still leave a note, and a failed one a reason; an empty text in
    // either case lets the popup close.
    const std::string& told = deleted ? browser->GetLastBankNote() : browser->GetLastBankFailure();
    if (mMessagePopup == nullptr || told.empty())
        return true;
    // The popup stays, telling what stayed and why, or what the database did not follow.
    if (deleted)
        mMessagePopup->TellInfo("The bank " + mBankToDelete + " is deleted, but " + told);
    else
        mMessagePopup->TellError("The bank " + mBankToDelete + " was not deleted whole: " + told);
    return false;
}

template <class T>
void ISmartFilledBank<T>::AskNewName(const std::string& bank)
{
    if (mTextInputPopup == nullptr)
        return;
    // The old name is captured by value, since the answer comes later. If the list is gone by
    // then, true lets the popup close.
    mTextInputPopup->Setup(
        [self = juce::Component::SafePointer<ISmartFilledBank>(this), bank](const std::string& newName) {
            return self == nullptr || self->RenameBank(bank, newName);
        },
        bank, "Please choose a new name for this bank :", kRenameGlyph, kMaxBankNameLength);
    // The typed name also becomes the file name of the bank's picture, so only characters valid in
    // file names are accepted, 24 at most.
    if (TextBox* box = mTextInputPopup->GetTextBox())
        box->SetInputRestriction(kMaxBankNameLength, ValidFileNameCharacters);
    mTextInputPopup->Open();
}

template <class T>
bool ISmartFilledBank<T>::RenameBank(const std::string& oldName, const std::string& newName)
{
    PresetBrowserController* browser = GetBrowserController();
    if (browser == nullptr || newName == oldName)
        return true;
    // Source and target carry the same instrument key, so the two descriptions differ in the bank
    // name alone. An instrument id of 7 gives the key "7".
    const std::string instrument = std::to_string(browser->GetCurrentPresetId().instrumentId);
    SelectedPresetsInfo target;
    target.packName = newName;
    target.instrumentKey = instrument;
    SelectedPresetsInfo source;
    source.packName = oldName;
    source.instrumentKey = instrument;
    // The browser's own check first, then what renaming a whole bank needs besides (a name no bank
    // has): a refused rename always says why.
    std::string message;
    // From here on an empty message means that nothing speaks against the rename. A refusal
    // without a reason gets a general text, because an empty one would let the rename go ahead.
    if (browser->ChangePresetsNameAndBank(target, source, message))
        message = browser->BankRenameRefusal(oldName, newName);
    else if (message.empty())
        message = "This bank name is not allowed.";
    // The rename runs only if both checks left the message empty. A failure fills it, so the
    // common exit below reports refusals and failures alike.
    if (message.empty() && !browser->RenameBank(oldName, newName)) {
        const std::string& why = browser->GetLastBankFailure();
        message = "The bank " + oldName + " could not be renamed" + (why.empty() ? "." : ": " + why + ".");
    } else if (message.empty() && !browser->GetLastBankNote().empty()) {
        // Renamed, with what the database did not follow yet.
        OpenMessagePopup("Bank renamed",
                         "The bank " + oldName + " is now " + newName + ", but " + browser->GetLastBankNote() + ".",
                         false);
        return true;
    }
    if (!message.empty())
        OpenMessagePopup("Operation canceled", message, false);
    return true;
}

template <class T>
void ISmartFilledBank<T>::PickImage(const std::string& bank)
{
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    FileDialogRunner::Show({"Import png Image", {}, "*.png", flags},
                           [self = juce::Component::SafePointer<ISmartFilledBank>(this),
                            bank](const juce::Array<juce::File>& files) {
                               // A cancelled dialog gives no files and changes nothing; otherwise
                               // the first file is used.
                               if (self != nullptr && !files.isEmpty())
                                   self->ImportImage(bank, files.getFirst());
                           });
}

template <class T>
void ISmartFilledBank<T>::ImportImage(const std::string& bank, const juce::File& picked)
{
    // Declared outside the try block so that the handler can name the path in the log.
    std::string target;
    try {
        target = BankImagePath(bank);
        std::string error;
        // Decoded before anything is removed: a file that is not a usable image leaves the bank's
        // present picture in place.
        const juce::Image image = BoundedImageDecoder::DecodeFile(picked, error);
        if (!image.isValid() || image.getWidth() < 1 || image.getHeight() < 1)
            return;
        SetBankImage(bank, target, CentredSquare(image));
    } catch (const std::exception& error) {
        OLOG("preset", CLog::kError, "could not find bank image for : ", target, ". error : ", error.what());
    }
}

template <class T>
void ISmartFilledBank<T>::SetBankImage(const std::string& bank, const std::string& path, const juce::Image& image)
{
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // present. Removing it deletes the link and not what it points to.
    if (std::filesystem::exists(std::filesystem::symlink_status(path)))
        std::filesystem::remove(path);
    if (image.isValid()) {
        // The folder may not exist yet when the first picture is stored.
        juce::File(path).getParentDirectory().createDirectory();
        // The PNG is encoded in memory first, so a failed encoding writes no partial file.
        juce::MemoryOutputStream out;
        juce::PNGImageFormat png;
        if (png.writeImageToStream(image, out))
            ReplaceFileContents(path, std::string(static_cast<const char*>(out.getData()), out.getDataSize()));
    }
    // The path stays the same when a picture is replaced, so cached copies would go on showing the
    // old one. They are dropped here, before the views are refreshed below.
    OndrelImageManager::GetInstance()->ForgetImage(path);
    juce::ImageCache::releaseUnusedImages();
    this->mItemImages.erase(bank);
    // A new picture is announced through the subclass hook; after a removal the controller, if
    // there is one, refreshes its views instead.
    if (image.isValid())
        OnBankImageChanged(path);
    else if (SmartFilledController* controller = this->GetController())
        controller->RefreshViews();
}

// The member functions are defined in this source file, so each list type used elsewhere as T must
// be instantiated here, or its users will not link.
template class ISmartFilledBank<SmartFilledWithImage>;
template class ISmartFilledBank<SmartFilledComponent>;

} // namespace Ondrel::JuceOndrelLib
