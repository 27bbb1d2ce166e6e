#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/pianorolls/FreePianoRollNote.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "freepianoroll-rangedisplay": a strip on the time axis of a free piano
// roll (linked by component name once the GUI is built) showing the roll's
// edited range as a bar, or a cursor when the range is a single point, and a
// mark over each selected note. Display only. Message thread only.
template <>
class FreePianoRollRangeDisplay<1024> : public DeclarativeUI::SmartComponent, public FreePianoRollListener<1024> {
public:
    using NoteList = FreePianoRollNotes;

    FreePianoRollRangeDisplay(const std::string& name, int trackMax, std::string pianoRollName);
    ~FreePianoRollRangeDisplay() override;

    // The creator of "freepianoroll-rangedisplay" (the colours and sizes come with SetWidgetAttributes).
    static std::unique_ptr<FreePianoRollRangeDisplay> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    void OnNotesChanged(const NoteList& notes) override;
    void OnRangeChanged(const float range[2]) override;

    const NoteList& GetNotes() const { return *mNotes; }

private:
    // The fill of the nearest drawable (this one first) that has one; transparent otherwise.
    juce::Colour BackgroundColour() const;

    std::unique_ptr<NoteList> mNotes;
    int mTrackMax;
    std::string mPianoRollName;
    float mRange[2]{};
    float mRangeHeight = 20.0f;
    juce::Colour mRangeColour{0x33FFFFFF};
    float mSelectedNotesHeight = 4.0f;
    juce::Colour mSelectedNotesColour{0xFFFFFFFF};
    float mCursorHeight = 20.0f;
    float mCursorWidth = 10.0f;
    juce::Colour mCursorColour{0xFFFFFFFF};
};

} // namespace Ondrel::JuceOndrelLib
