#pragma once

#include "PresetBrowser/filters/ITagsListView.h"
#include "widgets/playlists/UserPresetsViewBase.h"

#include <memory>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class IPresetDragSource;
class TagDetailComponent;
class TagFile;
class TagsController;

// The tag panel of the preset browser page ("tagslistcomponent"): one item
// per user tag, the page's "Liked Sounds Button" as the entry above them. A
// click browses the tag; in edit mode it shows or hides the tag instead. A
// context click renames; presets dropped on a tag join it. The list is the
// view of the browser's TagsController. Message thread only.
class TagsListComponent : public UserPresetsViewBase, public ITagsListView {
public:
    static constexpr const char* kItemMiddle = "_Item_";
    static constexpr const char* kLikedSoundsButton = "Liked Sounds Button";
    // The icon-font glyph of the rename popup.
    static constexpr const char* kRenameGlyph = "\xEE\xA7\xBE";
    static constexpr int kMaxNameLength = 32;

    TagsListComponent(const std::string& name, TagsController& controller);
    ~TagsListComponent() override;

    // Throws std::runtime_error without a preset browser controller.
    static std::unique_ptr<TagsListComponent> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     Ondrel::IPresetManager* presetManager,
                                                     DeclarativeUI::SShared& shared);

    // --- ITagsListView -------------------------------------------------------
    void RefreshTags(bool rebuild) override;
    void SetHighlightedItem(int index, bool highlighted) override;

    void OpenPopupRenameTag(const TagDetailComponent* item);
    // Selects the "Liked Sounds Button" (-1) or the tag at index, which becomes the current tag,
    // without taking the focus; an index beyond the list changes nothing.
    void SetSelectedIndex(int index);

    // --- components and views ------------------------------------------------
    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    bool IsItemActive(int index) const override;
    void OnItemClicked(int index) override;
    void OpenItemContextMenu(const DeclarativeUI::SmartComponent* item) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    bool onSmartComponentArrowKey(DeclarativeUI::SmartComponent* component, bool up) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;

    // --- drops of presets from the result list -------------------------------
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    juce::Component* GetLikedSoundsButton() const { return mLikedSoundsButton; }
    bool IsDropHovering() const { return mDropHover; }
    size_t GetDropIndex() const { return mDropIndex; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    class TagsListAH;

    // Selects position p (-1: the "Liked Sounds Button"); MoveTo also focuses it.
    void Select(int position);
    void MoveTo(int position);
    // A tag shown or hidden in edit mode; a file that cannot be written changes nothing and says why.
    void ToggleTagShown(int index);
    // The tag's file written; why not, the end of a sentence, when it was not.
    static std::string WriteTagFile(TagFile& tag);
    void ToggleEditMode();
    void ExitTagsMode();
    // The rename's checks and change; an error text, or empty when done.
    std::string RenameTag(const std::string& tagName, const std::string& oldName, const std::string& newName);
    void ResetDropHover();

    int mTagIconX = 0;
    juce::Colour mSwitchColour{0u};
    TagsController& mTagsController;
    juce::Component* mLikedSoundsButton = nullptr;
    int mHighlightedIndex = 0;
    bool mHasHighlight = false;
    IPresetDragSource* mDropSource = nullptr;
    size_t mDropIndex = 0;
    bool mDropHover = false;

    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSelectTag;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenTagsView;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mHideEditButton;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSetEditButtonText;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenAllSoundsView;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mOpenFavoritesView;
};

} // namespace Ondrel::JuceOndrelLib
