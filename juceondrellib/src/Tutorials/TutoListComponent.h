#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Tutorials/TutorialTextStyle.h"
#include "xml/XmlForward.h"
#include "widgets/lists/ItemFocus.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class Button;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::Tutorials {

class TutorialAction;

// "tuto-list" ("Tuto_List"): the list of tutorials, a title then, per
// category, a header (when any tutorial names a category) and one button per
// tutorial; a click starts that tutorial through the engine. It also owns the
// wiring of the tutorial text box "tuto_TextBox" (step counter, Close, Next,
// Prev), whose clicks it forwards to the engine. Message thread only.
class TutoListComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    // The text styles, numbered as the tutorial files' styles.
    enum Style : std::size_t {
        kTitleStyle = 0,
        kHeaderStyle = 1,
        kBodyStyle = 2,
        kMainTitleStyle = 9,
        kStyleCount = TutorialTextStyle::kCount,
    };

    using TextStyle = TutorialTextStyle;

    struct CategoryEntry {
        std::unique_ptr<DeclarativeUI::SmartComponent> header; // named after the category
        std::vector<std::unique_ptr<Button>> buttons;
    };

    // Style children are read by their style names; a present one lacking a
    // required attribute throws the UI library's error.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    explicit TutoListComponent(const std::string& name);
    ~TutoListComponent() override;

    // Binds the engine ("Tutorial") and the text box and its children.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override { LayoutList(); }

    void SetCategory(const std::string& category, const std::vector<std::string>& names);
    void LayoutList();
    // The height of text laid out with font in left-justified lines at the list's width over the scale.
    float MeasureTextHeight(const std::string& text, const juce::Font& font) const;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* clicked, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    // Up and Down move the focus among the tours (Return on one starts it, as a click does); Tab from one
    // goes on from the list.
    bool keyPressed(const juce::KeyPress& key) override;
    // The focus ring round the tour that the keys focused; a tour gaining or losing the focus repaints it.
    void PaintOverlay(juce::Graphics& g) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentFocusLost(DeclarativeUI::SmartComponent* component) override;

    // What the engine reads and writes.
    DeclarativeUI::SmartComponent* GetTextBox() const { return mTextBox; }
    DeclarativeUI::SmartComponent* GetNextButton() const { return mNextButton; }
    DeclarativeUI::SmartComponent* GetPrevButton() const { return mPrevButton; }
    DeclarativeUI::SmartComponent* GetCloseButton() const { return mCloseButton; }
    DeclarativeUI::SmartComponent* GetStepsLabel() const { return mStepsLabel; }
    const std::string& GetNextLabel() const { return mNextLabel; }
    TutorialAction* GetEngine() const { return mEngine; }
    const std::vector<CategoryEntry>& GetCategories() const { return mCategories; }
    DeclarativeUI::SmartComponent* GetTitle() const { return mTitle.get(); }
    const TextStyle& GetTextStyle(std::size_t style) const { return mTextStyles.at(style); }

private:
    void AddTutorialButton(CategoryEntry& entry, const std::string& name);
    ItemFocus::Items TutorialButtons() const;
    void DestroyButtons(CategoryEntry& entry);
    // Font height of a style at the list's scale, as its drawable's context expects it.
    float FontHeight(const DeclarativeUI::SmartComponent& component, float fontsize) const;

    std::vector<CategoryEntry> mCategories;
    DeclarativeUI::SmartComponent* mTextBox = nullptr;
    DeclarativeUI::SmartComponent* mNextButton = nullptr;
    DeclarativeUI::SmartComponent* mPrevButton = nullptr;
    DeclarativeUI::SmartComponent* mCloseButton = nullptr;
    DeclarativeUI::SmartComponent* mStepsLabel = nullptr;
    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    std::string mNextLabel;
    TutorialAction* mEngine = nullptr;
    TutorialTextStyles mTextStyles;
};

} // namespace Ondrel::JuceOndrelLib::Tutorials
