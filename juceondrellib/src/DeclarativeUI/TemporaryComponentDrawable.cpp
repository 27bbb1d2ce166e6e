/*
 * Keeps the few properties a component paints with and looks up the unset ones along the chain of
 * parent drawables. The getters walk from this drawable upwards and stop at the first one that
 * holds a value, so a change on a parent shows in its children at the next read. PaintFill and
 * PaintText use those getters alone, and nothing is cached.
 */
#include "DeclarativeUI/TemporaryComponentDrawable.h"

#include "DeclarativeUI/OndrelContext.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {
// The first drawable of the chain, from self, whose member is set.
template <class T>
const TemporaryComponentDrawable* Holder(const TemporaryComponentDrawable* self,
                                         std::optional<T> TemporaryComponentDrawable::*member)
{
    // What counts is whether the member was set, not what it holds: a stored empty text or a
    // transparent colour still hides the parent's value.
    for (; self != nullptr; self = self->GetParentDrawable())
        if ((self->*member).has_value())
            return self;
    return nullptr;
}
} // namespace

OndrelContext* TemporaryComponentDrawable::GetContext() const
{
    // The context is a plain pointer rather than an optional, so Holder cannot search for it; null
    // means unset here.
    for (const TemporaryComponentDrawable* d = this; d != nullptr; d = d->mParent)
        if (d->mContext != nullptr)
            return d->mContext;
    return nullptr;
}

std::optional<juce::Rectangle<float>> TemporaryComponentDrawable::GetDrawableBounds() const
{
    const auto* holder = Holder(this, &TemporaryComponentDrawable::mBounds);
    return holder ? holder->mBounds : std::nullopt;
}

const std::string& TemporaryComponentDrawable::GetText() const
{
    // Static, because the getter returns a reference that must outlive the call.
    static const std::string empty;
    const auto* holder = Holder(this, &TemporaryComponentDrawable::mText);
    return holder ? *holder->mText : empty;
}

juce::Colour TemporaryComponentDrawable::GetFillColour() const
{
    const auto* holder = Holder(this, &TemporaryComponentDrawable::mFillColour);
    return holder ? *holder->mFillColour : juce::Colours::transparentBlack;
}

juce::Colour TemporaryComponentDrawable::GetTextColour() const
{
    const auto* holder = Holder(this, &TemporaryComponentDrawable::mTextColour);
    return holder ? *holder->mTextColour : juce::Colours::black;
}

juce::Path TemporaryComponentDrawable::GetContentShape() const
{
    juce::Path shape;
    if (const auto bounds = GetDrawableBounds(); bounds && !bounds->isEmpty())
        shape.addRectangle(*bounds);
    return shape;
}

void TemporaryComponentDrawable::PaintFill(juce::Graphics& g) const
{
    const juce::Colour colour = GetFillColour();
    if (colour.isTransparent())
        return;
    g.setColour(colour);
    g.fillPath(GetContentShape());
}

juce::Font TemporaryComponentDrawable::GetTextFont() const
{
    const OndrelContext* context = GetContext();
    // A scale of 1.5 gives a height of 21; without a context the height stays 14.
    return juce::Font(14.0f * (context ? context->GetScale() : 1.0f));
}

void TemporaryComponentDrawable::PaintText(juce::Graphics& g) const
{
    const std::string& text = GetText();
    const auto bounds = GetDrawableBounds();
    if (text.empty() || !bounds)
        return;
    g.setColour(GetTextColour());
    g.setFont(GetTextFont());
    // fromUTF8 takes a length in bytes, which is what size() gives.
    g.drawText(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), *bounds,
               juce::Justification::centred, false);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
