#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "xml/XmlForward.h"
#include "widgets/buttons/Button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IMCBBrowser;
class MCBBrowserListContainer;

namespace DeclarativeUI {
class OndrelContext;
class SShared;
} // namespace DeclarativeUI

// The base of the items of the column browser: a latching button, cloned
// from the one item template of the GUI XML into template copies and then
// into one item per node shown in a column. It takes the template's size,
// look and decorations (sub-menu and delete icons), is placed at its row,
// shows one of four display states (0 none, 1 pre-selected, 2 selected,
// 3 both) and reports clicks to its column's browser. It listens to its own
// delete icon. Message thread only.
class IMCBBrowserItem : public Button, public DeclarativeUI::ISmartComponentListener {
public:
    static constexpr const char* kSubMenuIconSuffix = "_SubMenuIcon";
    static constexpr const char* kDeleteIconSuffix = "_DeleteIcon";

    IMCBBrowserItem(const std::string& name, DeclarativeUI::SShared* shared, const std::string& id);
    ~IMCBBrowserItem() override;

    // --- what the browser and the columns call ---------------------------------
    virtual void SetSelected(bool selected);
    // A new item of the concrete class made from this one; the caller owns it.
    virtual std::unique_ptr<IMCBBrowserItem> CreateItem(const std::string& id) = 0;
    virtual void SetDisplayState(const IMCBBrowserItem& columnTemplate, int state);
    virtual void SetItemText(const std::string& name) = 0;
    virtual void CreateDecorations(IMCBBrowserItem* columnTemplate, bool isLeaf, bool isDeletable);
    virtual void OnPreSelected() {}
    virtual void ReadAttributes(const rapidxml::xml_node<char>* node);

    void InitFromTemplate(const IMCBBrowserItem& itemTemplate, int64_t index, juce::Point<int> spacing);
    void LayoutFromTemplate(const IMCBBrowserItem& itemTemplate, juce::Point<int> spacing);
    void CopyFromTemplate(const IMCBBrowserItem& itemTemplate);
    // A plain component named after this item plus suffix, with templateChild's bounds and attribute values,
    // owned by this item and added hidden.
    DeclarativeUI::SmartComponent* CopyTemplateChild(const std::string& suffix,
                                                     const DeclarativeUI::SmartComponent* templateChild);

    // The first drawing context of the component or of its smart ancestors.
    static DeclarativeUI::OndrelContext* FindDrawingContext(const DeclarativeUI::SmartComponent& component);

    // --- juce::Component / SmartComponent --------------------------------------
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress&) override { return false; }
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared&) override {}
    const AttributesMap& GetAttributesMap() const override;

    // --- the delete icon's notifications ----------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    const std::string& GetId() const { return mId; }
    DeclarativeUI::SShared* GetShared() const { return mShared; }
    bool IsSelected() const { return mSelected; }
    bool HasPreSelectedColours() const { return mHasPreSelectedColours; }
    // Whether a browsed row looks like the chosen one: such a column can light one of them only.
    bool PreSelectionLooksChosen() const
    {
        return mHasPreSelectedColours && mPreSelectedBackgroundColour == GetBackgroundColourOfState(true) &&
               mPreSelectedTextColour == GetTextColourOfState(true);
    }
    const std::vector<std::string>& GetListNames() const { return mListNames; }
    DeclarativeUI::SmartComponent* GetDeleteIcon() const { return mDeleteIcon; }
    DeclarativeUI::SmartComponent* GetSubMenuIcon() const { return mSubMenuIcon; }

    int64_t mRowIndex = -1;
    MCBBrowserListContainer* mColumn = nullptr;
    bool mFactoryItem = true;

protected:
    // The column's browser; null for templates and unplaced items.
    IMCBBrowser* Browser() const;
    int32_t ListIndex() const;
    // The delete icon is offered: not a factory item, or the sound-design mode is on.
    bool MayDelete() const;
    // The three procedures of the active colours, the border one ending with the state colours.
    void SetActiveColours(juce::Colour text, juce::Colour background, juce::Colour border);
    // Mouse exit without the itemIcon part; true when the pointer went onto the delete icon.
    bool ExitItem(const juce::MouseEvent& e);
    // The item's own name (the template's child names are built from it).
    const std::string& OwnName() const { return mOwnName; }
    void CopyPreSelectedColours(const IMCBBrowserItem& from);

    std::string mId;
    DeclarativeUI::SShared* mShared;
    bool mSelected = false;
    DeclarativeUI::SmartComponent* mDeleteIcon = nullptr;
    DeclarativeUI::SmartComponent* mSubMenuIcon = nullptr;
    const DeclarativeUI::SmartComponent* mSubMenuIconTemplate = nullptr;
    const DeclarativeUI::SmartComponent* mDeleteIconTemplate = nullptr;
    ButtonAttributes mToggleAttributes;
    bool mHasPreSelectedColours = false;
    juce::Colour mPreSelectedTextColour = kUnsetColour;
    juce::Colour mPreSelectedBackgroundColour = kUnsetColour;
    juce::Colour mPreSelectedBorderColour = kUnsetColour;
    std::vector<std::string> mListNames;

private:
    static AttributesMap BuildAttributesMap(const AttributesMap& base);
    void PlaceIcon(DeclarativeUI::SmartComponent* icon, const DeclarativeUI::SmartComponent* iconTemplate,
                   float scale);

    std::string mOwnName;
};

} // namespace Ondrel::JuceOndrelLib
