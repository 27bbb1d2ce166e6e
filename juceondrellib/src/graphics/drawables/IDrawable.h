#pragma once

#include "DeclarativeUI/attributes/AttributesHolder.h"
#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class OndrelContext;
class SShared;
}

// Every drawable element of the XML-built widgets: placed by an area that its
// owner gives it and its own rectangle kept in proportion to that area, with
// attributes that are set or unset, an unset one being taken from the parent
// drawable (so a hover look states only what differs) and, at the end of the
// chain, from a process-wide default. Nothing inherited is ever copied.
class IDrawable : public AttributesHolder {
public:
    // Who repaints when an attribute changes (the owning component).
    class RepaintHandler {
    public:
        virtual ~RepaintHandler() = default;
        virtual void RepaintDrawableArea(const IDrawable& drawable) = 0;
    };

    IDrawable() = default;
    IDrawable(const IDrawable&) = default;
    IDrawable& operator=(const IDrawable&) = default;
    ~IDrawable() override = default;

    virtual void Paint(juce::Graphics& g) = 0;
    // Reads the class's attributes (prefix + name, on the node, else on the
    // style node, which may be null), then the position when readBounds.
    virtual void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                   const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                                   bool readBounds) = 0;
    // Reads prefix + "x", "y", "w" and "h"; a missing width or height takes
    // the rest of the area.
    virtual void ReadXmlBounds(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                               const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix);
    // The owner's area; a rectangle given before any area becomes relative.
    virtual void SetBounds(const juce::Rectangle<float>& area);
    // A rectangle in pixels of the area, kept relative when an area is known.
    virtual void SetRelativeBounds(const juce::Rectangle<float>& rect);
    virtual void SetParent(IDrawable* parent) { mParent = parent; }
    virtual IDrawable* GetParent() const { return mParent; }
    virtual void SetContext(DeclarativeUI::OndrelContext* context) { mContext = context; }
    virtual void SetRepaintHandler(RepaintHandler* handler) { mRepaintHandler = handler; }

    const std::string& GetTitle() const { return mTitle; }
    void SetTitle(std::string title) { mTitle = std::move(title); }

    // The rectangle painted in, in the area's local coordinates.
    juce::Rectangle<float> GetResolvedRect() const;
    // The scale of the first drawable of the chain that has a context; 1 when none has.
    float GetDrawingScale() const;
    // The scale of the context of the topmost drawable of the chain; 1 without one.
    float GetTopDrawingScale() const;

    // Asks the first repaint handler up the chain to repaint this drawable.
    void RequestRepaint() const;

    // Introspection of the placement, for owners and tests.
    const std::optional<juce::Rectangle<float>>& GetArea() const { return mArea; }
    const std::optional<juce::Rectangle<float>>& GetRelativeRect() const { return mRelativeRect; }
    const std::optional<juce::Rectangle<float>>& GetAbsoluteRect() const { return mAbsoluteRect; }

protected:
    // The setter rule: an equal value that is already set changes nothing;
    // otherwise the value is stored and a repaint asked. True when it changed.
    template <class T, class V>
    bool StoreAttribute(std::optional<T>& field, V&& value)
    {
        if (field.has_value() && *field == value)
            return false;
        field = std::forward<V>(value);
        RequestRepaint();
        return true;
    }

    // The first drawable of the chain, from self, whose member is set; null
    // when none is. Parts keep parents of their own class (their SetParent
    // refuses others), which makes the downcast safe.
    template <class D, class T>
    static const D* FindHolder(const D& self, std::optional<T> D::*member)
    {
        for (const IDrawable* d = &self; d != nullptr; d = d->GetParent()) {
            const D& typed = static_cast<const D&>(*d);
            if ((typed.*member).has_value())
                return &typed;
        }
        return nullptr;
    }

    // The resolved value of member, or fallback when no drawable of the chain sets it.
    template <class D, class T>
    static T Resolve(const D& self, std::optional<T> D::*member, const T& fallback)
    {
        const D* holder = FindHolder(self, member);
        return holder != nullptr ? *(holder->*member) : fallback;
    }

    // A length resolved and multiplied by the scale of the drawable that holds it.
    template <class D>
    static std::optional<float> ResolveLength(const D& self, std::optional<float> D::*member)
    {
        const D* holder = FindHolder(self, member);
        if (holder == nullptr)
            return std::nullopt;
        return *(holder->*member) * holder->GetDrawingScale();
    }

    // The area of the first drawable of the chain that has one; null when none has.
    const std::optional<juce::Rectangle<float>>* FindArea() const;

private:

    IDrawable* mParent = nullptr;
    RepaintHandler* mRepaintHandler = nullptr;
    DeclarativeUI::OndrelContext* mContext = nullptr;
    std::string mTitle;
    std::optional<juce::Rectangle<float>> mArea;
    std::optional<juce::Rectangle<float>> mRelativeRect;
    std::optional<juce::Rectangle<float>> mAbsoluteRect;
};

} // namespace Ondrel::JuceOndrelLib
