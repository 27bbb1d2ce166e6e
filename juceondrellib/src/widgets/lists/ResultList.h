#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/lists/ResultListColumn.h"
#include "widgets/lists/ResultListInfos.h"
#include "widgets/lists/ResultListRows.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ZoomableComponent;

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// The body of a result list: rows of texts drawn by the widget itself (rows
// are no components) from a row model, under the columns of its header. It
// selects rows (single, Ctrl toggles, Shift ranges), tracks the hovered row,
// tells single and double clicks apart by the release times, moves with the
// arrow keys, asks for deletion with the delete key, scrolls a hovered text
// that is too long sideways and drags the selected rows. It sits in a
// zoomable view, which it asks to keep the selected row visible. The preset
// browser's, the sound store's, the MIDI-assignment and undo lists derive
// from it and from SRows over their own row records. Message thread only;
// timer 0 delays single clicks (click mode 1), timer 1 scrolls texts.
class ResultList : public DeclarativeUI::SmartComponent, public juce::MultiTimer {
public:
    enum ClickKind : int { kDoubleClick = 0, kSingleClick = 1, kPopupClick = 2 };
    static constexpr int kDelayedClickTimer = 0;
    static constexpr int kTextScrollTimer = 1;
    static constexpr int64_t kDoubleClickMs = 399;

    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnRowClicked(int /*row*/, int /*kind*/) {}
        virtual void OnDeleteRequested(const std::vector<int>& /*selection*/) {}
        // Raised by nothing; an extension point.
        virtual void OnListEvent(int, int, bool) {}
        virtual void OnSelectionChanged(const std::vector<int>& /*selection*/) {}
        // -1 when the pointer left the rows.
        virtual void OnRowHovered(int /*row*/) {}
    };

    ResultList(const std::string& name, const SResultListInfos& style, ISRows& rows,
               const std::string& firstRowFontName);
    ~ResultList() override;

    // --- juce::Component ---------------------------------------------------
    // Takes the row under the press: its release, drag and double click act on that row.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // --- SmartComponent ----------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void Open() override { setVisible(true); }

    // --- the list's own operations -----------------------------------------
    virtual void HandleRowClick(int kind, int row, int x, juce::ModifierKeys mods);
    virtual bool IsRowClickable(int /*row*/) const { return true; }
    virtual void NotifyDeleteRequested(const std::vector<int>& selection);
    virtual void NotifyListEvent(int a, int b, bool flag);
    virtual void NotifyRowClicked(int row, int kind);
    virtual void NotifySelectionChanged(const std::vector<int>& selection);
    virtual void NotifyRowHovered(int row);
    void timerCallback(int timerId) override;
    virtual void SetSelection(const std::vector<int>& rows, bool scroll);
    // Painted like the hovered row; the owner sets it, every user change of the selection clears it.
    virtual void SetHighlightedRow(int row);
    virtual void UpdateAccessibilityTitle(const std::string& = {}, bool = false);
    virtual int GetColumnTextWidth(int column) const;
    virtual void GetRowColours(juce::Colour& /*text*/, juce::Colour& /*secondary*/, int /*row*/) const {}
    virtual void UpdateHeight();
    virtual int GetMaximumDragRows() const { return 128; }
    virtual void StartDrag(juce::DragAndDropContainer& /*container*/, const juce::Image& /*image*/,
                           juce::Point<int> /*offset*/)
    {
    }

    void AddToSelection(int row);
    void RemoveFromSelection(int row);
    void ToggleRowSelection(int row);
    // Selects from the last selected row to row, in ascending order.
    void SelectRange(int row);
    bool IsRowSelected(int row) const;
    // Row 0 selected, scrolled to and handled as a single click, then (with takeKeys) the keyboard focus.
    void SelectFirstRow(bool takeKeys = true);
    // Moves the texts of a hovered row sideways (text scrolling on).
    void SetScrollingTextOffset(int row, int offset);
    // An image of the selected rows (at most 25 lines); offset puts the pressed row under the pointer.
    juce::Image CreateDragImage(juce::Point<int> position, juce::Point<int>& offset);

    // Geometry: trunc(width × "row-height" ÷ the declared width), at least 1.
    int GetRowHeight() const;
    // The row under a y: outside the rows counts as row 0, an extra row as the row count.
    int RowAt(int y) const;
    const std::vector<int>& GetSelection() const { return mSelection; }
    int GetHoveredRow() const { return mHoveredRow; }
    int GetHighlightedRow() const { return mHighlightedRow; }
    ZoomableComponent* GetView() const { return mView; }
    const std::vector<ResultListColumn>& GetColumns() const { return mColumns; }
    const std::vector<int>& GetScrollOffsets() const { return mOffsets; }
    const std::vector<int>& GetDragRows() const { return mDragRows; }
    bool IsLoaded() const { return mLoaded; }
    ISRows& Rows() const { return mRows; }

    // Owners insert their own listener; the list only iterates the set.
    std::set<IListener*> mResultListeners;

    // Behaviour the concrete lists choose after construction.
    bool mMultipleSelectionAllowed = true;
    bool mSelectionDisabled = false;
    bool mDeleteKeyEnabled = true;
    int mClickMode = 0; // 1: single clicks wait 400 ms for a possible double click
    int mExtraRows = 1;
    bool mTextScrollingEnabled = false;
    bool mDragEnabled = false;
    bool mRightClickActivation = false;

    // The pixel height of the rows' font.
    float GetRowFontHeight() const { return ListFont().getHeight(); }

    class ResultListAH : public SmartComponentAH {
    public:
        explicit ResultListAH(ResultList& list) : SmartComponentAH(list, juce::AccessibilityRole::listItem) {}
    };

protected:
    // The list font at height font ratio × width.
    juce::Font ListFont() const;
    // The rows to paint, [first, end): those the view shows with a row of margin, all without a view.
    std::pair<int, int> VisibleRowRange() const;
    // The font of a name, kept: painting asks for it row after row.
    juce::Font CachedFont(const std::string& name) const;
    // Repaints the band of a row.
    void RepaintRow(int row);
    // Clears the selection and the highlight, tells it, then selects row alone and tells it again.
    void SelectOnly(int row);
    // Scrolls the view to row (border of three rows) at most at speed (0: no limit).
    void ScrollToRow(int row, int speed);
    // A row index that exists, with its extra rows: 0 ≤ row < count + extra rows.
    bool IsRowOrExtraRow(int row) const;
    void RestartTextScrolling();
    template <class Call>
    void TellListeners(Call&& call)
    {
        for (IListener* listener : std::set<IListener*>(mResultListeners))
            call(*listener);
    }

    ISRows& mRows;
    bool mLoaded = false;
    int64_t mLastReleaseMs = 0;
    int mLastClickedRow = -1;
    int mPendingRow = -1;
    int mPendingX = 0;
    juce::ModifierKeys mPendingMods;
    juce::Colour mHoverTextColour;
    juce::Colour mActiveTextColour;
    juce::Colour mGreyTextColour;
    juce::Colour mHoverBackground;
    juce::Colour mActiveBackground;
    juce::Colour mBarColour;
    std::string mFontName;
    std::string mFirstRowFontName;
    float mFontRatio;
    float mRowHeight;
    float mPaddingRatio;
    std::vector<int> mSelection;
    int mHoveredRow = -1;
    int mHighlightedRow = -1;
    std::vector<ResultListColumn> mColumns;
    ZoomableComponent* mView = nullptr;
    bool mUpdating = false;
    // Text scrolling (timer 1).
    float mPauseMs = 500.0f;
    float mTickMs = 30.0f;
    float mPixelMs = 20.0f;
    float mDurationMs = 0.0f;
    int mLargestOverflow = 0;
    int mScrolledRow = -1;
    float mElapsedMs = 0.0f;
    std::vector<int> mOffsets;
    std::string mNonClickableIcon;
    std::vector<int> mDragRows;
    bool mDragStarted = false;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mListChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mListDoubleClicked;

    void EmitListChanged();

    // The row a gesture acts on: the row its press went down on (RowAt at the press, followed through
    // replacements of the rows), kGoneRow when that row left the rows since; RowAt(y) for an event
    // without a press of this list.
    static constexpr int kGoneRow = -2;
    int GestureRow(const juce::MouseEvent& e) const;
    // The pressed row while a press follows one that is still there, -1 otherwise.
    int PressedRow() const;
    // The row owner, right after it replaced its rows: now(old index) is that row's index among the new
    // rows, -1 when it is gone. The pressed row, the last clicked row and a waiting click follow it.
    void FollowReplacedRows(const std::function<int(int)>& now, int oldCount);
    // A release of a press whose row left the rows since it went down; nothing by default.
    virtual void PressedRowGone() {}

private:
    struct Press {
        juce::Time time;
        int row = -1; // -1: not on a row (off the rows or the extra rows)
        bool gone = false;
        bool active = false;
    };
    Press mPress;
    void BindView();
    void PaintRowTexts(juce::Graphics& g, int row, int rowHeight, const juce::Font& font, int width);
    void DrawCell(juce::Graphics& g, int row, int column, const juce::String& text, juce::Rectangle<int> area);
    void HandleArrowKey(bool down);
    // Home, End, Page Up and Page Down: the row the selection moves to, -1 for another key.
    int PageKeyTarget(int code) const;
    // Selects row alone, scrolls it into view and handles it as a click on it.
    void MoveSelectionTo(int row, int speed);
    void StartDragAt(const juce::MouseEvent& e, int row, juce::DragAndDropContainer& container);
    mutable std::vector<std::pair<std::string, juce::Font>> mFonts;
};

} // namespace Ondrel::JuceOndrelLib
