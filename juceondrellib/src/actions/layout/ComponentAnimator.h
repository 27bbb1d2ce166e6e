#pragma once

#include "AnimatedLayout.h"

#include <map>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A layout that never re-lays itself out: its "animate" slot stacks the
// items again with sliding moves, and an item that declares a start and an
// end point toggles between the two instead. An "animate" during a slide
// turns the slide round from where it is. Message thread only.
class ComponentAnimator : public AnimatedLayout {
public:
    // The two points of an item, fractions of the main component's size.
    struct PathPoints {
        float initialX = 0.0f, initialY = 0.0f, finalX = 0.0f, finalY = 0.0f;
    };

    // Owned by the caller; a child that is not "smartcomponent" throws
    // "[ComponentAnimator] Unknown node <tag>".
    static ComponentAnimator* Create(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);
    ComponentAnimator(const std::string& layoutName, const LayoutAttribute& attributes);

    void ApplyLayout(bool) override {}
    void ResizeLayout(SmartComponent*) override {}
    void SetItemBounds(SmartComponent* component, int x, int y, int w, int h) override;
    int GetLayoutHeight() override;
    int GetLayoutWidth() override;
    // The main component keeps its own length: the path points are fractions of its size.
    int InitialMainLength() const override;

    // The "animate" slot.
    void AnimateLayout();
    void SetPathPoints(const std::string& title, const PathPoints& points) { mPoints[title] = points; }

private:
    void MoveComponent(SmartComponent* component, int x, int y, int w, int h);

    std::map<std::string, PathPoints> mPoints;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
