#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/MouseEnterGroup.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "SampleBrowser/SampleItemStyle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class Button;

// How the rows of a second-generation sample list look: the shared row
// style plus backgrounds, icons, sizes and paddings; owned by the list, read
// by its rows.
struct NewSampleBrowserItemStyle : SampleItemStyle {
    juce::Colour backgroundColour{kNoColour};
    juce::Colour selectedBackgroundColour{kNoColour};
    bool displayIcon = true;
    float itemHeight = 0.0f;
    float fontSize = 14.0f;
    float scale = 1.0f;
    float itemPaddingX = -1.0f;
    float itemPaddingY = -1.0f;
    std::string sampleIcon = "\xEE\xA8\x96"; // U+EA16
    std::string folderIcon = "\xEE\xA7\xB2"; // U+E9F2
};

// One row of a second-generation sample list: a sample file, a bank or a
// folder of the explorer tree, named by its full name or path and showing
// its file name (or stem). Removable rows show a remove button while the
// mouse is over them; rows carry a logo, or in the explorer's tree mode an
// explorer icon and an open/closed folder glyph. Message thread only.
class NewSampleBrowserItem : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public MouseEnterGroup {
public:
    // The list a row asks for its own removal.
    class Container {
    public:
        virtual void onItemRemoved(NewSampleBrowserItem* item) = 0;

    protected:
        ~Container() = default;
    };

    static constexpr const char* kFolderClosedGlyph = "\xEE\xA9\x88";  // U+EA48
    static constexpr const char* kFolderOpenGlyph = "\xEE\xA9\x86";    // U+EA46
    static constexpr const char* kUserBankGlyph = "\xEE\xAA\x82";      // U+EA82

    NewSampleBrowserItem(const std::string& name, bool isProtected, bool bankIcons,
                         const NewSampleBrowserItemStyle* style, bool clearFlag, bool isFolder, bool treeMode);
    ~NewSampleBrowserItem() override;

    // Text, icons and remove button (its normal state at alpha 0xB2) in one colour.
    void SetTextColour(juce::Colour colour) override;
    void SetContext(DeclarativeUI::OndrelContext* context) override;
    // The folder glyph of an open or closed folder.
    void ShowFolderOpen(bool open);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnGroupEnter(const juce::MouseEvent& e) override;
    void OnGroupExit(const juce::MouseEvent& e) override;
    void LayoutChildren() override;
    void focusLost(FocusChangeType cause) override;

    Button* GetRemoveButton() const { return mRemoveButton.get(); }
    DeclarativeUI::SmartComponent* GetLogo() const { return mLogo.get(); }
    DeclarativeUI::SmartComponent* GetExplorerIcon() const { return mExplorerIcon.get(); }
    DeclarativeUI::SmartComponent* GetFolderIcon() const { return mFolderIcon.get(); }
    const std::string& GetItemName() const { return mItemName; }

    bool mFocusFlag = false;
    const bool mProtected;
    const bool mClearFlag;
    const bool mIsFolder;
    bool mCollapseRequested = false;
    bool mExpandRequested = false;
    bool mExpanded = false;
    int64_t mLevel = 0;
    Container* mContainer = nullptr;

private:
    std::unique_ptr<DeclarativeUI::SmartComponent> MakeIcon(const std::string& suffix, const std::string& glyph);

    std::string mItemName;
    std::unique_ptr<DeclarativeUI::SmartComponent> mFolderIcon;
    std::unique_ptr<Button> mRemoveButton;
    std::unique_ptr<DeclarativeUI::SmartComponent> mLogo;
    std::unique_ptr<DeclarativeUI::SmartComponent> mExplorerIcon;
};

} // namespace Ondrel::JuceOndrelLib
