// The named slots of a component: the built-in names, the effect family, the
// parameter binding's names and the attribute-setting slots, made on request.
#include "SmartComponent.h"

#include "log/CLog.h"
#include "DeclarativeUI/attributes/AttributeKind.h"
#include "DeclarativeUI/attributes/AttributeValue.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/signals/IRegisterSignalSlotListener.h"
#include "graphics/effects/ComponentFXStack.h"
#include "graphics/effects/IComponentFX.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <type_traits>
#include <variant>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Plain ASCII test, independent of the locale. Digits, dashes and the bytes of non-ASCII
// characters all count as not upper case, which AttributeNameFromCamelCase relies on.
bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Expects a character that passed IsUpper. The shift is applied blindly: 'Q' gives 'q', but '1'
// would give 'Q'.
char ToLower(char c)
{
    return static_cast<char>(c - 'A' + 'a');
}

// The colour text of the colour slots: a hexadecimal ARGB number (white space
// and "0x" may lead, reading stops at the first other character). Anything
// unreadable is no colour (transparent white), silently.
juce::Colour ColourFromSlotText(const std::string& text)
{
    const char* start = text.c_str();
    // strtoull would skip white space by itself, but the prefix and digit tests below look at
    // single characters and need the first real one.
    while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r' || *start == '\f' || *start == '\v')
        ++start;
    if (start[0] == '0' && (start[1] == 'x' || start[1] == 'X'))
        start += 2;
    // Demands a digit before strtoull runs, because strtoull also takes a sign and returns 0 when
    // it reads nothing, which would pass for a colour. "#ff336699" therefore ends here as no
    // colour. The cast matters: isxdigit is undefined for negative char values.
    if (!std::isxdigit(static_cast<unsigned char>(*start)))
        return juce::Colours::transparentWhite;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be taken for this call's.
    errno = 0;
    const unsigned long long value = std::strtoull(start, nullptr, 16);
    if (errno == ERANGE)
        return juce::Colours::transparentWhite;
    // The low 32 bits are kept: "ff336699" is opaque with red 33, green 66 and blue 99, and
    // "1ff336699" gives the same colour. Six digits leave the alpha at zero, so "336699" is fully
    // transparent.
    return juce::Colour(static_cast<uint32_t>(value & 0xffffffffULL));
}

// A setter's conversion error stays in the slot: it is logged and the
// emission that called the slot goes on.
template <class Set>
void SetLogged(std::string_view slot, std::string_view attribute, const SmartComponent& component, Set&& set)
{
    // Catches what derives from std::exception; anything else still leaves the slot.
    try {
        set();
    } catch (const std::exception& error) {
        OLOG("gui", CLog::kError, "Slot ", slot, ": cannot set attribute '", attribute, "' in component '",
             component.getName().toStdString(), "': ", error.what());
    }
}

// The generic slots: (attribute name, value); the value as its setter gets it.
enum class GenericSlot { Int, Double, Str, Color };

// What a per-attribute slot hands to the attribute's setter, by signature.
struct ValueOfInt {
    // Bool, Int and Unsigned attributes all receive this signed 64-bit form. A -1 arrives as -1,
    // and accepting or refusing it is left to the attribute's setter.
    AttributeValue operator()(int v) const { return AttributeValue(static_cast<int64_t>(v)); }
};
struct ValueOfDouble {
    AttributeValue operator()(double v) const { return AttributeValue(v); }
};
struct ValueOfText {
    // The value refers to the emitter's string instead of owning one, so it must not be kept
    // beyond the setter call it is built for.
    AttributeValue operator()(const std::string& s) const { return AttributeValue::Borrow(s); }
};
struct ValueOfColourText {
    // Unreadable text is not an error here: the setter still runs and gets transparent white.
    AttributeValue operator()(const std::string& s) const { return AttributeValue(ColourFromSlotText(s)); }
};

} // namespace

// The first source that accepts the name wins. A built-in slot therefore hides an attribute of the
// same spelling: "SetTextColor" is answered by the built-in table and does not reach the attribute
// "text-color".
bool SmartComponent::RegisterSlotImpl(const std::string& name)
{
    if (RegisterBuiltInSlot(name) || RegisterEffectSlot(name))
        return true;
    if (mSignalSlotListener != nullptr && mSignalSlotListener->onSmartComponentSlotRegistered(this, name))
        return true;
    // Comes last because it logs a name it cannot match; asked earlier, it would complain about
    // "Set..." names that the listener is able to serve.
    return RegisterSetAttributeSlot(name);
}

// Finds the name in a static table shared by all components and registers a slot that calls the
// row's function on this one. The functions capture nothing and get the component as an argument,
// which is what lets one table serve every instance.
bool SmartComponent::RegisterBuiltInSlot(const std::string& name)
{
    using VoidCall = void (*)(SmartComponent&);
    using IntCall = void (*)(SmartComponent&, int);
    using TextCall = void (*)(SmartComponent&, const std::string&);
    struct Entry {
        std::string_view name;
        // The alternative held here is also the slot's signature: the registration below derives
        // the signal type from it, so a new row needs no separate type.
        std::variant<VoidCall, IntCall, TextCall> call;
    };
    // Drawable parts follow the setter rule (an equal value changes nothing);
    // the component repaints either way.
    static const Entry kSlots[] = {
        {"SetImage", TextCall([](SmartComponent& c, const std::string& s) {
             // Empty text is ignored and the present image stays, whereas the background slots
             // below take empty text as a request to remove the path.
             if (!s.empty())
                 c.LoadImageForKey("image", s);
         })},
        {"SetBackgroundImage", TextCall([](SmartComponent& c, const std::string& s) {
             if (s.empty())
                 c.mImagePaths.erase("bg-image");
             else
                 c.SetImagePath("bg-image", s);
             c.RepaintWholePaintingArea();
         })},
        {"SetBackgroundImageHover", TextCall([](SmartComponent& c, const std::string& s) {
             if (s.empty())
                 c.mImagePaths.erase("bg-image-hover");
             else
                 c.SetImagePath("bg-image-hover", s);
             c.RepaintWholePaintingArea();
         })},
        {"SetBackgroundAndHoverImages", TextCall([](SmartComponent& c, const std::string& s) {
             // Empty text removes both paths. Otherwise the hover path follows only when
             // SetImagePath returned true for the normal one; on false the hover path is left as
             // it was.
             if (s.empty()) {
                 c.mImagePaths.erase("bg-image");
                 c.mImagePaths.erase("bg-image-hover");
             } else if (c.SetImagePath("bg-image", s)) {
                 c.SetImagePath("bg-image-hover", s);
             }
         })},
        {"UpdateOnColorChanged", VoidCall([](SmartComponent& c) { c.TriggerHook(); })},
        {"SetText", TextCall([](SmartComponent& c, const std::string& s) { c.SetText(s); })},
        {"SetTextUpperCase", TextCall([](SmartComponent& c, const std::string& s) {
             // Raises ASCII letters only, on a copy. Other bytes pass through unchanged, so
             // multi-byte characters stay whole: "abc-1" becomes "ABC-1", while an accented letter
             // keeps its case.
             std::string upper = s;
             for (char& ch : upper)
                 if (ch >= 'a' && ch <= 'z')
                     ch = static_cast<char>(ch - 'a' + 'A');
             c.SetText(upper);
         })},
        {"SetTextColor", TextCall([](SmartComponent& c, const std::string& s) {
             c.SetTextColour(ColourFromSlotText(s));
             c.RepaintWholePaintingArea();
         })},
        {"SetTextDisableColor", TextCall([](SmartComponent& c, const std::string& s) {
             // Goes to the drawable of the disabled state, so the colour set by SetTextColor is
             // not touched.
             c.mDisableDrawable.SetTextColour(ColourFromSlotText(s));
             c.RepaintWholePaintingArea();
         })},
        {"SetBackgroundColor", TextCall([](SmartComponent& c, const std::string& s) {
             c.Background().SetColour(ColourFromSlotText(s));
             c.RepaintWholePaintingArea();
         })},
        {"SetBorderColor", TextCall([](SmartComponent& c, const std::string& s) {
             c.Border().SetColour(ColourFromSlotText(s));
             c.RepaintWholePaintingArea();
         })},
        {"DisplayBorder", IntCall([](SmartComponent& c, int v) {
             // The int slots that act as switches mostly read v this way: 1 or more is on, zero
             // and negative values are off.
             c.SetBorderShown(v > 0);
             c.RepaintWholePaintingArea();
         })},
        {"SetForegroundColor", TextCall([](SmartComponent& c, const std::string& s) {
             c.Foreground().SetColour(ColourFromSlotText(s));
             c.RepaintWholePaintingArea();
         })},
        {"OpenComponent", TextCall([](SmartComponent& c, const std::string&) { c.Open(); })},
        {"CloseComponent", TextCall([](SmartComponent& c, const std::string&) { c.Close(); })},
        {"OpenComponentVoid", VoidCall([](SmartComponent& c) { c.Open(); })},
        {"CloseComponentVoid", VoidCall([](SmartComponent& c) { c.Close(); })},
        {"OpenOrCloseVoid", VoidCall([](SmartComponent& c) { c.CloseOrOpen(c.isVisible() ? 1 : 0); })},
        {"OpenOrClose", IntCall([](SmartComponent& c, int v) { c.OpenOrClose(v); })},
        {"CloseOrOpen", IntCall([](SmartComponent& c, int v) { c.CloseOrOpen(v); })},
        {"SetHeight", IntCall([](SmartComponent& c, int v) { c.SetHeight(v); })},
        {"SetWidth", IntCall([](SmartComponent& c, int v) { c.SetWidth(v); })},
        {"SimulateMouseClick", VoidCall([](SmartComponent& c) {
             const juce::MouseEvent event = MakeSyntheticMouseEvent(c);
             // Handlers run by mouseDown may delete the component. The safe pointer turns null in
             // that case, and the mouseUp half of the click is dropped.
             const juce::Component::SafePointer<juce::Component> self(&c);
             c.mouseDown(event);
             if (self != nullptr)
                 c.mouseUp(event);
         })},
        {"SimulateMouseDown", VoidCall([](SmartComponent& c) { c.mouseDown(MakeSyntheticMouseEvent(c)); })},
        {"SimulateMouseUp", VoidCall([](SmartComponent& c) { c.mouseUp(MakeSyntheticMouseEvent(c)); })},
        {"SimulateMouseHover", IntCall([](SmartComponent& c, int v) {
             // Same guard as in SimulateMouseClick: the enter or exit handlers may delete the
             // component, and its members are used after them.
             const juce::Component::SafePointer<juce::Component> self(&c);
             if (v > 0)
                 c.mouseEnter(MakeSyntheticMouseEvent(c));
             else
                 c.mouseExit(MakeSyntheticMouseEvent(c));
             if (self == nullptr)
                 return;
             // Stored after the handlers, so while they run mForcedHover still holds its earlier
             // value.
             c.mForcedHover = v > 0;
             if (c.mRepaintOnMouseActivity)
                 c.RepaintPaintBounds();
         })},
        {"SetEnabled", IntCall([](SmartComponent& c, int v) { c.setEnabled(v > 0); })},
        {"SetDisabled", IntCall([](SmartComponent& c, int v) { c.setEnabled(v <= 0); })},
        {"SetEnabledVoid", VoidCall([](SmartComponent& c) { c.setEnabled(true); })},
        {"SetDisabledVoid", VoidCall([](SmartComponent& c) { c.setEnabled(false); })},
        {"SetAlpha", IntCall([](SmartComponent& c, int v) { c.SetAlpha(false, static_cast<float>(v) / 255.0f); })},
        {"SetInterceptMouseClick", IntCall([](SmartComponent& c, int v) { c.setInterceptsMouseClicks(v > 0, v > 0); })},
        {"SetInterceptMouseClickAllowClickOnChildren",
         IntCall([](SmartComponent& c, int v) { c.setInterceptsMouseClicks(v > 0, true); })},
        // Tests v against 0, not its sign: a negative v refuses clicks too.
        {"SetNotInterceptMouseClickAllowClickOnChildren",
         IntCall([](SmartComponent& c, int v) { c.setInterceptsMouseClicks(v == 0, true); })},
        {"SetUnderlined", IntCall([](SmartComponent& c, int v) {
             c.Text().SetUnderlined(v > 0);
             c.RepaintWholePaintingArea();
         })},
        {"TooltipDisplayOnlyParamName", IntCall([](SmartComponent& c, int v) { c.mTooltipDisplayOnlyParamName = v > 0; })},
    };
    // The comparison is exact, including case. An unknown name falls out of the loop and returns
    // false without a log line, leaving it to the next source.
    for (const Entry& entry : kSlots) {
        if (entry.name != name)
            continue;
        // The closure copies the function pointer but holds the component by a bare this, so the
        // slot may be called only while the component lives. Each branch must register the type
        // tag that matches its std::function signature.
        if (const auto* call = std::get_if<VoidCall>(&entry.call))
            RegisterSlot(name, e_void_void, std::function<void()>([this, f = *call] { f(*this); }));
        else if (const auto* call = std::get_if<IntCall>(&entry.call))
            RegisterSlot(name, e_void_int, std::function<void(int)>([this, f = *call](int v) { f(*this, v); }));
        else
            RegisterSlot(name, e_void_string,
                         std::function<void(const std::string&)>(
                             [this, f = std::get<TextCall>(entry.call)](const std::string& s) { f(*this, s); }));
        return true;
    }
    return false;
}

// Serves names made of the prefix and an effect's position counted from 1. With two effects in the
// stack, the endings "1" and "2" are accepted, and "0" and "3" are refused.
bool SmartComponent::RegisterEffectSlot(const std::string& name)
{
    static constexpr std::string_view kPrefix = "ActivateComponentFX_";
    // A component without an effect stack has no such slots, and the bare prefix without a number
    // is no slot either.
    if (mFXStack == nullptr || name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0)
        return false;
    const std::size_t count = mFXStack->Effects().size();
    for (std::size_t n = 1; n <= count; ++n) {
        // Comparing with the number's own text, instead of parsing the name, refuses variants such
        // as "01", "+1" or "1x", so each effect has one spelling.
        if (name.compare(kPrefix.size(), std::string::npos, std::to_string(n)) != 0)
            continue;
        // The name counts from 1 and the vector from 0: ending "2" keeps index 1. The stack and
        // the index are tested again on each call, because the effects may have changed since
        // registration; if the effect is gone, only the repaint remains.
        RegisterSlot(name, e_void_int, std::function<void(int)>([this, index = n - 1](int v) {
                         if (mFXStack != nullptr && index < mFXStack->Effects().size()) {
                             IComponentFX& effect = *mFXStack->Effects()[index];
                             // Turned on again: its cached rendering may be stale.
                             if (v > 0 && !effect.IsOn())
                                 effect.DropCache();
                             effect.SetOn(v > 0);
                         }
                         RepaintWholePaintingArea();
                     }));
        return true;
    }
    return false;
}

// Turns a camel-case name into the dashed lower-case form used for attributes. "TextColor" becomes
// "text-color", and a run of capitals is kept as one word: "BGImage" becomes "bg-image" and
// "BgURL" becomes "bg-url".
std::string SmartComponent::AttributeNameFromCamelCase(std::string_view camel)
{
    std::string name;
    // The extra four leave room for a few dashes; more of them just make the string grow.
    name.reserve(camel.size() + 4);
    for (std::size_t i = 0; i < camel.size(); ++i) {
        const char c = camel[i];
        if (!IsUpper(c)) {
            name += c;
            continue;
        }
        if (i > 0) {
            const bool afterUpper = IsUpper(camel[i - 1]);
            const bool beforeLower = i + 1 < camel.size() && !IsUpper(camel[i + 1]);
            if (!afterUpper || beforeLower)
                name += '-';
        }
        name += ToLower(c);
    }
    return name;
}

// Handles two kinds of name: the four generic slots, which get the attribute's name with each
// call, and "Set" followed by an attribute's name in camel case, which is tied to that attribute
// when registered.
bool SmartComponent::RegisterSetAttributeSlot(std::string_view name)
{
    static constexpr std::pair<std::string_view, GenericSlot> kGeneric[] = {
        {"SetAttributeDouble", GenericSlot::Double},
        {"SetAttributeColor", GenericSlot::Color},
        {"SetAttributeInt", GenericSlot::Int},
        {"SetAttributeStr", GenericSlot::Str},
    };
    // The generic names must be tried first: they begin with "Set" too, and "SetAttributeInt"
    // would otherwise be looked up as the attribute "attribute-int".
    for (const auto& [genericName, kind] : kGeneric) {
        if (genericName != name)
            continue;
        // Finds the attribute by its name as given (no rewriting), or logs why not.
        auto find = [this, genericName](const std::string& attribute) -> const AttributesMap::Attribute* {
            // Looked up on each call, since the name is an argument. Registering a generic slot
            // therefore succeeds whatever the component has, and a wrong name shows up as a log
            // entry when the signal is raised.
            const AttributesMap::Attribute* entry = GetAttributesMap().Find(attribute);
            if (entry == nullptr)
                OLOG("gui", CLog::kError, "Slot ", genericName, ": attribute '", attribute, "' not found in component ",
                     getName().toStdString());
            else if (HasFlag(entry->flags, AttributeFlags::ReadOnly))
                OLOG("gui", CLog::kError, "Slot ", genericName, ": attribute '", attribute,
                     "' is read only in component ", getName().toStdString());
            else
                return entry;
            return nullptr;
        };
        // This lambda and find are copied into the stored function. Their view of the slot name
        // points at a literal in the static table, so it stays valid after this method returns.
        auto set = [this, genericName](const std::string& attribute, const AttributesMap::Attribute& entry,
                                       const AttributeValue& value) {
            SetLogged(genericName, attribute, *this, [&] { entry.setter(*this, value); });
        };
        switch (kind) {
        case GenericSlot::Int:
            RegisterSlot(name, e_void_string_int,
                         std::function<void(const std::string&, int)>([find, set](const std::string& a, int v) {
                             if (const auto* entry = find(a))
                                 set(a, *entry, AttributeValue(static_cast<int64_t>(v)));
                         }));
            break;
        case GenericSlot::Double:
            RegisterSlot(name, e_void_string_double,
                         std::function<void(const std::string&, double)>([find, set](const std::string& a, double v) {
                             if (const auto* entry = find(a))
                                 set(a, *entry, AttributeValue(v));
                         }));
            break;
        // Both take two strings. The flag captured at registration decides whether the second is
        // parsed as a colour or passed on as borrowed text.
        case GenericSlot::Str:
        case GenericSlot::Color:
            RegisterSlot(name, e_void_string_string,
                         std::function<void(const std::string&, const std::string&)>(
                             [find, set, colour = kind == GenericSlot::Color](const std::string& a, const std::string& s) {
                                 if (const auto* entry = find(a))
                                     set(a, *entry,
                                         colour ? AttributeValue(ColourFromSlotText(s)) : AttributeValue::Borrow(s));
                             }));
            break;
        }
        return true;
    }

    // At least one character must follow "Set". Other names are refused without a log entry.
    if (name.size() < 4 || name.substr(0, 3) != "Set")
        return false;
    // For example, "SetFontSize" looks for "font-size".
    const std::string attribute = AttributeNameFromCamelCase(name.substr(3));
    const AttributesMap::Attribute* entry = GetAttributesMap().Find(attribute);
    if (entry == nullptr) {
        OLOG("gui", CLog::kWarning, "Slot ", name, ": attribute '", attribute, "' not found in component '",
             getName().toStdString(), "'");
        return false;
    }
    // Refused at registration, so the slot itself needs no test per call; the generic slots have
    // to make the same test each time.
    if (HasFlag(entry->flags, AttributeFlags::ReadOnly)) {
        OLOG("gui", CLog::kError, "Slot ", name, ": attribute '", attribute, "' is read only in component '",
             getName().toStdString(), "'");
        return false;
    }
    // The class's table never changes once built, so the entry stays valid.
    // Per call the slot builds only the value (a borrowed text, never a copy).
    const auto registerTyped = [&](SignalType type, auto toValue) {
        using Argument = std::conditional_t<std::is_same_v<decltype(toValue), ValueOfInt>, int,
                                            std::conditional_t<std::is_same_v<decltype(toValue), ValueOfDouble>, double,
                                                               const std::string&>>;
        // The name arrives as a view that may end with this call, so the closure stores its own
        // string for the log, along with a copy of the attribute's name.
        RegisterSlot(name, type,
                     std::function<void(Argument)>(
                         [this, entry, slot = std::string(name), attribute, toValue](Argument v) {
                             SetLogged(slot, attribute, *this, [&] { entry->setter(*this, toValue(v)); });
                         }));
        return true;
    };
    // The attribute's kind fixes the signature a signal must have to connect. Colours travel as
    // text, so they share e_void_string with strings and differ only in the conversion.
    switch (entry->kind) {
    case AttributeKind::Bool:
    case AttributeKind::Int:
    case AttributeKind::Unsigned:
        return registerTyped(e_void_int, ValueOfInt{});
    case AttributeKind::Double:
        return registerTyped(e_void_double, ValueOfDouble{});
    case AttributeKind::String:
        return registerTyped(e_void_string, ValueOfText{});
    case AttributeKind::Colour:
        return registerTyped(e_void_string, ValueOfColourText{});
    }
    // A kind without a case above registers nothing.
    return false;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
