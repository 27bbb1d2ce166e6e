#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "actions/presets/LocalPresetManager.h"
#include "widgets/lists/ComboboxView.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

class LocalPresetPopupItem;
class MessagePopup;
class TextInputPopup;

// What one opening of the local-preset menu shares with its items.
struct LocalPresetMenuContext {
    juce::PopupMenu menu;
    std::vector<std::unique_ptr<LocalPresetPopupItem>> items;
    bool removeRequested = false;
    juce::Font font;
    juce::Font iconFont; // "Ondrel.ttf", looked up once per opening
    juce::Colour highlightColour;
    juce::Colour textColour;
    juce::Colour highlightTextColour;
    int itemHeight = 0;

    LocalPresetMenuContext();
    ~LocalPresetMenuContext();
};

// One preset entry of the local-preset menu: its name, and for a user preset
// a delete glyph whose press (the right 15 %) asks for removal.
class LocalPresetPopupItem : public DeclarativeUI::SmartComponent {
public:
    LocalPresetPopupItem(const std::string& shown, LocalPresetMenuContext& context, bool deletable, bool current);

    void mouseDown(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;
    bool IsDeletable() const { return mDeletable; }
    bool IsCurrent() const { return mCurrent; }
    // Set by tests and tools; the menu tells it otherwise.
    bool mForcedHighlight = false;

private:
    bool IsHighlighted() const;

    LocalPresetMenuContext* mContext;
    juce::Font mIconFont;
    bool mDeletable;
    bool mCurrent;
    juce::Colour mHighlightTextColour;
};

// A combo box over the presets of a local preset manager: its menu lists the
// factory then the user presets in sections by sub-folder, loads the chosen
// one into its target, saves, saves as, deletes with confirmation; slots
// clear, reload, step and handle the "Global" user preset. Message thread only.
class LocalPresetComboboxBrowser : public ComboboxView, public LocalPresetManager::GuiHandler {
public:
    static constexpr const char* kDeleteGlyph = "\xee\xa4\x85";   // U+E905
    static constexpr const char* kSaveAsGlyph = "\xee\xa8\x9c";   // U+EA1C
    static constexpr int kMaxNameLength = 256;

    explicit LocalPresetComboboxBrowser(const std::string& name);
    ~LocalPresetComboboxBrowser() override;

    static std::unique_ptr<LocalPresetComboboxBrowser> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                              DeclarativeUI::SShared& shared);
    void ReadAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintAdditionalContent(juce::Graphics&) override {}
    void OnPresetNameChanged(int target, const std::string& name) override;

    // Builds the menu context of one opening (also used by tests and benchmarks).
    std::unique_ptr<LocalPresetMenuContext> BuildMenu();
    // Carries out a menu choice (0: dismissed).
    void ApplyMenuChoice(LocalPresetMenuContext& context, int id, const juce::MouseEvent& e);
    void RefreshPresetName(bool targetChanged);

    const std::string& GetDisplayedName() const { return mDisplayedName; }
    int GetSelectedIndex() const { return mSelectedIndex; }
    int GetTarget() const { return mTarget; }

    juce::Colour mTextColour{0x00000000u};
    juce::Colour mHoverColour{0x00000000u};
    std::string mHeader;
    bool mShowPresetName = false;
    bool mShowSave = false;
    std::string mNoneText = "None";
    std::string mCustomItem;
    bool mUseGlobal = false;

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    void SetTarget(int target) { mTarget = target; }

private:
    struct MenuIds {
        int save = -1;
        int saveAs = -1;
        int custom = -1;
    };
    int FactoryCount() const;
    int UserIndexOf(const std::string& name) const;
    void ShowPresetName(const std::string& name);
    void AddPresetEntry(LocalPresetMenuContext& context, int id, const std::string& name, bool user,
                        std::string& section);
    void SaveLocalPreset(const std::string& name, bool failIfExists);
    bool RemovePendingPreset();
    void ShowManagerError();
    void AskRemoval(int index);
    void Step(int delta);

    std::string mDisplayedName;
    int mSelectedIndex = -1;
    int mTarget = 0;
    TextInputPopup* mTextInputPopup = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    int mPendingRemoval = -1;
    MenuIds mMenuIds;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mCustomItemClicked;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mGlobalPresetClicked;
};

// The local-preset combo box whose target follows a discrete parameter.
class LocalPresetComboboxBrowserControlled : public LocalPresetComboboxBrowser, public DeclarativeUI::IViewControlled {
public:
    LocalPresetComboboxBrowserControlled(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                         DeclarativeUI::ParamId id);
    static std::unique_ptr<LocalPresetComboboxBrowserControlled> Create(rapidxml::xml_node<char>* node,
                                                                        const std::string& name,
                                                                        DeclarativeUI::SShared& shared);
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    int mTargetOffset = 0;
};

} // namespace Ondrel::JuceOndrelLib
