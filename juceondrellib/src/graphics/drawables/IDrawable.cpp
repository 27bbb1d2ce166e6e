/*
 * Works out where a drawable paints, at which scale, and who repaints it, largely by walking the
 * parent chain from the drawable upwards. SetRelativeBounds stores a rectangle as fractions of a
 * known area, or in pixels until there is one, and each form clears the other. GetResolvedRect
 * multiplies the fractions by the current area, so the drawable follows a resize without being
 * placed again.
 */
#include "IDrawable.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"

namespace Ondrel::JuceOndrelLib {

void IDrawable::SetBounds(const juce::Rectangle<float>& area)
{
    // Stored first, because SetRelativeBounds below looks the area up through FindArea.
    mArea = area;
    if (mAbsoluteRect.has_value()) {
        juce::Rectangle<float> rect = *mAbsoluteRect;
        // A width or height of zero or less counts as not given and takes that of the area.
        if (rect.getWidth() <= 0)
            rect.setWidth(area.getWidth());
        if (rect.getHeight() <= 0)
            rect.setHeight(area.getHeight());
        SetRelativeBounds(rect);
    }
}

const std::optional<juce::Rectangle<float>>* IDrawable::FindArea() const
{
    for (const IDrawable* d = this; d != nullptr; d = d->GetParent())
        if (d->mArea.has_value())
            return &d->mArea;
    return nullptr;
}

void IDrawable::SetRelativeBounds(const juce::Rectangle<float>& r)
{
    const auto* area = FindArea();
    // Guards the divisions; an empty area leaves the rectangle in pixels for a later SetBounds. In
    // a 200 x 100 area, (10, 20, 50, 40) is kept as (0.05, 0.2, 0.25, 0.4).
    if (area != nullptr && (*area)->getWidth() > 0 && (*area)->getHeight() > 0) {
        const float w = (*area)->getWidth();
        const float h = (*area)->getHeight();
        mRelativeRect = juce::Rectangle<float>(r.getX() / w, r.getY() / h, r.getWidth() / w, r.getHeight() / h);
        mAbsoluteRect.reset();
    } else {
        mAbsoluteRect = r;
        mRelativeRect.reset();
    }
}

juce::Rectangle<float> IDrawable::GetResolvedRect() const
{
    if (mAbsoluteRect.has_value())
        return *mAbsoluteRect;
    juce::Rectangle<float> relative(0.0f, 0.0f, 1.0f, 1.0f);
    // Rectangle and area are looked up separately, so a drawable can apply its parent's fractions
    // to its own area. Without any area the result is empty.
    for (const IDrawable* d = this; d != nullptr; d = d->GetParent()) {
        if (d->mRelativeRect.has_value()) {
            relative = *d->mRelativeRect;
            break;
        }
    }
    const auto* found = FindArea();
    const juce::Rectangle<float> area = found != nullptr ? **found : juce::Rectangle<float>();
    return {relative.getX() * area.getWidth(), relative.getY() * area.getHeight(),
            relative.getWidth() * area.getWidth(), relative.getHeight() * area.getHeight()};
}

float IDrawable::GetDrawingScale() const
{
    for (const IDrawable* d = this; d != nullptr; d = d->GetParent())
        if (d->mContext != nullptr)
            return d->mContext->GetScale();
    return 1.0f;
}

float IDrawable::GetTopDrawingScale() const
{
    const IDrawable* top = this;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    return top->mContext != nullptr ? top->mContext->GetScale() : 1.0f;
}

void IDrawable::RequestRepaint() const
{
    for (const IDrawable* d = this; d != nullptr; d = d->GetParent()) {
        if (d->mRepaintHandler != nullptr) {
            // Passes this drawable, not the one holding the handler, so that the owner learns
            // which one changed.
            d->mRepaintHandler->RepaintDrawableArea(*this);
            return;
        }
    }
}

void IDrawable::ReadXmlBounds(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                              const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix)
{
    const auto& constants = shared.mNumericConstants;
    const std::optional<float> x = XMLUtils::GetOptionalFloatAttribute("x", prefix, node, styleNode, constants);
    const std::optional<float> y = XMLUtils::GetOptionalFloatAttribute("y", prefix, node, styleNode, constants);
    const std::optional<float> w = XMLUtils::GetOptionalFloatAttribute("w", prefix, node, styleNode, constants);
    const std::optional<float> h = XMLUtils::GetOptionalFloatAttribute("h", prefix, node, styleNode, constants);
    // Leaves the placement unset, so that a parent's rectangle still applies.
    if (!x && !y && !w && !h)
        return;
    const auto* found = FindArea();
    const juce::Rectangle<float> area = found != nullptr ? **found : juce::Rectangle<float>();
    const float left = x.value_or(0.0f);
    const float top = y.value_or(0.0f);
    // In an area 200 wide, x = 30 without a width gives 170.
    SetRelativeBounds({left, top, w.value_or(area.getWidth() - left), h.value_or(area.getHeight() - top)});
}

} // namespace Ondrel::JuceOndrelLib
