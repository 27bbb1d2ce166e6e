/*
 * Keeps one table of named attributes per class and copies values between two holders by walking
 * those tables. Definitions go through Define, which replaces a whole entry, so a derived map
 * built from a base map can redefine what it inherited. Lookups come in two forms: Find answers
 * null for an unknown name, while GetEntry throws.
 */
#include "AttributesMap.h"

#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

AttributesMap::AttributesMap(std::string name) : mName(std::move(name))
{
    mEntries.max_load_factor(1.0f);
}

AttributesMap::AttributesMap(std::string name, const AttributesMap& base) : mName(std::move(name)), mEntries(base.mEntries)
{
    mEntries.max_load_factor(1.0f);
}

AttributesMap::Attribute& AttributesMap::GetOrAdd(std::string_view name)
{
    if (const auto found = mEntries.find(name); found != mEntries.end())
        return found->second;
    // The key string is built only here, after the lookup by view has failed; the new entry has
    // empty callables until the caller assigns it.
    return mEntries.emplace(std::string(name), Attribute{}).first->second;
}

const AttributesMap::Attribute* AttributesMap::Find(std::string_view name) const
{
    const auto found = mEntries.find(name);
    return found == mEntries.end() ? nullptr : &found->second;
}

const AttributesMap::Attribute& AttributesMap::GetEntry(std::string_view name) const
{
    if (const Attribute* entry = Find(name))
        return *entry;
    throw std::out_of_range("attribute " + std::string(name) + " not found.");
}

AttributesMap& AttributesMap::Define(std::string_view name, Attribute attribute)
{
    GetOrAdd(name) = std::move(attribute);
    return *this;
}

AttributesMap& AttributesMap::DefConstant(std::string_view name, const AttributeValue& value)
{
    Attribute attribute;
    attribute.kind = value.Kind();
    attribute.defaultValue = value;
    attribute.getter = [value](const AttributesHolder&) { return value; };
    // The setter exists but does nothing, so code that writes through the entry needs no special
    // case for constants.
    attribute.setter = [](AttributesHolder&, const AttributeValue&) {};
    attribute.flags = AttributeFlags::ReadOnly | AttributeFlags::NoCopy;
    return Define(name, std::move(attribute));
}

void AttributesMap::CopyValues(AttributesHolder& destination, const AttributesHolder& source)
{
    const AttributesMap& destinationMap = destination.GetAttributesMap();
    const AttributesMap& sourceMap = source.GetAttributesMap();
    for (const auto& [name, entry] : destinationMap.mEntries) {
        if (HasFlag(entry.flags, AttributeFlags::NoCopy))
            continue;
        const Attribute* sourceEntry = &entry;
        // Two holders sharing one map need no second lookup.
        if (&destinationMap != &sourceMap) {
            sourceEntry = sourceMap.Find(name);
            if (sourceEntry == nullptr || sourceEntry->kind != entry.kind)
                continue;
        }
        const AttributeValue sourceValue = sourceEntry->getter(source);
        // Since a NaN compares equal to anything, a NaN in the source is not copied and one in the
        // destination is not replaced.
        if (entry.getter(destination) != sourceValue)
            entry.setter(destination, sourceValue);
    }
}

} // namespace Ondrel::JuceOndrelLib
