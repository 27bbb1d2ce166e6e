#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class ZoomableComponent;

// "pianoruler": the keyboard strip beside a piano roll, one row per MIDI note
// (the highest at the top), black and white keys on its right half, a label at
// every C and the name of the note given by the slot "SetHoveredNote". A
// vertical drag scrolls the zoomable view named by "zoomable-comp", a
// horizontal drag zooms its attached component vertically (1 % a pixel).
class PianoRuler : public DeclarativeUI::SmartComponent {
public:
    explicit PianoRuler(const std::string& name);
    ~PianoRuler() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    // Finds the zoomable view; throws the builder's required-component error when it is missing.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;

    void SetHoveredNote(int note);
    int GetHoveredNote() const { return mHoveredNote; }
    int GetLowestNote() const { return mLowestNote; }
    int GetNoteCount() const { return mNoteCount; }
    float GetMaxZoom() const { return mMaxZoom; }
    ZoomableComponent* GetZoomable() const { return mZoomable; }

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    // The label of a note ("C3") and its measured rectangle with its bottom at y.
    std::string Label(int note) const;
    juce::Rectangle<int> LabelRect(const std::string& label, int y) const;

    ZoomableComponent* mZoomable = nullptr;
    std::string mZoomableName;
    int mLowestNote = 0;
    int mNoteCount = 128;
    juce::Point<int> mLastPointer;
    float mMaxZoom = 4.0f;
    int mHoveredNote = -1;
    juce::Colour mWhiteKeys{0xffffffff};
    juce::Colour mBlackKeys{0xff000000};
};

} // namespace Ondrel::JuceOndrelLib
