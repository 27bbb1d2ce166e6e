/*
 * Reads a strip's pinned edge from XML, moves the strip into its parent's viewport and places it
 * again each time the visible area changes. Create settles the edge and fails early on a bad one;
 * the component then has to be given its parent before InitAfterAllGUILoaded runs, since that is
 * where the owner is found and the listener registered. From there OnVisibleAreaChanged derives
 * the bounds from the XML geometry, the current scale and the scroll bars.
 */
#include "widgets/lists/ZoomableHeader.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/lists/ZoomableComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

ZoomableHeader::ZoomableHeader(const std::string& name, int fixedEdge) : SmartComponent(name), mFixedEdge(fixedEdge)
{
}

std::unique_ptr<ZoomableHeader> ZoomableHeader::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // Checked on the node alone, so an edge supplied just by the predefined style is refused even
    // though the lookup below is also given the style.
    if (node->first_attribute("fixed-edge") == nullptr)
        throw Ondrel::CException(name + " : A zoomable header must have fixed-edge attribute.", __FILE__, __LINE__);
    const std::string edge = XMLUtils::GetAttributeString(shared, "fixed-edge", node, style, {});
    int fixed = kNone;
    if (edge == "top")
        fixed = kTop;
    else if (edge == "bottom")
        fixed = kBottom;
    else if (edge == "left")
        fixed = kLeft;
    else if (edge == "right")
        fixed = kRight;
    else
        throw Ondrel::CException(
            name + " : zoomable header fixed-edge attribute should be one of \"top\", \"bottom\", \"left\", \"right\".",
            __FILE__, __LINE__);
    return std::make_unique<ZoomableHeader>(name, fixed);
}

void ZoomableHeader::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    // The owner has to be fetched before addAndMakeVisible below, because that call makes the
    // viewport the parent and getParentComponent() would no longer give the ZoomableComponent.
    auto* owner = dynamic_cast<ZoomableComponent*>(getParentComponent());
    if (owner == nullptr)
        throw std::runtime_error("Parent of ZoomableHeader should be a ZoomableComponent");
    mOwner = owner;
    setVisible(true);
    OndrelViewport& viewport = owner->GetViewport();
    viewport.addAndMakeVisible(this);
    viewport.mListeners.insert(this);
    owner->AddHeader(this);
    mReferencePosition = mXmlBounds.getPosition();
}

void ZoomableHeader::OnVisibleAreaChanged(const juce::Rectangle<int>&)
{
    if (mOwner == nullptr)
        return;
    OndrelViewport& viewport = mOwner->GetViewport();
    const float s = GetScale();
    const int dx = static_cast<int>(viewport.getHorizontalScrollBar().getCurrentRangeStart());
    const int dy = static_cast<int>(viewport.getVerticalScrollBar().getCurrentRangeStart());
    const int t = viewport.getScrollBarThickness();
    // The strip is a child of the viewport and not of the scrolled content, so scrolling has to be
    // subtracted by hand: x 10 at scale 1.5 becomes 15, and scrolled by 40 it lies at -25.
    const int refX = static_cast<int>(static_cast<float>(mReferencePosition.x) * s);
    const int refY = static_cast<int>(static_cast<float>(mReferencePosition.y) * s);
    const bool vShown = viewport.isVerticalScrollBarShown();
    const bool hShown = viewport.isHorizontalScrollBarShown();
    const bool vRight = viewport.isVerticalScrollbarOnTheRight();
    const bool hBottom = viewport.isHorizontalScrollbarAtBottom();
    juce::Point<int> at;
    switch (mFixedEdge) {
    case kTop:
        // A scroll bar shown on the strip's own edge would be covered, so the strip moves inward
        // by its thickness; for the bottom edge, refY 300 and thickness 8 give 292.
        at = {refX - dx, hShown && !hBottom ? t : refY};
        break;
    case kBottom:
        at = {refX - dx, hShown && hBottom ? refY - t : refY};
        break;
    case kLeft:
        at = {vShown && !vRight ? t : refX, refY - dy};
        break;
    case kRight:
        at = {vShown && vRight ? refX - t : refX, refY - dy};
        break;
    default:
        return;
    }
    // Sizes come from the XML bounds and not from the current ones, so rounding does not build up
    // over repeated zooming.
    setBounds(at.x, at.y, static_cast<int>(static_cast<float>(mXmlBounds.getWidth()) * s),
              static_cast<int>(static_cast<float>(mXmlBounds.getHeight()) * s));
}

} // namespace Ondrel::JuceOndrelLib
