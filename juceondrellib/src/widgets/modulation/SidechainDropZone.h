#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class SourceEditorBase;

// The round target under an amount knob of a source editor, shown while a
// modulation source is dragged into the editor: a source dragged onto it
// becomes the sidechain of that amount (assigned on entering, undone on
// leaving, kept when dropped). It stores nothing; its editor does the
// writing. Made by the editor, never from XML. Message thread only.
class SidechainDropZone : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget {
public:
    // owner may be null (every drag is then ignored); sourceColours is the owner's list.
    SidechainDropZone(const std::string& name, SourceEditorBase* owner, int size, juce::Colour colour,
                      const std::vector<juce::Colour>* sourceColours);

    // Showing lays the circle out at the bottom centre in its resting look.
    void setVisible(bool visible) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    DeclarativeUI::SmartComponent& GetCircle() const { return *mCircle; }

    // Set by the owner whenever it places the zone or rebuilds its list.
    uint8_t mSourceIndex = 0;
    std::optional<int32_t> mSidechainDropParameter;

private:
    SourceEditorBase* mOwner;
    DeclarativeUI::SmartComponent* mCircle;
    int mSize;
    juce::Colour mColour;
    const std::vector<juce::Colour>* mSourceColours;
};

} // namespace Ondrel::JuceOndrelLib
