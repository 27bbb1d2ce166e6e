#pragma once

#include "widgets/displays/OpenGLRenderedSmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

class HighlightContainer;

// The dimming layer of the sound-design tips: paints its fill colour over its
// area except over the highlighted containers and the components kept
// visible ("leds"). Containers register while they are built and leave when
// they are destroyed. Message thread only.
class HighlightOverlay : public OpenGLRenderedSmartComponent {
public:
    static constexpr const char* kName = "Highlight Overlay";

    HighlightOverlay(const std::string& name, std::vector<std::string> keptVisibleNames);
    ~HighlightOverlay() override;

    static std::unique_ptr<HighlightOverlay> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;
    void Open() override;
    void Close() override;

    void AddContainer(HighlightContainer* container);
    void RemoveContainer(HighlightContainer* container);
    // Removes from the list the areas of highlighted containers and kept-visible components that show.
    void SubtractHighlightedAreas(juce::RectangleList<int>& area);

    const std::vector<HighlightContainer*>& GetContainers() const { return mContainers; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetKeptVisible() const { return mKeptVisible; }

private:
    std::vector<HighlightContainer*> mContainers;
    std::vector<std::string> mKeptVisibleNames;
    std::vector<DeclarativeUI::SmartComponent*> mKeptVisible;
};

} // namespace Ondrel::JuceOndrelLib
