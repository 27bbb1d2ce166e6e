#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/lists/OndrelViewport.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class ZoomableComponent;

namespace DeclarativeUI {
class SShared;
}

// "zoomableheader": a strip pinned to one edge of its parent zoomable view (a
// ruler above a timeline): it lies over the scrolled content, follows it along
// the edge and stays put across it. Message thread only.
class ZoomableHeader : public DeclarativeUI::SmartComponent, public OndrelViewport::IListener {
public:
    enum Edge : int { kNone = 0, kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };

    ZoomableHeader(const std::string& name, int fixedEdge);

    // The creator of "zoomableheader": "fixed-edge" must be on the node itself.
    static std::unique_ptr<ZoomableHeader> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    // Joins the parent view's viewport, over its content; throws std::runtime_error when the parent is no zoomable view.
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void OnVisibleAreaChanged(const juce::Rectangle<int>& visibleArea) override;

    int GetFixedEdge() const { return mFixedEdge; }
    ZoomableComponent* GetOwner() const { return mOwner; }

private:
    int mFixedEdge;
    ZoomableComponent* mOwner = nullptr;
    juce::Point<int> mReferencePosition;
};

} // namespace Ondrel::JuceOndrelLib
