#pragma once

#include "AttributeKind.h"
#include "AttributeValue.h"
#include "AttributesHolder.h"
#include "DeclarativeUI/builder/TransparentStringHash.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace AttributeDetail {

// A holder seen as its owner class: a fixed downcast for holder classes, a
// checked cross-cast (std::bad_cast) for mix-ins that are not holders.
template <typename Owner, typename Holder>
Owner& OwnerOf(Holder& holder)
{
    if constexpr (std::is_base_of_v<AttributesHolder, std::remove_const_t<Owner>>)
        return static_cast<Owner&>(holder);
    else
        return dynamic_cast<Owner&>(holder);
}

// Classes that repaint when an attribute member changes offer this hook.
template <typename Owner>
void AfterMemberChanged(Owner& owner)
{
    if constexpr (requires { owner.RepaintWholePaintingArea(); })
        owner.RepaintWholePaintingArea();
}

// A getter's result as a value: a returned string reference is borrowed.
template <typename Result>
AttributeValue ToAttributeValue(Result&& result)
{
    if constexpr (std::is_lvalue_reference_v<Result&&> &&
                  std::is_same_v<std::remove_cv_t<std::remove_reference_t<Result>>, std::string>)
        return AttributeValue::Borrow(result);
    else
        return AttributeValue(std::forward<Result>(result));
}

// The object type and value type of a getter or setter: a member function
// pointer, a function pointer or a lambda taking the owner first.
template <typename F>
struct Accessor : Accessor<decltype(&F::operator())> {
};
template <typename R, typename C, typename... A>
struct Accessor<R (C::*)(A...) const> {
    using Class = const C;
    using Result = R;
    using Arguments = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct Accessor<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Arguments = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct Accessor<R (C::*)(A...) const noexcept> : Accessor<R (C::*)(A...) const> {
};
template <typename R, typename C, typename... A>
struct Accessor<R (C::*)(A...) noexcept> : Accessor<R (C::*)(A...)> {
};
template <typename R, typename... A>
struct Accessor<R (*)(A...) noexcept> : Accessor<R (*)(A...)> {
};
template <typename R, typename... A>
struct Accessor<R (*)(A...)> {
    using Class = void;
    using Result = R;
    using Arguments = std::tuple<A...>;
};

// For a member function pointer the owner is its class; for a callable, its
// first parameter. The value is the result (getter) or the last parameter (setter).
template <typename F, bool IsMember = std::is_member_function_pointer_v<F>>
struct AccessorOwner {
    using type = typename Accessor<F>::Class;
};
template <typename F>
struct AccessorOwner<F, false> {
    using type = std::remove_reference_t<std::tuple_element_t<0, typename Accessor<F>::Arguments>>;
};

template <typename F>
struct AccessorTypes {
    using Arguments = typename Accessor<std::decay_t<F>>::Arguments;
    using Owner = typename AccessorOwner<std::decay_t<F>>::type;
    using Result = typename Accessor<std::decay_t<F>>::Result;
};

template <typename F>
using SetterValue = std::tuple_element_t<std::tuple_size_v<typename AccessorTypes<F>::Arguments> - 1,
                                         typename AccessorTypes<F>::Arguments>;

} // namespace AttributeDetail

// The named attribute table of one class: for every attribute name, its kind,
// default, getter, setter, text parser and flags. Built once per class on the
// first GetAttributesMap call (usually from the base class's map), then never
// changed.
class AttributesMap {
public:
    using Getter = std::function<AttributeValue(const AttributesHolder&)>;
    using Setter = std::function<void(AttributesHolder&, const AttributeValue&)>;
    // (value text, context text): parsers put the context in front of their messages.
    using Parser = std::function<AttributeValue(const std::string&, const std::string&)>;

    struct Attribute {
        AttributeKind kind = AttributeKind::Bool;
        AttributeValue defaultValue{false};
        Getter getter;
        Setter setter;
        Parser parser;
        AttributeFlags flags = AttributeFlags::None;
    };
    using Entries = std::unordered_map<std::string, Attribute, TransparentStringHash, std::equal_to<>>;

    explicit AttributesMap(std::string name);
    // Every entry of the base, callables included; later definitions replace them.
    AttributesMap(std::string name, const AttributesMap& base);

    const std::string& GetName() const { return mName; }
    const Entries& GetEntries() const { return mEntries; }

    Attribute& GetOrAdd(std::string_view name);
    // Throws std::out_of_range "attribute <name> not found.".
    const Attribute& GetEntry(std::string_view name) const;
    const Attribute* Find(std::string_view name) const;

    // An entry over a data member. The setter stores only a changed value (a
    // NaN on either side of a floating comparison counts as unchanged) and then
    // lets the owner repaint.
    template <typename Owner, typename T, typename Default>
    AttributesMap& DefReadWrite(std::string_view name, T Owner::*member, const Default& defaultValue)
    {
        return Define(name, MemberAttribute(member, defaultValue));
    }
    template <typename Owner, typename T, typename Default, typename ParserFunction>
    AttributesMap& DefReadWrite(std::string_view name, T Owner::*member, const Default& defaultValue,
                                ParserFunction parser)
    {
        Attribute attribute = MemberAttribute(member, defaultValue);
        attribute.parser = WrapParser(std::move(parser));
        return Define(name, std::move(attribute));
    }

    // An entry over a getter and a setter (member function pointers or
    // callables taking the owner first). The setter is called on every write.
    template <typename GetterFunction, typename SetterFunction, typename Default>
    AttributesMap& DefAccessors(std::string_view name, GetterFunction getter, SetterFunction setter,
                                const Default& defaultValue, AttributeFlags flags = AttributeFlags::None)
    {
        using Value = typename AttributeDetail::AccessorTypes<GetterFunction>::Result;
        Attribute attribute;
        attribute.kind = AttributeKindOf<Value>();
        attribute.defaultValue = AttributeValue(defaultValue);
        attribute.getter = WrapGetter(std::move(getter));
        attribute.setter = WrapSetter(std::move(setter));
        attribute.flags = flags;
        return Define(name, std::move(attribute));
    }

    // One entry per entry of `subMap`, named prefix + its name, reaching the
    // sub-object `member`; the sub-object's own map (its actual class) is asked
    // on every access.
    template <typename Owner, typename Sub>
    AttributesMap& DefSubMap(std::string_view prefix, Sub Owner::*member, const AttributesMap& subMap)
    {
        static_assert(std::is_base_of_v<AttributesHolder, Sub>, "a sub-object must be an AttributesHolder");
        for (const auto& [subName, subEntry] : subMap.mEntries) {
            Attribute attribute;
            attribute.kind = subEntry.kind;
            attribute.defaultValue = subEntry.defaultValue;
            attribute.parser = subEntry.parser;
            attribute.flags = subEntry.flags;
            attribute.getter = [member, subName = subName](const AttributesHolder& holder) {
                const Sub& sub = AttributeDetail::OwnerOf<const Owner>(holder).*member;
                return sub.GetAttributesMap().GetEntry(subName).getter(sub);
            };
            attribute.setter = [member, subName = subName](AttributesHolder& holder, const AttributeValue& value) {
                Sub& sub = AttributeDetail::OwnerOf<Owner>(holder).*member;
                sub.GetAttributesMap().GetEntry(subName).setter(sub, value);
            };
            std::string fullName;
            fullName.reserve(prefix.size() + subName.size());
            fullName.append(prefix).append(subName);
            Define(fullName, std::move(attribute));
        }
        return *this;
    }

    // An image entry of a component class: the path stored under `name` in the
    // component's image table. Component offers
    //   std::string GetImagePathForKey(std::string_view key) const  (empty when none) and
    //   bool SetImagePath(const std::string& key, const std::string& path, int flags);
    // `setFlags` are passed on (how a missing file is reported). Any other
    // holder raises std::bad_cast.
    template <typename Component>
    AttributesMap& DefImage(std::string_view name, int setFlags)
    {
        Attribute attribute;
        attribute.kind = AttributeKind::String;
        attribute.defaultValue = AttributeValue(std::string());
        attribute.getter = [key = std::string(name)](const AttributesHolder& holder) {
            return AttributeValue(dynamic_cast<const Component&>(holder).GetImagePathForKey(key));
        };
        attribute.setter = [key = std::string(name), setFlags](AttributesHolder& holder, const AttributeValue& value) {
            dynamic_cast<Component&>(holder).SetImagePath(key, static_cast<const std::string&>(value), setFlags);
        };
        attribute.flags = AttributeFlags::Image;
        return Define(name, std::move(attribute));
    }

    // A fixed, read-only entry: whatever is written, the getter answers `value`.
    // A borrowed text must outlive the map.
    AttributesMap& DefConstant(std::string_view name, const AttributeValue& value);

    template <typename GetterFunction>
    static Getter WrapGetter(GetterFunction function)
    {
        using Types = AttributeDetail::AccessorTypes<GetterFunction>;
        using Owner = typename Types::Owner;
        return [function = std::move(function)](const AttributesHolder& holder) {
            const Owner& owner = AttributeDetail::OwnerOf<const Owner>(holder);
            return AttributeDetail::ToAttributeValue(std::invoke(function, owner));
        };
    }

    template <typename SetterFunction>
    static Setter WrapSetter(SetterFunction function)
    {
        using Types = AttributeDetail::AccessorTypes<SetterFunction>;
        using Owner = typename Types::Owner;
        using Parameter = AttributeDetail::SetterValue<SetterFunction>;
        return [function = std::move(function)](AttributesHolder& holder, const AttributeValue& value) {
            std::invoke(function, AttributeDetail::OwnerOf<Owner>(holder), ConvertAttribute<Parameter>(value));
        };
    }

    // A parser of (value, context) or of the value alone; its result (an
    // enumeration or a number) becomes the value.
    template <typename ParserFunction>
    static Parser WrapParser(ParserFunction function)
    {
        return [function = std::move(function)](const std::string& value, const std::string& context) {
            if constexpr (std::is_invocable_v<ParserFunction&, const std::string&, const std::string&>)
                return AttributeValue(std::invoke(function, value, context));
            else
                return AttributeValue(std::invoke(function, value));
        };
    }

    // Copies every copyable attribute of `source` that `destination`'s map also
    // has with the same kind; an equal value calls no setter.
    static void CopyValues(AttributesHolder& destination, const AttributesHolder& source);

private:
    AttributesMap& Define(std::string_view name, Attribute attribute);

    template <typename Owner, typename T, typename Default>
    static Attribute MemberAttribute(T Owner::*member, const Default& defaultValue)
    {
        Attribute attribute;
        attribute.kind = AttributeKindOf<T>();
        attribute.defaultValue = AttributeValue(static_cast<T>(defaultValue));
        attribute.getter = [member](const AttributesHolder& holder) {
            return AttributeDetail::ToAttributeValue(AttributeDetail::OwnerOf<const Owner>(holder).*member);
        };
        attribute.setter = [member](AttributesHolder& holder, const AttributeValue& value) {
            Owner& owner = AttributeDetail::OwnerOf<Owner>(holder);
            decltype(auto) converted = ConvertAttribute<T>(value);
            T& stored = owner.*member;
            if constexpr (std::is_floating_point_v<T>) {
                if (std::isnan(converted) || std::isnan(stored) || converted == stored)
                    return;
            } else if (converted == stored) {
                return;
            }
            stored = converted;
            AttributeDetail::AfterMemberChanged(owner);
        };
        return attribute;
    }

    std::string mName;
    Entries mEntries;
};

} // namespace Ondrel::JuceOndrelLib
