/*
 * Mirrors the undo history as list rows in which the row number is also the transaction index. A
 * change in the history rebuilds all rows through Refresh, while a selection made in the list goes
 * the other way, through NotifySelectionChanged to GoToTransaction. Refresh writes the selection
 * member directly, which keeps the two directions from feeding each other. The object registers as
 * a listener in its constructor and unregisters in its destructor.
 */
#include "widgets/panel/UndoSystemDisplayList.h"

#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Undo/IUndoSystemGetter.h"
#include "Undo/UndoStepCall.h"
#include "xml/XMLUtils.h"
#include "widgets/panel/UndoSystemGetterLookup.h"
#include "widgets/lists/ZoomableComponent.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

// The oldest step is drawn at this share of the text colour's brightness.
constexpr float kOldestBrightness = 0.6f;
// The current step shows as the third visible row.
constexpr int kRowsAboveCurrent = 2;

} // namespace

UndoSystemDisplayList::UndoSystemDisplayList(const std::string& name, IUndoSystemGetter* getter,
                                             const SResultListInfos& style)
    : ResultList(name, style, *this, {}), mGetter(getter)
{
    mExtraRows = 0;
    mTextScrollingEnabled = true;
    ResultListColumn column;
    column.widthRatio = 1.0f;
    column.textIndentRatio = 0.005f;
    column.justification = juce::Justification::centredLeft;
    mColumns = {column};
    mRowRecords.push_back({});
    if (mGetter != nullptr)
        mGetter->AddUndoSystemListener(this);
    Refresh();
}

UndoSystemDisplayList::~UndoSystemDisplayList()
{
    if (mGetter != nullptr)
        mGetter->RemoveUndoSystemListener(this);
}

std::unique_ptr<UndoSystemDisplayList> UndoSystemDisplayList::Create(rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    const SResultListInfos style = GetResultListInfos(node, name, shared);
    auto list = std::make_unique<UndoSystemDisplayList>(
        name, FindUndoSystemGetter(shared, "UndoSystemDisplayList", name), style);
    const auto* styleNode = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto* gradient = XMLUtils::GetAttribute("text-gradient", node, styleNode);
    // The gradient is on when neither the node nor its style mentions it, although a list
    // constructed directly starts with it off.
    list->mTextGradient = gradient == nullptr || xml_tools::GetBoolAttributeValue(
                                                     {gradient->value(), gradient->value_size()}, name, "text-gradient");
    return list;
}

void UndoSystemDisplayList::NotifySelectionChanged(const std::vector<int>& selection)
{
    ResultList::NotifySelectionChanged(selection);
    // Only a selection of exactly one row moves the history; an empty or multiple selection, or a
    // negative row, leaves it where it is.
    if (selection.size() == 1 && mGetter != nullptr && selection.front() >= 0)
        CallUndoStep([&] { mGetter->GetUndoSystem().GoToTransaction(static_cast<uint32_t>(selection.front())); });
}

void UndoSystemDisplayList::GetRowColours(juce::Colour& text, juce::Colour&, int row) const
{
    if (!mTextGradient)
        return;
    // The factor rises evenly from 0.6 at row 0 to 1 at the last row. With five rows, row 2 gets
    // 0.6 + 0.4 * 2 / 4 = 0.8, so a text brightness of 0.9 becomes 0.72.
    const int last = GetRowCount() - 1;
    // A single row has no finite factor: it is drawn at full brightness.
    const float brightness =
        last > 0 ? std::min(1.0f, text.getBrightness() *
                                      (kOldestBrightness + (1.0f - kOldestBrightness) * static_cast<float>(row) /
                                                               static_cast<float>(last)))
                 : 1.0f;
    text = text.withBrightness(brightness);
}

void UndoSystemDisplayList::OnRowsChanged()
{
    // The hovered index belonged to the old rows and may no longer exist.
    mHoveredRow = -1;
    // The flag covers the layout alone and is lowered again before listeners hear of the change.
    mUpdating = true;
    LayoutChildren();
    mUpdating = false;
    repaint();
    EmitListChanged();
}

void UndoSystemDisplayList::OnUndoSystemChanged()
{
    Refresh();
}

void UndoSystemDisplayList::Refresh()
{
    mRowRecords.clear();
    // Without a history the rows are still cleared and announced, so the list shows as empty.
    if (mGetter == nullptr) {
        OnRowsChanged();
        return;
    }
    const IUndoSystem& undo = mGetter->GetUndoSystem();
    const int current = undo.GetCurrentIndex();
    const int count = undo.GetTransactionCount();
    mRowRecords.reserve(static_cast<std::size_t>(std::max(count, 0)) + 1);
    // The bound is inclusive because index 0 is the initial state, before any step: three
    // transactions give four rows, 0 to 3.
    for (int i = 0; i <= count; ++i)
        mRowRecords.push_back({undo.GetTransactionName(static_cast<uint32_t>(i))});
    mSelection = {current};
    OnRowsChanged();
    // The rows and selection are complete by now; without a view only the scrolling is left out.
    if (mView == nullptr)
        return;
    // With the current step at 7 the top row is 5, and a row height of 20 scrolls to 100. For
    // steps 0 to 2 the list stays at its top.
    const int top = std::max(0, current - kRowsAboveCurrent);
    const int y = IsRowOrExtraRow(top) ? top * GetRowHeight() : 0;
    mView->GetViewport().setViewPosition(0, y);
}

} // namespace Ondrel::JuceOndrelLib
