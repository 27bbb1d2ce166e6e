/*
 * Finds a GUI's popups by name and fills in and opens the message popup. InitPopups has to run
 * once the components are registered in the shared object, as it is what sets the three pointers
 * here; while the message popup is null, OpenMessagePopup returns at once.
 */
#include "dialogs/PopupsHelper.h"

#include "DeclarativeUI/builder/SShared.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/ProgressBarPopup.h"
#include "dialogs/TextInputPopup.h"

namespace Ondrel::JuceOndrelLib {

namespace {

// A component of another class under that name gives null, just as a missing name does.
template <class Popup>
Popup* FindPopup(const DeclarativeUI::SShared& shared, const std::string& name)
{
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : dynamic_cast<Popup*>(found->second);
}

} // namespace

void PopupsHelper::InitPopups(DeclarativeUI::SShared& shared)
{
    mMessagePopup = FindPopup<MessagePopup>(shared, MessagePopup::kTypeName);
    mTextInputPopup = FindPopup<TextInputPopup>(shared, TextInputPopup::kTypeName);
    // The prefix goes into this key alone, so mPopupPrefix must be set before the call.
    mProgressBarPopup = FindPopup<ProgressBarPopup>(shared, mPopupPrefix + ProgressBarPopup::kTypeName);
}

void PopupsHelper::OpenMessagePopup(const std::string& title, const std::string& message, bool wait)
{
    if (mMessagePopup == nullptr)
        return;
    MessagePopup& popup = *mMessagePopup;
    popup.SetPopupType(IMessagePopup::Info);
    if (DeclarativeUI::SmartComponent* titleComponent = popup.GetTitleComponent(); titleComponent != nullptr)
        titleComponent->SetText(title);
    popup.SetMessage(message);
    if (wait) {
        popup.SetButton(0, "Please wait", [] { return true; }, false, true);
        popup.mWaiting = true;
    } else {
        popup.SetButton(0, "Ok", [] { return true; }, true, true);
    }
    popup.Open();
}

} // namespace Ondrel::JuceOndrelLib
