/*
 * Paints by subtraction: PaintContent starts from the full bounds, SubtractHighlightedAreas cuts
 * out what must stay clear, and the rest is filled with the background colour. Containers and
 * overlay hold raw pointers to each other, so whichever goes first has to tell the other.
 */
#include "widgets/tips/HighlightOverlay.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "DeclarativeUI/component/ShownInTree.h"
#include "text/StringUtils.h"
#include "graphics/drawables/TranslucentRectFill.h"
#include "widgets/tips/HighlightContainer.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

HighlightOverlay::HighlightOverlay(const std::string& name, std::vector<std::string> keptVisibleNames)
    : OpenGLRenderedSmartComponent(name), mKeptVisibleNames(std::move(keptVisibleNames))
{
    // Room for 300 entries without reallocation; it is no limit on how many may register.
    mContainers.reserve(300);
}

// ForgetOverlay must not call back into RemoveContainer, since that would erase from the vector
// this loop is walking.
HighlightOverlay::~HighlightOverlay()
{
    for (HighlightContainer* container : mContainers)
        container->ForgetOverlay(this);
}

std::unique_ptr<HighlightOverlay> HighlightOverlay::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    if (name != kName)
        throw CException(std::string("highlight_overlay: must be named ") + kName, __FILE__, __LINE__);
    std::vector<std::string> names;
    // The attribute is optional: without it the list is empty and only highlighted containers are
    // cut out.
    if (const auto* leds = node->first_attribute("leds"))
        StringUtils::Split(shared.ReplaceConstants({leds->value(), leds->value_size()}), names, ",", false);
    return std::make_unique<HighlightOverlay>(name, std::move(names));
}

void HighlightOverlay::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded(shared);
    for (const std::string& name : mKeptVisibleNames)
        mKeptVisible.push_back(DeclarativeUI::UIBuilderUtils::GetRequiredComponent(shared, name, "highlight_overlay", {}));
}

void HighlightOverlay::AddContainer(HighlightContainer* container)
{
    if (container != nullptr)
        mContainers.push_back(container);
}

// Erases each entry equal to the pointer; a container that was not registered changes nothing.
void HighlightOverlay::RemoveContainer(HighlightContainer* container)
{
    std::erase(mContainers, container);
}

void HighlightOverlay::SubtractHighlightedAreas(juce::RectangleList<int>& area)
{
    // Containers can sit at any depth, so their bounds are converted to the overlay's coordinates
    // first. A 50 by 20 container whose corner lies at (100, 40) of the overlay removes the
    // rectangle (100, 40, 50, 20).
    const auto subtract = [&](const juce::Component& component) {
        area.subtract(getLocalArea(&component, component.getLocalBounds()));
    };
    // Tests the stored region, not IsHighlighted, so whether the tips are switched on plays no
    // part here.
    for (HighlightContainer* container : mContainers)
        if (container->IsRegionSet() && DeclarativeUI::IsShownInTree(*container))
            subtract(*container);
    for (const DeclarativeUI::SmartComponent* component : mKeptVisible)
        if (DeclarativeUI::IsShownInTree(*component))
            subtract(*component);
}

void HighlightOverlay::PaintContent(juce::Graphics& g)
{
    juce::RectangleList<int> area;
    if (getWidth() >= 1 && getHeight() >= 1)
        area.add(getLocalBounds());
    SubtractHighlightedAreas(area);
    // Has to come before the fill, because fillRectList draws with the current colour of the
    // graphics context.
    g.setColour(Background().GetColour());
    // The dimming covers most of the panel: blending whole rows at once keeps it cheap.
    if (!FillRectanglesDirect(g, area))
        g.fillRectList(area);
}

void HighlightOverlay::Open()
{
    setAlwaysOnTop(true);
    setVisible(true);
}

void HighlightOverlay::Close()
{
    setAlwaysOnTop(false);
    setVisible(false);
}

} // namespace Ondrel::JuceOndrelLib
