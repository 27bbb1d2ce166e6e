#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/ScopedRunnerShower.h"
#include "widgets/curves/VelocityCurveProfiles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Button;
class DeprecatedVelocityCurveEditor;
class OkCancelDialog;
class OndrelDialog;
struct ProfileMenuContext;

// "browsablevelocityeditor": an old velocity curve editor (child "<name>
// Editor") and a list button (child "<name> List Button") whose menu loads the
// stored velocity-curve profiles into the curve, deletes user profiles through
// the delete zone of their entries and saves the curve under a new name
// through a dialog. Menus and the dialog are shown without a modal loop.
// Message thread only.
class BrowsableVelocityEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    static constexpr int kEntryHeight = 52; // at the height the children were wired at
    // How the "Save As" dialog is shown.
    using Shower = std::function<void(OkCancelDialog&)>;

    explicit BrowsableVelocityEditor(const std::string& name);
    ~BrowsableVelocityEditor() override;

    static std::unique_ptr<BrowsableVelocityEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    // A click on the list button opens the profile menu.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    void RefreshProfileList();
    void LoadProfile(int index);
    // The "Save As" dialog's OK: the curve as the user profile named in its field "velcurve".
    bool SaveVelocityCurveFile(OndrelDialog* dialog);
    void OpenSaveDialog();

    // Replaces how the "Save As" dialog is shown (empty: modally in its own
    // window); returns the previous way. Tests answer the dialog with it.
    static Shower SetShower(Shower shower);
    using ScopedShower = ScopedRunnerShower<BrowsableVelocityEditor>;

    const std::vector<VelocityCurveProfiles::Entry>& GetProfiles() const { return mProfiles; }
    const std::string& GetCurrentProfileName() const { return mCurrentProfileName; }
    int GetCurrentProfileIndex() const { return mCurrentProfileIndex; }
    DeprecatedVelocityCurveEditor* GetCurveEditor() const { return mCurveEditor; }
    int EntryHeight() const;

    juce::Colour mBrowserTextColour{0x00000000u};
    juce::Colour mBrowserHoverColour{0x00000000u};

private:
    std::shared_ptr<ProfileMenuContext> MakeMenuContext() const;
    // The header, one entry per profile of the context (ids from 1), a separator and "Save As".
    void FillMenu(ProfileMenuContext& context) const;
    void ShowMenu(const std::shared_ptr<ProfileMenuContext>& context);
    void OnMenuResult(const std::shared_ptr<ProfileMenuContext>& context, int result);
    void ClearCurrentProfile();

    DeprecatedVelocityCurveEditor* mCurveEditor = nullptr;
    Button* mListButton = nullptr;
    std::vector<VelocityCurveProfiles::Entry> mProfiles;
    std::string mCurrentProfileName;
    int mCurrentProfileIndex = -1;
    std::string mProfileExtension = VelocityCurveProfiles::kExtension;
    float mItemHeightRatio = 0.0f;
    std::unique_ptr<OkCancelDialog> mSaveDialog;
};

} // namespace Ondrel::JuceOndrelLib
