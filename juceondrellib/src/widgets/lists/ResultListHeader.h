#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/lists/ResultListColumn.h"
#include "widgets/lists/ResultListInfos.h"

#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The header of a result list: a title band (title and subtitle), one label
// per column with a sort caret button and an option-menu button, the current
// column and its sort direction, and a count text its owner sets (drawn at the
// right end of the last left-aligned column). It has no tag of its own: the headers of the
// preset browser, the sound store and the MIDI-assignment list derive from
// it, fill the columns in their constructors and name their children
// "<header> Sort Button <n>", "<header> Sel Button <n>" and
// "<header> Header Component <n>". Message thread only.
class ResultListHeader : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    class IListener {
    public:
        virtual ~IListener() = default;
        // An option of a column was chosen, or another column's label clicked (option 0).
        virtual void OnColumnOptionSelected(int /*column*/, unsigned /*option*/, bool /*fromUser*/) {}
        // The current column or its direction changed.
        virtual void OnSortChanged(int /*column*/, unsigned /*option*/, bool /*ascending*/) {}
    };

    // The caret glyphs of the icon font (U+F0D8 up, U+F0D7 down), in UTF-8.
    static constexpr const char* kAscendingCaret = "\xEF\x83\x98";
    static constexpr const char* kDescendingCaret = "\xEF\x83\x97";

    ResultListHeader(const std::string& name, const SResultListInfos& infos);
    ~ResultListHeader() override;

    // Font sizes become fractions of the width; the column children are found; column 0 is current.
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    // Makes a column current and recolours the buttons and labels; an index out of range is ignored.
    void SelectColumn(int column);
    // Sets the direction and caret of a valid column with a sort button, makes it current, tells OnSortChanged.
    void SetColumnSortOrder(int column, bool ascending);

    const std::vector<ResultListColumn>& GetColumns() const { return mColumns; }
    unsigned GetCurrentColumn() const { return mCurrentColumn; }
    bool IsLoaded() const { return mLoaded; }
    juce::Colour GetTitleColour() const { return mTitleColour; }
    juce::Colour GetActiveTextColour() const { return mActiveTextColour; }
    // The count text its owner set, as it is drawn.
    const std::string& GetCountText() const { return mCountText; }

    // Owners insert their own listener; the header only iterates the set.
    std::set<IListener*> mHeaderListeners;

protected:
    // The header's own text colour, resolved along its drawable chain.
    juce::Colour OwnTextColour() const { return GetTextColour(); }
    void SetCaret(ResultListColumn& column);
    template <class Call>
    void TellListeners(Call&& call)
    {
        for (IListener* listener : std::set<IListener*>(mHeaderListeners))
            call(*listener);
    }

    bool mLoaded = false;
    std::string mCountText;
    std::string mTitle;
    std::string mSubtitle;
    bool mDisplayTitle;
    juce::Colour mTitleColour;
    juce::Colour mHeaderColour;
    juce::Colour mBarColour;
    juce::Colour mActiveTextColour;
    juce::Colour mGreyTextColour;
    std::string mTitleFontName;
    std::string mFontName;
    float mTitleFontRatio;
    float mFontRatio;
    float mScrollBarWidth;
    float mPaddingRatio;
    float mReferenceWidth = 0.0f;
    unsigned mCurrentColumn = 0;
    std::vector<ResultListColumn> mColumns;

private:
    void ShowOptionMenu(int column);
    void ApplyOption(int column, int result);
    void ClickLabel(int column);
    void ClickSortButton(int column);
    void ForEachColumnPart(const std::function<void(DeclarativeUI::SmartComponent*)>& call);
    void PaintCountText(juce::Graphics& g, int top, int height) const;
};

} // namespace Ondrel::JuceOndrelLib
