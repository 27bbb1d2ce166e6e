/*
 * Builds a result list inside a zoomable view from GUI XML and records what the list does. While a
 * ListBench lives, its tag member makes a spare XML tag create a TestList; the bench then builds
 * the XML, hooks its journal to the list and fills in the rows. Tests drive the list with mouse
 * events at chosen times and read the reports back from the journal. The list holds its own rows
 * and counts the requests for their text, so a test can also see which rows were asked for.
 */
#pragma once

#include "ButtonTestSupport.h"

#include "DeclarativeUI/builder/UIBuilderTagTable.h"
#include "widgets/lists/ResultList.h"
#include "widgets/lists/ResultListHeader.h"
#include "widgets/lists/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::ResultList;
using Ondrel::JuceOndrelLib::ResultListColumn;
using Ondrel::JuceOndrelLib::ResultListHeader;
using Ondrel::JuceOndrelLib::SResultListInfos;
using Ondrel::JuceOndrelLib::ZoomableComponent;

// One row of the test list: three texts.
struct FixtureRow {
    std::string name, author, type;
    std::string GetCellText(int column) const
    {
        switch (column) {
        case 0:
            return name;
        case 1:
            return author;
        case 2:
            return type;
        default:
            return {};
        }
    }
};

// The style every test list and header reads (fonts from the DejaVu set the tests pin).
inline const std::string kListStyle =
    " title-color='ffffffff' header-color='ff808080' bar-color='ff00ff00' font='DejaVu Sans' fontsize-title='20'"
    " fontsize='12' scrollbar-width='5' row-height='20' bg-hover-color='ff202060' bg-active-color='ff2060a0'"
    " text-hover-color='ffffff00' text-active-color='ff00ffff' text-color-grey='ff909090'";

// A concrete list as the browsers make them: its own rows, three columns, the usual OnRowsChanged.
class TestList : public Ondrel::JuceOndrelLib::SRows<FixtureRow>, public ResultList {
public:
    // The list is its own row source: SRows comes first among the bases, so it is already
    // constructed when ResultList receives the reference to it.
    TestList(const std::string& name, const SResultListInfos& style) : ResultList(name, style, *this, {})
    {
        mColumns.resize(3);
        // The three ratios add up to 1, so together the columns span the full width.
        const float widths[] = {0.5f, 0.3f, 0.2f};
        for (std::size_t i = 0; i < 3; ++i) {
            mColumns[i].widthRatio = widths[i];
            mColumns[i].justification = juce::Justification::centredLeft;
        }
    }
    std::string GetCellText(int row, int column) const override
    {
        // Counted per row over all columns: asking for the three texts of row 2 leaves
        // cellCalls[2] at 3. The map is mutable because this method is const.
        ++cellCalls[row];
        return SRows::GetCellText(row, column);
    }
    void OnRowsChanged() override
    {
        // A hovered index may mean another row, or none, once the rows have changed, so it is
        // dropped first. mUpdating is raised just for the layout and lowered again before
        // listeners hear of the change.
        mHoveredRow = -1;
        mUpdating = true;
        LayoutChildren();
        mUpdating = false;
        repaint();
        EmitListChanged();
    }
    // Rows are clickable unless a test puts their index into notClickable.
    bool IsRowClickable(int row) const override { return notClickable.count(row) == 0; }
    void StartDrag(juce::DragAndDropContainer&, const juce::Image& image, juce::Point<int> offset) override
    {
        // Keeps the image and offset for the test to inspect and starts no real drag; drags tells
        // how many times it was asked.
        dragImage = image;
        dragOffset = offset;
        ++drags;
    }
    void Fill(int count)
    {
        mRowRecords.clear();
        for (int i = 0; i < count; ++i)
            mRowRecords.push_back({"Preset " + std::to_string(i), "Author " + std::to_string(i), "Bass"});
        // Goes through the same notification as a real change, so Fill also lays out the children
        // and reports to the listeners. Fill(0) empties the list.
        OnRowsChanged();
    }
    using ResultList::mColumns;
    using ResultList::mScrolledRow;

    mutable std::map<int, int> cellCalls;
    std::set<int> notClickable;
    juce::Image dragImage;
    juce::Point<int> dragOffset;
    int drags = 0;
};

// Journals what a result list tells its listeners.
class ListJournal : public ResultList::IListener, public ResultListHeader::IListener {
public:
    void OnRowClicked(int row, int kind) override { Add("click " + std::to_string(row) + " " + std::to_string(kind)); }
    void OnDeleteRequested(const std::vector<int>& rows) override { Add("delete " + Join(rows)); }
    void OnSelectionChanged(const std::vector<int>& rows) override { Add("selection " + Join(rows)); }
    void OnRowHovered(int row) override { Add("hover " + std::to_string(row)); }
    void OnColumnOptionSelected(int column, unsigned option, bool user) override
    {
        Add("option " + std::to_string(column) + " " + std::to_string(option) + (user ? " user" : ""));
    }
    void OnSortChanged(int column, unsigned option, bool ascending) override
    {
        Add("sort " + std::to_string(column) + " " + std::to_string(option) + (ascending ? " up" : " down"));
    }
    void Add(const std::string& entry) { entries.push_back(entry); }
    // Hands over the entries and leaves the journal empty, so each check sees just what happened
    // since the last Take.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
    static std::string Join(const std::vector<int>& rows)
    {
        std::string text = "[";
        // The comma goes before each row but the first: {1, 3} gives "[1,3]" and an empty
        // selection gives "[]".
        for (std::size_t i = 0; i < rows.size(); ++i)
            text += (i ? "," : "") + std::to_string(rows[i]);
        return text + "]";
    }
    std::vector<std::string> entries;
};

// The creator of a test widget (a list or a header) built from its style, put
// for a scope on a tag that has no widget of its own yet.
inline constexpr const char* kTestListTag = "storeresultlist";
inline constexpr const char* kTestHeaderTag = "storeresultlistheader";

template <class Widget>
class ScopedResultTag {
public:
    // mHash is declared before mPrevious and so is set first, which the second initialiser relies
    // on. SetCreator returns the creator it replaces, kept here for the destructor to put back.
    // Scopes on the same tag must therefore end in reverse order.
    explicit ScopedResultTag(const char* tag)
        : mHash(Ondrel::JuceOndrelLib::DeclarativeUI::TagTable::Hash(tag)),
          mPrevious(Ondrel::JuceOndrelLib::DeclarativeUI::TagTable::SetCreator(mHash, &Make))
    {
    }
    ~ScopedResultTag() { Ondrel::JuceOndrelLib::DeclarativeUI::TagTable::SetCreator(mHash, mPrevious); }

private:
    // Reads the style from the XML node the way a list tag does, so Widget needs a constructor
    // that takes a name and a SResultListInfos.
    static std::unique_ptr<DUI::SmartComponent> Make(const Ondrel::JuceOndrelLib::DeclarativeUI::CreatorArgs& args)
    {
        return std::make_unique<Widget>(
            args.name, Ondrel::JuceOndrelLib::GetResultListInfos(args.node, args.name, args.builder.GetShared()));
    }
    uint64_t mHash;
    Ondrel::JuceOndrelLib::DeclarativeUI::ComponentCreator mPrevious;
};

// Has a default constructor, so a bench can hold it as a plain member.
struct TestListTag : ScopedResultTag<TestList> {
    TestListTag() : ScopedResultTag<TestList>(kTestListTag) {}
};

// A mouse event on the component at (x, y) at a time in milliseconds.
inline juce::MouseEvent MouseAtTime(juce::Component& component, int x, int y, int64_t ms,
                                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                    juce::Point<float> down = {-1.0f, -1.0f})
{
    const juce::Time when(ms);
    const juce::Point<float> at{static_cast<float>(x), static_cast<float>(y)};
    // A negative x in down means that the button went down at the event's own point. The press
    // time equals the event time, the click count is 1 and the event is not marked as a drag.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, when, down.x < 0.0f ? at : down, when, 1, false);
}

// A list of rows in a zoomable view of 300 × 200, built from GUI XML.
class ListBench : public ButtonBench {
public:
    explicit ListBench(int rows = 5, const std::string& listExtra = {}, int viewHeight = 200)
    {
        const std::string h = std::to_string(viewHeight);
        built = Build("<zoomablecomponent title='View' x='0' y='0' w='300' h='" + h +
                      "' attached_comp='Results' zooming='false'>"
                      "<" + std::string(kTestListTag) + " title='Results' x='0' y='0' w='300' h='100'" + kListStyle +
                      listExtra + "/></zoomablecomponent>");
        // When the build fails, list and view stay null, so a test must check built before it uses
        // them.
        if (built) {
            list = &Get<TestList>("Results");
            view = &Get<ZoomableComponent>("View");
            list->mResultListeners.insert(&journal);
            list->Fill(rows);
            // Drops the entries that filling the rows caused, so a test starts with an empty
            // journal.
            journal.Take();
        }
    }
    // A release at row (the middle of its band) at a time.
    void Release(int row, int64_t ms, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // With a row height of 20, row 2 is released at y = 2 * 20 + 10 = 50. mouseUp is called
        // directly, without a mouseDown before it.
        const int y = row * list->GetRowHeight() + list->GetRowHeight() / 2;
        list->mouseUp(MouseAtTime(*list, 10, y, ms, mods));
    }

    // As a member it is constructed before the constructor body runs, so the tag already creates a
    // TestList when the XML is built.
    TestListTag tag;
    bool built = false;
    TestList* list = nullptr;
    ZoomableComponent* view = nullptr;
    ListJournal journal;
};

} // namespace OrvexTest
