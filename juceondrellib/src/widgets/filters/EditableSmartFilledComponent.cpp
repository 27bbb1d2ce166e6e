/*
 * Builds a filter list whose last visible item serves as an inline name editor, and drives that
 * editor from the item's toggle state. Toggling on widens the item for typing; toggling off reads
 * the text and either confirms a new name or restores the small add item.
 */
#include "widgets/filters/EditableSmartFilledComponent.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/controls/EditableButton.h"

#include <rapidxml/rapidxml.hpp>

#include <climits>

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<EditableSmartFilledComponent> EditableSmartFilledComponent::Create(
    const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<EditableSmartFilledComponent>(name, ParseSimpleFilledComponentAttributes(node, shared));
    // Set after construction, since the inherited constructor takes only the name and the list
    // data.
    list->mCommandKeySelection = false;
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    list->mEditWidth = XMLUtils::GetAttribute<int>("edit-width", node, style, shared.mNumericConstants, 100, INT_MAX);
    if (const rapidxml::xml_attribute<char>* colour = XMLUtils::GetAttribute("edit-text-color", node, style))
        list->mEditTextColour = AColour::GetColourFromAttribute(colour, shared);
    return list;
}

void EditableSmartFilledComponent::onSmartComponentToggled(DeclarativeUI::SmartComponent* component)
{
    // Only the last visible item is the editor. The count is tested before it is used as an index,
    // and toggles raised during a layout are ignored.
    auto* item = dynamic_cast<EditableButton*>(component);
    if (item == nullptr || IsLayouting() || mVisibleCount == 0 || GetItem(mVisibleCount - 1) != item)
        return;
    if (item->GetToggleState()) {
        item->setSize(mEditWidth, item->getHeight());
        item->SetTextColour(mEditTextColour);
        Reorganize();
        return;
    }
    const std::string text = item->GetText();
    // Confirming a name may destroy this list, so the pointer is checked before any member is
    // touched again.
    const juce::Component::SafePointer<juce::Component> self(this);
    if (text == GetAddItemText()) {
        // Nothing was typed: the width goes back to the height, which makes the item square again.
        item->setSize(item->getHeight(), item->getHeight());
    } else if (!text.empty()) {
        ConfirmNewName(text);
        if (self == nullptr)
            return;
        if (mChangeTracking)
            mPendingChanges.emplace_back(text, 1);
    } else {
        // An emptied editor needs its add text back as well as its size, or it would stay blank.
        item->SetText(GetAddItemText());
        item->setSize(item->getHeight(), item->getHeight());
    }
    Reorganize();
}

} // namespace Ondrel::JuceOndrelLib
