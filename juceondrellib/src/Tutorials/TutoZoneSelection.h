#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Tutorials/TutorialRecords.h"
#include "Tutorials/ZoneEditing.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class ZoomableComponent;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::Tutorials {

// The authoring overlay on which tutorial zones are drawn with the mouse:
// drag out a zone, drag a zone or its edges, number or delete it from its
// context menu. Zones are kept in the main view's content coordinates
// (scaledBounds) and follow its vertical scrolling. Message thread only; the
// OpenGL pass draws a copy of the darkening and outlines handed to it under a
// small lock (refreshed by the pass itself while it holds the message manager's lock).
class TutoZoneSelection : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    // "viewport": the main zoomable view. An unknown name or a failed
    // "IsScrolling" connection throws; a view that is not zoomable is
    // logged ("common", warning) and left out.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    explicit TutoZoneSelection(const std::string& name);

    // The tutorial editor replaces and reads the zones directly.
    std::vector<Zone>& GetZones() { return mZones; }
    void SetZones(std::vector<Zone> zones);
    ZoomableComponent* GetMainView() const { return mMainView; }

    bool UsesOpenGL() const override { return true; }
    void RenderOpenGLWithinParentContext() override;
    void PaintContent(juce::Graphics& g) override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    // The main view's vertical position, 0 without a usable main view.
    int ScrollPosition() const;
    // The press loop from the zone at index on; a context menu continues it
    // from its callback when dismissed.
    void HandlePress(std::size_t index, juce::Point<int> point, bool rightButton);
    void ShowZoneMenu(std::size_t index, juce::Point<int> point);
    void Redraw();
    // Hands the current darkening and outlines to the OpenGL pass.
    void Publish();

    struct FrameGeometry {
        std::vector<juce::Rectangle<float>> dark;
        std::vector<juce::Rectangle<float>> outlines;
        int width = 0;
        int height = 0;
    };
    std::mutex mFrameLock;
    FrameGeometry mPublished; // under mFrameLock
    FrameGeometry mFrame;     // the pass's own copy

    ZoomableComponent* mMainView = nullptr;
    juce::Point<int> mAnchor;
    bool mCreating = false;
    juce::Point<int> mLastDelta;
    std::vector<Zone> mZones;
    // An index, not a reference: the editor may replace the vector.
    std::optional<std::size_t> mCurrentZone;
    ZoneEditing::EditMode mEditMode = ZoneEditing::EditMode::None;
};

} // namespace Ondrel::JuceOndrelLib::Tutorials
