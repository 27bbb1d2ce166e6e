/*
 * Connects a list button to a curve editor through a popup menu of stored profiles. A click lists
 * the profiles again, builds a shared menu context and shows the menu; OnMenuResult then loads a
 * profile, deletes one and reopens the menu, or opens the save dialog. Menu and dialog answer
 * through callbacks after the call that opened them may have returned, so these hold safe pointers
 * to the editor. The two children are looked up by name in UpdateAfterChildrenLoading, and clicks
 * do nothing unless both were found.
 */
#include "widgets/curves/BrowsableVelocityEditor.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/PopupMenuRunner.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/buttons/Button.h"
#include "widgets/curves/DeprecatedVelocityCurveEditor.h"
#include "widgets/curves/VelocityCurvePopupItem.h"

#include <rapidxml/rapidxml.hpp>

#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kMenuHeader = "Velocity Curve Presets";
constexpr const char* kSaveAsText = "Save As";
constexpr const char* kDialogTitle = "Save current velocity curve";
constexpr const char* kDialogMessage = "Please choose a new name \nfor this velocity curve";
constexpr const char* kNameField = "velcurve";
constexpr int kDialogMessageHeight = 50;

BrowsableVelocityEditor::Shower& CurrentShower()
{
    // One function is shared by all editors in the process. It starts out empty, which selects the
    // dialog's own modal display in OpenSaveDialog.
    static BrowsableVelocityEditor::Shower shower;
    return shower;
}

} // namespace

BrowsableVelocityEditor::BrowsableVelocityEditor(const std::string& componentName) : SmartComponent(componentName)
{
    name = componentName;
}

BrowsableVelocityEditor::~BrowsableVelocityEditor()
{
    // The dialog's OK callback captures this editor, so the dialog goes while the editor is still
    // whole.
    mSaveDialog.reset();
    if (mListButton != nullptr)
        mListButton->RemoveListener(this);
}

std::unique_ptr<BrowsableVelocityEditor> BrowsableVelocityEditor::Create(rapidxml::xml_node<char>* node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    auto editor = std::make_unique<BrowsableVelocityEditor>(name);
    if (const auto colour = AColour::GetOptionalColourAttribute("browser-text-color", node, style, shared))
        editor->mBrowserTextColour = *colour;
    if (const auto colour = AColour::GetOptionalColourAttribute("browser-hover-color", node, style, shared))
        editor->mBrowserHoverColour = *colour;
    return editor;
}

void BrowsableVelocityEditor::UpdateAfterChildrenLoading()
{
    const std::string base = getName().toStdString();
    // The cast also gives null when a child of that name has another type. An editor named "Vel"
    // looks for "Vel Editor" and "Vel List Button".
    mCurveEditor = dynamic_cast<DeprecatedVelocityCurveEditor*>(FindChild(base + " Editor", false));
    mListButton = dynamic_cast<Button*>(FindChild(base + " List Button", false));
    if (mCurveEditor == nullptr || mListButton == nullptr)
        OLOG("gui", CLog::kError, "Browsable velocity editor ", base, " needs a velocitycurveeditor child \"", base,
             " Editor\" and a button child \"", base, " List Button\": its clicks are ignored");
    if (mListButton != nullptr)
        mListButton->AddListener(this);
    RefreshProfileList();
    mCurrentProfileName.clear();
    // The entry height is kept as a share of the editor's height so that it follows later resizes:
    // at 416 the ratio is 52 / 416 = 0.125, and at 832 EntryHeight gives 104.
    mItemHeightRatio = getHeight() > 0 ? static_cast<float>(kEntryHeight) / static_cast<float>(getHeight()) : 0.0f;
}

int BrowsableVelocityEditor::EntryHeight() const
{
    return static_cast<int>(static_cast<float>(getHeight()) * mItemHeightRatio);
}

void BrowsableVelocityEditor::RefreshProfileList()
{
    mProfiles = VelocityCurveProfiles::FromResources().List();
}

void BrowsableVelocityEditor::ClearCurrentProfile()
{
    mCurrentProfileName.clear();
    mCurrentProfileIndex = -1;
}

void BrowsableVelocityEditor::LoadProfile(int index)
{
    if (mCurveEditor == nullptr || index < 0 || index >= static_cast<int>(mProfiles.size()))
        return;
    const VelocityCurveProfiles::Entry entry = mProfiles[static_cast<std::size_t>(index)];
    // A negative maximum is raised to 0 first, since the cast would turn it into a huge unsigned
    // count.
    const VelocityCurveProfiles::Loaded loaded = VelocityCurveProfiles::FromResources().Load(
        entry, static_cast<std::size_t>(std::max(0, mCurveEditor->mMaxPoints)));
    // An unchanged outcome leaves curve and selection alone, a failed one drops the selection but
    // keeps the curve, and only a loaded one goes on to replace both.
    switch (loaded.outcome) {
    case VelocityCurveProfiles::LoadOutcome::kUnchanged:
        return;
    case VelocityCurveProfiles::LoadOutcome::kFailed:
        ClearCurrentProfile();
        return;
    case VelocityCurveProfiles::LoadOutcome::kLoaded:
        break;
    }
    mCurveEditor->LoadPoints(loaded.points);
    mCurrentProfileName = entry.name;
    mCurrentProfileIndex = index;
}

bool BrowsableVelocityEditor::SaveVelocityCurveFile(OndrelDialog* dialog)
{
    if (dialog == nullptr || mCurveEditor == nullptr)
        return false;
    // The result goes back to the dialog, whose OK callback this method serves.
    return VelocityCurveProfiles::FromResources().Save(dialog->GetAttributeValue(kNameField),
                                                       mCurveEditor->GetPointValues());
}

BrowsableVelocityEditor::Shower BrowsableVelocityEditor::SetShower(Shower shower)
{
    return std::exchange(CurrentShower(), std::move(shower));
}

void BrowsableVelocityEditor::OpenSaveDialog()
{
    // Assigning the new dialog destroys one left from an earlier call, so the editor holds at most
    // one.
    mSaveDialog = std::make_unique<OkCancelDialog>(
        kDialogTitle, juce::String(), [this](OndrelDialog* dialog) { return SaveVelocityCurveFile(dialog); });
    mSaveDialog->SetDescription(kDialogMessage, kDialogMessageHeight);
    mSaveDialog->AddField(kNameField, "", mCurrentProfileName);
    // With a replacement in place the dialog is not released here: it stays in mSaveDialog until
    // the next opening or the editor's destruction.
    if (const Shower& shower = CurrentShower()) {
        shower(*mSaveDialog);
        return;
    }
    // The safe pointer turns null when the editor is deleted, so a late answer does not touch a
    // dead object.
    mSaveDialog->RunModal([self = SafePointer<BrowsableVelocityEditor>(this)](int) {
        if (self != nullptr)
            self->mSaveDialog.reset();
    });
}

// --- the profile menu --------------------------------------------------------------------------

std::shared_ptr<ProfileMenuContext> BrowsableVelocityEditor::MakeMenuContext() const
{
    // The list button and the curve editor are used unchecked here; onSmartComponentClicked tests
    // both before it calls this.
    auto context = std::make_shared<ProfileMenuContext>();
    context->userFolder = VelocityCurveProfiles::kRelativeFolder;
    context->userFolder += "/User";
    context->font = mListButton->Text().GetFont();
    context->hoverColour = mBrowserHoverColour;
    context->textColour = mListButton->GetTextColour();
    context->browserTextColour = mBrowserTextColour;
    context->entryHeight = EntryHeight();
    for (std::size_t i = 0; i < mProfiles.size(); ++i) {
        // A modified curve no longer matches its profile, so no entry is then marked as current.
        const bool current = !mCurveEditor->mIsModified && static_cast<int>(i) == mCurrentProfileIndex;
        context->entries.push_back(
            std::make_unique<VelocityCurvePopupItem>(mProfiles[i].name, *context, mProfiles[i].user, current));
    }
    return context;
}

void BrowsableVelocityEditor::FillMenu(ProfileMenuContext& context) const
{
    context.menu.clear();
    context.menu.addSectionHeader(kMenuHeader);
    // Ids start at 1 because JUCE reports 0 for a menu closed without a choice. Three profiles
    // take ids 1 to 3 and "Save As" takes 4.
    int id = 1;
    for (const auto& entry : context.entries)
        context.menu.addCustomItem(id++, *entry, entry->getWidth(), context.entryHeight, true);
    context.menu.addSeparator();
    context.menu.addItem(id, kSaveAsText, true, false);
}

void BrowsableVelocityEditor::ShowMenu(const std::shared_ptr<ProfileMenuContext>& context)
{
    // The menu refers to the entry components without owning them, so the callback's copy of the
    // context keeps them alive until the answer arrives.
    PopupMenuRunner::Show(context->menu, juce::PopupMenu::Options().withTargetComponent(mListButton),
                          [self = SafePointer<BrowsableVelocityEditor>(this), context](int result) {
                              if (self != nullptr)
                                  self->OnMenuResult(context, result);
                          });
}

void BrowsableVelocityEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == nullptr || component != mListButton || mCurveEditor == nullptr)
        return;
    RefreshProfileList();
    const std::shared_ptr<ProfileMenuContext> context = MakeMenuContext();
    FillMenu(*context);
    ShowMenu(context);
}

void BrowsableVelocityEditor::OnMenuResult(const std::shared_ptr<ProfileMenuContext>& context, int result)
{
    auto& entries = context->entries;
    const int count = static_cast<int>(entries.size());
    // A press on a delete zone that did not end on a profile entry deletes nothing.
    if (std::exchange(context->mDeleteRequested, false) && result >= 1 && result <= count) {
        const VelocityCurvePopupItem& entry = *entries[static_cast<std::size_t>(result - 1)];
        // The entry leaves the menu only when it is a user profile and its deletion succeeded;
        // otherwise the same list is shown again.
        if (entry.IsUserProfile() && VelocityCurveProfiles::DeleteUserProfile(entry.getName().toStdString()))
            entries.erase(entries.begin() + (result - 1));
        // Refilling hands out the ids afresh: when the second of three entries is deleted, the
        // remaining two become 1 and 2 and "Save As" becomes 3.
        FillMenu(*context);
        ShowMenu(context);
        return;
    }
    // Deletions took entries out of the context but not out of mProfiles, so the list is read
    // again before a menu position is used as an index into it.
    RefreshProfileList();
    if (result >= 1 && result <= count)
        LoadProfile(result - 1);
    else if (result == count + 1)
        OpenSaveDialog();
}

} // namespace Ondrel::JuceOndrelLib
