// The frames a view's texture asks its context for: one per render pass, however many repaints
// come before the pass begins, and none of their areas lost.
#include "DeclarativeUI/component/ComponentTexture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::ComponentTexture;

// A view of 300x200 whose texture asks for frames, with a child and a cached-texture panel
// (a texture that asks for none and passes its repaints on) holding another child.
struct TexturedView {
    TexturedView()
    {
        view.setBounds(0, 0, 300, 200);
        child.setBounds(10, 10, 40, 30);
        panel.setBounds(100, 50, 150, 120);
        panelChild.setBounds(20, 20, 30, 30); // (120, 70) in the view
        view.addAndMakeVisible(child);
        view.addAndMakeVisible(panel);
        panel.addAndMakeVisible(panelChild);
        view.setVisible(true);
        panel.setCachedComponentImage(new ComponentTexture(panel));
        texture = new ComponentTexture(view, ComponentTexture::AncestorPainting::kOutsideOpenGL);
        view.setCachedComponentImage(texture);
        texture->SetFrameRequester([this] { ++frameRequests; });
    }
    ~TexturedView()
    {
        view.setCachedComponentImage(nullptr);
        panel.setCachedComponentImage(nullptr);
    }

    juce::Component view;
    juce::Component child;
    juce::Component panel;
    juce::Component panelChild;
    ComponentTexture* texture = nullptr;
    int frameRequests = 0;
};

struct Burst {
    std::string name;
    std::function<void(TexturedView&)> repaints;
    // What the view's texture must hold dirty after the burst.
    std::vector<juce::Rectangle<int>> areas;
};

TEST(ComponentTextureFrames, RepaintsBeforeTheRenderPassBeginsAskForOneFrameWhichFindsAllTheirAreas)
{
    const std::vector<Burst> bursts{
        {"one child three times",
         [](TexturedView& v) {
             for (int i = 0; i < 3; ++i)
                 v.child.repaint();
         },
         {{10, 10, 40, 30}}},
        {"the whole view three times",
         [](TexturedView& v) {
             for (int i = 0; i < 3; ++i)
                 v.view.repaint();
         },
         {{0, 0, 300, 200}}},
        {"areas of the view, a child and the panel",
         [](TexturedView& v) {
             v.view.repaint(200, 5, 20, 10);
             v.child.repaint();
             v.panel.repaint(0, 0, 10, 10);
         },
         {{200, 5, 20, 10}, {10, 10, 40, 30}, {100, 50, 10, 10}}},
        {"a child inside the cached panel twice",
         [](TexturedView& v) {
             v.panelChild.repaint();
             v.panelChild.repaint(0, 0, 5, 5);
         },
         {{120, 70, 30, 30}}},
    };
    for (const Burst& burst : bursts) {
        SCOPED_TRACE(burst.name);
        TexturedView v;
        burst.repaints(v);
        EXPECT_EQ(v.frameRequests, 1) << "repaints before the frame began";
        for (const juce::Rectangle<int>& area : burst.areas)
            EXPECT_TRUE(v.texture->GetDirtyRegion().containsRectangle(area))
                << area.toString() << " is not painted by the frame asked for";

        // The render pass that holds the lock begins: what comes next needs a frame of its own.
        v.texture->FrameBegins();
        burst.repaints(v);
        EXPECT_EQ(v.frameRequests, 2) << "repaints after the frame began";
        burst.repaints(v);
        EXPECT_EQ(v.frameRequests, 2) << "repaints before the second frame began";
    }
}

} // namespace
