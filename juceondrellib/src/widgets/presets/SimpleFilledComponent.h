#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class SmartFilledController;

// A preset browser filter list: one item button per name of its filter
// category, a plain click selecting that name. The accessibility role, the
// add entry's text and the per-item set-up hook are the list's own; the rest
// is TEMPORARY, the least the bank tiles need (items from a name list, the
// plain-click selection, the table of item images), until the browser's
// filter lists replace it. Message thread only.
class SimpleFilledComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    class SimpleFilledComponentDefaultAH : public SmartComponentAH {
    public:
        explicit SimpleFilledComponentDefaultAH(SmartComponent& c) : SmartComponentAH(c, juce::AccessibilityRole::button) {}
    };
    class SimpleFilledComponentIgnoredAH : public SmartComponentAH {
    public:
        explicit SimpleFilledComponentIgnoredAH(SmartComponent& c) : SmartComponentAH(c, juce::AccessibilityRole::ignored) {}
    };

    explicit SimpleFilledComponent(const std::string& name);
    ~SimpleFilledComponent() override;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    // The text of the entry that adds an item; only that item keeps its text editor.
    virtual std::string GetAddItemText() const { return " + "; }
    // Called for every item the list builds; nothing in the base.
    virtual void SetupItem(DeclarativeUI::SmartComponent& /*item*/, const std::string& /*text*/, int /*index*/) {}

    // Rebuilds one item button per text, "<list>_Item_<n>" from 1, laid out top down.
    void SetItems(const std::vector<std::string>& texts);
    const std::vector<DeclarativeUI::SmartComponent*>& GetItemButtons() const { return mItemButtons; }
    bool IsItemButton(const DeclarativeUI::SmartComponent* component) const;
    // A plain click makes the item's name the category's only selected name.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* clicked, const juce::MouseEvent& e) override;

    void SetController(SmartFilledController* controller) { mController = controller; }
    SmartFilledController* GetController() const { return mController; }
    // Each item's accessible description is its text followed by this suffix.
    void SetItemHelpSuffix(const std::string& suffix);
    const std::string& GetItemHelpSuffix() const { return mItemHelpSuffix; }

    // What a filter category asks of its lists. TEMPORARY: they do nothing
    // until the filter lists are built; the names the lists are read back by
    // answer from the controller.
    virtual void SetItemNames(const std::vector<std::string>& /*names*/, bool /*trackChanges*/, bool /*clearChanges*/) {}
    virtual void UpdateItem(int /*index*/) {}
    virtual void HighlightItem(int /*index*/) {}
    virtual void ScrollToItem(int /*index*/) {}
    virtual void Reorganize() {}
    virtual void EmitTitleColour() {}
    virtual void SetSelectionHighlight(bool /*on*/) {}
    // The number of item slots in use (each gets UpdateItem when the category is enabled or disabled).
    virtual int GetItemSlotCount() const { return static_cast<int>(mItemButtons.size()); }
    // The list's image for the name, else (with `useDefault`) its default image; empty when none.
    virtual std::string GetItemImagePath(const std::string& /*name*/, bool /*hover*/, bool /*useDefault*/) const
    {
        return {};
    }
    // The category as the active filters read it: its selection, its items,
    // and whether the item showing a name is disabled (itself or through an ancestor).
    virtual std::vector<std::string> GetSelectedNames() const;
    virtual std::vector<std::string> GetAllNames() const;
    virtual bool IsNameSelected(const std::string& name) const;
    virtual bool IsNameDisabled(const std::string& name) const;

    // TEMPORARY until the filter lists read their attributes: the "image-path"
    // attribute, and the mark that keeps the list reacting while disabled.
    std::string mImagePath;
    bool mReactsWhileDisabled = false;
    // A disabled category shows only its selected names.
    bool mShowSelectedOnly = false;
    bool mArrowKeyNavigation = true;
    int mItemHeight = 24;
    // Item images by item name.
    std::unordered_map<std::string, juce::Image> mItemImages;

private:
    SmartFilledController* mController = nullptr;
    std::vector<DeclarativeUI::SmartComponent*> mItemButtons;
    std::string mItemHelpSuffix;
};

} // namespace Ondrel::JuceOndrelLib
