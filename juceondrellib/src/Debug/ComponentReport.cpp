#include "Debug/ComponentReport.h"

#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/columnbrowser/IMCBBrowserItem.h"
#include "widgets/columnbrowser/MCBBrowserListContainer.h"
#include "widgets/lists/ResultList.h"
#include "widgets/lists/ResultListHeader.h"
#include "widgets/playlists/PresetsDetailComponent.h"
#include "widgets/playlists/UserPresetsViewBase.h"
#include "widgets/textboxes/TextBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::Debug {

namespace {

// area (in the component's coordinates) in its top-level component's coordinates, less what the
// ancestors cut off; empty while it is not showing.
juce::Rectangle<int> VisibleInTopLevel(const juce::Component& component, juce::Rectangle<int> area)
{
    if (!component.isShowing())
        return {};
    const juce::Component* top = component.getTopLevelComponent();
    juce::Rectangle<int> visible = top->getLocalArea(&component, area);
    for (const juce::Component* parent = component.getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        visible = visible.getIntersection(top->getLocalArea(parent, parent->getLocalBounds()));
    return visible;
}

// The same area in the window's pixels: the desktop's scale and the display's on top of the logical size.
juce::Rectangle<int> VisibleInWindow(const juce::Component& component, juce::Rectangle<int> area)
{
    const juce::Component* top = component.getTopLevelComponent();
    float scale = top->getDesktopScaleFactor();
    if (const juce::ComponentPeer* peer = top->getPeer())
        scale *= static_cast<float>(peer->getPlatformScaleFactor());
    return (VisibleInTopLevel(component, area).toFloat() * scale).getSmallestIntegerContainer();
}

// Whether a click at the centre of the component's visible part lands on it or inside it (the
// window's own hit test, as a real click goes), not on a component over it.
bool Reaches(const juce::Component& component)
{
    const juce::Rectangle<int> visible = VisibleInTopLevel(component, component.getLocalBounds());
    if (visible.isEmpty())
        return false;
    const juce::Component* hit = component.getTopLevelComponent()->getComponentAt(visible.getCentre());
    return hit != nullptr && (hit == &component || component.isParentOf(hit));
}

std::string OneLine(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return text;
}

std::string Place(juce::Rectangle<int> area)
{
    return std::to_string(area.getX()) + " " + std::to_string(area.getY()) + " " + std::to_string(area.getWidth()) +
           " " + std::to_string(area.getHeight());
}

std::string TextOf(const juce::Component& component)
{
    // A list header's text is the count it draws ("N presets").
    if (const auto* header = dynamic_cast<const ResultListHeader*>(&component))
        return header->GetCountText();
    // A playlist editor's preset row draws its number, name and type itself.
    if (const auto* preset = dynamic_cast<const PresetsDetailComponent*>(&component))
        return std::to_string(preset->mEntry.idx + 1) + " | " + preset->mEntry.name + " | " + preset->mEntry.type;
    // A box's whole text: what its editor holds or its ellipsis cuts, else the text set on it.
    if (const auto* box = dynamic_cast<const TextBox*>(&component))
        return box->GetFullText().empty() ? box->GetText() : box->GetFullText();
    if (const auto* smart = dynamic_cast<const DeclarativeUI::SmartComponent*>(&component))
        return smart->GetText();
    if (const auto* label = dynamic_cast<const juce::Label*>(&component))
        return label->getText().toStdString();
    // A file chooser's name box, say.
    if (const auto* editor = dynamic_cast<const juce::TextEditor*>(&component))
        return editor->getText().toStdString();
    if (const auto* button = dynamic_cast<const juce::Button*>(&component))
        return button->getButtonText().toStdString();
    // A menu's items say what they show only to accessibility clients.
    if (const juce::AccessibilityHandler* handler = const_cast<juce::Component&>(component).getAccessibilityHandler())
        return handler->getTitle().toStdString();
    return {};
}

// The height of the font a component draws its text with: a result list's rows', a smart component's
// text part's while it has a text to draw; 0 otherwise.
float FontHeightOf(const juce::Component& component)
{
    if (const auto* list = dynamic_cast<const ResultList*>(&component))
        return list->Rows().GetRowCount() > 0 ? list->GetRowFontHeight() : 0.0f;
    if (const auto* smart = dynamic_cast<const DeclarativeUI::SmartComponent*>(&component))
        return smart->Text().IsInvisible() ? 0.0f : smart->Text().GetFont().getHeight();
    return 0.0f;
}

constexpr int kDeepestSearch = 48;

void FindShowingBelow(const juce::Component& component, const juce::String& name, int depth, int& visits,
                      const juce::Component*& found)
{
    if (depth > kDeepestSearch || ++visits > ComponentReport::kMostSearched || !component.isShowing())
        return;
    if (component.getName() == name)
        found = &component;
    for (const juce::Component* child : component.getChildren())
        FindShowingBelow(*child, name, depth + 1, visits, found);
}

void DescribeRows(const ResultList& list, std::string& text)
{
    const ISRows& rows = list.Rows();
    const int count = rows.GetRowCount();
    text += "rows " + std::to_string(count) + "\n";
    text += "selected";
    for (const int row : list.GetSelection())
        text += " " + std::to_string(row);
    text += "\n";
    const int height = list.GetRowHeight();
    const auto columns = static_cast<int>(list.GetColumns().size());
    int listed = 0;
    for (int row = 0; row < count && listed < ComponentReport::kMostRows; ++row) {
        const juce::Rectangle<int> place = VisibleInWindow(list, {0, row * height, list.getWidth(), height});
        if (place.isEmpty())
            continue;
        std::string cells;
        for (int column = 0; column < std::max(columns, 1); ++column)
            cells += (column > 0 ? " | " : "") + OneLine(rows.GetCellText(row, column));
        text += "row " + std::to_string(row) + " " + Place(place) + "\t" + cells + "\n";
        ++listed;
    }
}

// A column of a column browser: its items (made as they scroll into view) as its rows.
void DescribeItems(const MCBBrowserListContainer& column, std::string& text)
{
    const std::vector<IMCBBrowserItem*>& items = column.GetItems();
    text += "rows " + std::to_string(items.size()) + "\n";
    const uint64_t selected = column.GetSelectedRow();
    text += selected == MCBBrowserListContainer::kNoRow ? std::string("selected\n")
                                                        : "selected " + std::to_string(selected) + "\n";
    int listed = 0;
    for (size_t row = 0; row < items.size() && listed < ComponentReport::kMostRows; ++row) {
        const IMCBBrowserItem* item = items[row];
        const juce::Rectangle<int> place =
            item != nullptr ? VisibleInWindow(*item, item->getLocalBounds()) : juce::Rectangle<int>();
        if (place.isEmpty())
            continue;
        text += "row " + std::to_string(row) + " " + Place(place) + "\t" + OneLine(TextOf(*item)) + "\n";
        ++listed;
    }
}

// A view of the user's collections (the tag list, the playlists menu, the playlist editor): its items
// as its rows, the ones drawn active as selected.
void DescribeItems(const UserPresetsViewBase& view, std::string& text)
{
    const std::vector<std::unique_ptr<Button>>& items = view.GetItems();
    text += "rows " + std::to_string(items.size()) + "\n";
    text += "selected";
    for (size_t row = 0; row < items.size(); ++row)
        if (items[row] != nullptr && items[row]->GetToggleState())
            text += " " + std::to_string(row);
    text += "\n";
    int listed = 0;
    for (size_t row = 0; row < items.size() && listed < ComponentReport::kMostRows; ++row) {
        const Button* item = items[row].get();
        const juce::Rectangle<int> place =
            item != nullptr && item->isVisible() ? VisibleInWindow(*item, item->getLocalBounds()) : juce::Rectangle<int>();
        if (place.isEmpty())
            continue;
        text += "row " + std::to_string(row) + " " + Place(place) + "\t" + OneLine(TextOf(*item)) + "\n";
        ++listed;
    }
}

// The showing component below (the component included) whose text is drawn the smallest, where any
// of it is visible (bounded).
void FindSmallestTextBelow(const juce::Component& component, int depth, int& visits, const juce::Component*& found,
                           float& smallest)
{
    if (depth > kDeepestSearch || ++visits > ComponentReport::kMostSearched || !component.isShowing())
        return;
    const float height = FontHeightOf(component);
    if (height > 0.0f && height < smallest && !VisibleInTopLevel(component, component.getLocalBounds()).isEmpty()) {
        smallest = height;
        found = &component;
    }
    for (const juce::Component* child : component.getChildren())
        FindSmallestTextBelow(*child, depth + 1, visits, found, smallest);
}

} // namespace

std::string ComponentReport::Describe(const juce::Component& component)
{
    const juce::ComponentPeer* peer = component.getTopLevelComponent()->getPeer();
    char window[32];
    std::snprintf(window, sizeof window, "0x%lx",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(peer != nullptr ? peer->getNativeHandle() : nullptr)));
    std::string text = "name " + OneLine(component.getName().toStdString()) + "\n";
    text += std::string("window ") + window + "\n";
    text += std::string("showing ") + (component.isShowing() ? "1" : "0") + "\n";
    text += std::string("enabled ") + (component.isEnabled() ? "1" : "0") + "\n";
    const juce::Rectangle<int> bounds = VisibleInWindow(component, component.getLocalBounds());
    text += "bounds " + Place(bounds) + "\n";
    text += std::string("reached ") + (Reaches(component) ? "1" : "0") + "\n";
    text += std::string("focused ") + (component.hasKeyboardFocus(true) ? "1" : "0") + "\n";
    if (const auto* button = dynamic_cast<const ButtonBase*>(&component))
        text += std::string("toggle ") + (button->GetToggleState() ? "1" : "0") + "\n";
    else if (const auto* plainButton = dynamic_cast<const juce::Button*>(&component))
        text += std::string("toggle ") + (plainButton->getToggleState() ? "1" : "0") + "\n";
    text += "text " + OneLine(TextOf(component)) + "\n";
    if (const float height = FontHeightOf(component); height > 0.0f)
        text += "font " + juce::String(height, 2).toStdString() + "\n";
    if (const juce::AccessibilityHandler* handler = const_cast<juce::Component&>(component).getAccessibilityHandler())
        text += "accessible " + OneLine(handler->getTitle().toStdString()) + "\t" +
                OneLine(handler->getDescription().toStdString()) + "\t" + OneLine(handler->getHelp().toStdString()) +
                "\n";
    if (const auto* list = dynamic_cast<const ResultList*>(&component))
        DescribeRows(*list, text);
    else if (const auto* column = dynamic_cast<const MCBBrowserListContainer*>(&component))
        DescribeItems(*column, text);
    else if (const auto* view = dynamic_cast<const UserPresetsViewBase*>(&component))
        DescribeItems(*view, text);
    int listed = 0;
    for (const juce::Component* child : component.getChildren()) {
        if (listed == kMostChildren)
            break;
        const juce::Rectangle<int> place = VisibleInWindow(*child, child->getLocalBounds());
        if (place.isEmpty())
            continue;
        text += "child " + Place(place) + "\t" + OneLine(child->getName().toStdString()) + "\t" +
                OneLine(TextOf(*child)) + "\n";
        ++listed;
    }
    return text;
}

const juce::Component* ComponentReport::FindShowing(const std::string& name)
{
    const juce::String wanted = juce::String::fromUTF8(name.c_str());
    const juce::Component* found = nullptr;
    int visits = 0;
    const juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int index = 0; index < desktop.getNumComponents(); ++index)
        if (const juce::Component* window = desktop.getComponent(index))
            FindShowingBelow(*window, wanted, 0, visits, found);
    return found;
}

const juce::Component* ComponentReport::FindFocused()
{
    return juce::Component::getCurrentlyFocusedComponent();
}

const juce::Component* ComponentReport::FindSmallestText()
{
    const juce::Component* found = nullptr;
    float smallest = std::numeric_limits<float>::max();
    int visits = 0;
    const juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int index = 0; index < desktop.getNumComponents(); ++index)
        if (const juce::Component* window = desktop.getComponent(index))
            FindSmallestTextBelow(*window, 0, visits, found, smallest);
    return found;
}

} // namespace Ondrel::JuceOndrelLib::Debug
