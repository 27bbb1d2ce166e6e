#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;

// What a preset browser filter list (T: the image tiles or the text list)
// adds to show banks: a right click on a bank opens its menu (delete the
// bank, rename or export it, import or delete its picture), and a bank's new
// picture is shown at once. Protected banks get no menu. The menu, the popups
// and the file dialog never block; their callbacks hold safe pointers.
// Message thread only.
template <class T>
class ISmartFilledBank : public T, public PopupsHelper {
public:
    enum MenuId : int { kDeleteBank = 1, kRenameBank, kExportBank, kImportImage, kDeleteImage };
    static constexpr int kMaxBankNameLength = 24;

    explicit ISmartFilledBank(const std::string& name,
                              const SimpleFilledComponent::SFilledComponentData& data = {});
    ~ISmartFilledBank() override;

    // A pop-up-menu click on an item opens its bank's menu; any other click is the list's.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* clicked, const juce::MouseEvent& e) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    virtual void OnBankImageChanged(const std::string& imagePath) = 0;

    // The menu of a bank; none for a protected bank.
    std::optional<juce::PopupMenu> BuildBankMenu(const std::string& bank);
    // Acts on the chosen id for the bank of the named item (anything else, 0 included, does nothing).
    void OnBankMenuResult(int id, const std::string& bank, const std::string& itemName);
    // Deletes the bank awaiting confirmation; false without a browser controller.
    bool DeleteBank();
    // The rename popup's check: renames when the browser allows it, else tells why; always true.
    bool RenameBank(const std::string& oldName, const std::string& newName);
    // Stores the largest centred square of the picked image as the bank's picture.
    void ImportImage(const std::string& bank, const juce::File& picked);
    // Removes the file at path, writes image there when valid, and shows the change.
    // File-system errors are thrown (std::filesystem::filesystem_error).
    void SetBankImage(const std::string& bank, const std::string& path, const juce::Image& image);
    std::string BankImagePath(const std::string& bank) const;
    PresetBrowserController* GetBrowserController() const;
    const std::string& GetBankToDelete() const { return mBankToDelete; }

    int mProductKind;
    // The folder of the bank pictures; empty: the Shared folder's.
    std::string mPacksImagesFolder;

private:
    void OpenBankMenu(DeclarativeUI::SmartComponent& item);
    void ConfirmDelete(const std::string& bank);
    void AskNewName(const std::string& bank);
    void PickImage(const std::string& bank);

    std::string mBankToDelete;
    std::unique_ptr<juce::DrawableText> mDeleteIcon;
    std::unique_ptr<juce::DrawableText> mRenameIcon;
    std::unique_ptr<juce::DrawableText> mExportIcon;
    std::unique_ptr<juce::DrawableText> mImportImageIcon;
};

} // namespace Ondrel::JuceOndrelLib
