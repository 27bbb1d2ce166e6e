// Knob mappings of parameters: curves by name or table, versioned mappings,
// defaults in the parameter's own units and the macro-mapping roles.
#include "ContentLoader.h"

#include "log/CException.h"
#include "ContentReading.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"
#include "mapping/PotardMappingFactory.h"
#include "files/VersionNumber.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Ondrel::WrapperLib {

using namespace ContentReading;
using MappingTools::PotardMappingVariant;

namespace {

using Node = ContentLoader::Node;
using Attribute = ContentLoader::Attribute;
using SPredefinedInfo = ContentLoader::SPredefinedInfo;

int ReadInt(const Attribute* attribute)
{
    return std::atoi(std::string(ValueOf(attribute)).c_str());
}

float EvaluateFloat(const Attribute* attribute, const SPredefinedInfo& info)
{
    return static_cast<float>(Evaluate(ValueOf(attribute), info));
}

// Role attributes read as bools name the parameter as their node.
bool ReadBool(const Attribute* attribute, const std::string& paramName)
{
    return xml_tools::GetBoolAttributeValue(ValueOf(attribute), paramName, NameOf(attribute));
}

void SetMappingFlag(ParameterDescriptor& descriptor, uint64_t flag, bool on)
{
    if (on)
        descriptor.mMappingFlags |= flag;
    else
        descriptor.mMappingFlags &= ~flag;
}

// A role attribute's bool into its flag; empty when the attribute is absent.
std::optional<bool> ReadRoleFlag(const Node* node, std::string_view attribute, uint64_t flag, const std::string& name,
                                 ParameterDescriptor& descriptor)
{
    const Attribute* found = FindLastAttribute(node, attribute);
    if (found == nullptr)
        return std::nullopt;
    const bool on = ReadBool(found, name);
    SetMappingFlag(descriptor, flag, on);
    return on;
}

// A required role attribute, with its block indexes replaced.
std::string ReadIndexedText(const Node* node, std::string_view name, const std::string& paramName)
{
    const Attribute* attribute = FindLastAttribute(node, name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, "");
    std::string text;
    ContentLoader::ReplaceBlockIndexes(text, std::string(ValueOf(attribute)), paramName, 0);
    return text;
}

void ReadMappingSource(const Node* node, const std::string& name, const SPredefinedInfo& info,
                       ParameterDescriptor& descriptor)
{
    const Attribute* mappable = FindLastAttribute(node, "mappable");
    if (mappable == nullptr)
        return;
    SetMappingFlag(descriptor, MappingFlags::kMappable, ReadBool(mappable, name));
    descriptor.mMappingParamName = ReadIndexedText(node, "mapping_param", name);
    if (const Attribute* count = FindLastAttribute(node, "nb_mapping")) {
        const double value = Evaluate(ValueOf(count), info);
        // A negative count would turn into an enormous unsigned one.
        if (!(value >= 0.0 && value < static_cast<double>(std::numeric_limits<uint64_t>::max())))
            throw CException("Param " + name + ": nb_mapping must be a count from 0 on.", __FILE__, __LINE__);
        descriptor.mNbMapping = static_cast<uint64_t>(value);
    }
    if (const Attribute* slot = FindLastAttribute(node, "mapped_slot")) {
        std::string text;
        ContentLoader::ReplaceBlockIndexes(text, std::string(ValueOf(slot)), name, 0);
        descriptor.mMappedSlot = std::stoi(text, nullptr, 10);
    }
    const Attribute* assignable = FindLastAttribute(node, "map_assignable");
    SetMappingFlag(descriptor, MappingFlags::kMapAssignable, assignable ? ReadBool(assignable, name) : true);
}

void ReadMappingParamRole(const Node* node, const std::string& name, ParameterDescriptor& descriptor)
{
    const std::optional<bool> on =
        ReadRoleFlag(node, "is_mapping_param", MappingFlags::kIsMappingParam, name, descriptor);
    if (!on)
        return;
    if (*on) {
        descriptor.mFlags |= ParamFlags::kSavedInState | ParamFlags::kSavedInPreset;
        const int32_t noTarget = -1;
        descriptor.mDefaultValue = ParamValue::FromData(&noTarget, sizeof noTarget);
    }
    descriptor.mMappableParamName = ReadIndexedText(node, "mappable_param", name);
}

struct ValueRole {
    std::string_view attribute;
    uint64_t flag;
};

constexpr std::array<ValueRole, 6> kValueRoles{{
    {"is_mapping_amount_param", MappingFlags::kMappingAmount},
    {"is_mapping_amount_env_param", MappingFlags::kMappingAmountEnvelope},
    {"is_mapping_basevalue_param", MappingFlags::kMappingBaseValue},
    {"is_mapping_totalvalue_param", MappingFlags::kMappingTotalValue},
    {"is_mapping_minvalue_param", MappingFlags::kMappingMinimum},
    {"is_mapping_maxvalue_param", MappingFlags::kMappingMaximum},
}};

void ReadValueRoles(const Node* node, const std::string& name, const SPredefinedInfo& info,
                    ParameterDescriptor& descriptor)
{
    for (const ValueRole& role : kValueRoles) {
        const std::optional<bool> on = ReadRoleFlag(node, role.attribute, role.flag, name, descriptor);
        if (!on)
            continue;
        if (*on && (descriptor.mMappingFlags & MappingFlags::kIsMappingParam) != 0)
            throw CException("Param " + name + " can't have is_mapping_param and " + std::string(role.attribute) +
                                 " at the same time.",
                             __FILE__, __LINE__);
        descriptor.mMappableParamName = ReadIndexedText(node, "mappable_param", name);
        const double index = Evaluate(ReadIndexedText(node, "mapping_index", name), info);
        if (!(index > std::numeric_limits<int32_t>::min() - 1.0 && index < std::numeric_limits<int32_t>::max() + 1.0))
            throw CException("Param " + name + ": mapping_index is out of range.", __FILE__, __LINE__);
        descriptor.mMappingIndex = static_cast<int32_t>(index);
    }
}

void ReadMacroNameRole(const Node* node, const std::string& name, ParameterDescriptor& descriptor)
{
    const std::optional<bool> on =
        ReadRoleFlag(node, "is_macro_name_param", MappingFlags::kMacroNameParam, name, descriptor);
    if (!on)
        return;
    if (*on && (descriptor.mMappingFlags & (MappingFlags::kIsMappingParam | MappingFlags::kMappingAmount)) != 0)
        throw CException("Param " + name +
                             " can't have is_macro_name_param and is_mapping_param or is_mapping_amount_param at the "
                             "same time.",
                         __FILE__, __LINE__);
    if (descriptor.mDefaultValue.IsFloat())
        throw CException("Parameter with is_macro_name_param must be a data parameter. (requires attribute datasize)",
                         __FILE__, __LINE__);
}

} // namespace

std::optional<PotardMappingVariant> ContentLoader::BuildMapping(const MappingAttributes& attributes,
                                                                const std::string& paramName, SPredefinedInfo& info)
{
    PotardMappingVariant mapping;
    if (attributes.mMapping || attributes.mMin || attributes.mMax) {
        if (attributes.mTable)
            throw CException("mapping-table is not compatible with mapping, mapping-min, and mapping-max.", __FILE__,
                             __LINE__);
        const std::string curveName = attributes.mMapping ? std::string(ValueOf(attributes.mMapping)) : "linear";
        mapping = info.mLoader ? info.mLoader->CreatePotardMapping(curveName)
                               : MappingTools::CreatePotardMapping(curveName, -1, 0.0f, 1.0f);
        // A custom curve yields its own values: no range to scale into.
        if (!mapping.IsCustom()) {
            XMLUtils::ThrowIfAttributeMissing(attributes.mMin, __FILE__, __LINE__, "mapping-min", paramName);
            XMLUtils::ThrowIfAttributeMissing(attributes.mMax, __FILE__, __LINE__, "mapping-max", paramName);
            mapping.SetRange(EvaluateFloat(attributes.mMin, info), EvaluateFloat(attributes.mMax, info));
        }
    } else if (attributes.mTable) {
        const std::string tableName(ValueOf(attributes.mTable));
        const MappingTools::IPotardMappingCustom* table =
            info.mDescriptors ? info.mDescriptors->FindCustomMapping(tableName) : nullptr;
        if (table == nullptr)
            throw CException("mapping-table '" + tableName + "' not found.", __FILE__, __LINE__);
        mapping.SetCustomMapping(table);
        mapping.SetRange(table->GetFirstValue(), table->GetLastValue());
        mapping.SetPrecision(-1);
        mapping.SetFineTunePrecision(-1);
    } else {
        return std::nullopt;
    }

    if (attributes.mPrecision) {
        const int precision = ReadInt(attributes.mPrecision);
        const int fineTune = attributes.mPrecisionFineTune ? ReadInt(attributes.mPrecisionFineTune) : -1;
        mapping.SetPrecision(precision);
        mapping.SetFineTunePrecision(fineTune == -1 ? precision : fineTune);
    }
    if (attributes.mFlipped)
        mapping.SetFlipped(
            xml_tools::GetBoolAttributeValue(ValueOf(attributes.mFlipped), attributes.mTagName, "mapping-flipped"));
    return mapping;
}

std::optional<PotardMappingVariant>
ContentLoader::ReadMappingAttributes(const Node* element, const std::string& paramName, SPredefinedInfo& info)
{
    MappingAttributes attributes;
    attributes.mTagName = std::string(NameOf(element));
    attributes.mMapping = FindAttribute(element, "mapping");
    attributes.mMin = FindAttribute(element, "mapping-min");
    attributes.mMax = FindAttribute(element, "mapping-max");
    attributes.mPrecision = FindAttribute(element, "mapping-precision");
    attributes.mPrecisionFineTune = FindAttribute(element, "mapping-precision-finetune");
    attributes.mFlipped = FindAttribute(element, "mapping-flipped");
    attributes.mTable = FindAttribute(element, "mapping-table");
    return BuildMapping(attributes, paramName, info);
}

void ContentLoader::ReadVersionedMappings(const Node* paramNode, const std::string& fullName, bool hasOwnMapping,
                                          SPredefinedInfo& info, ParameterDescriptor& descriptor)
{
    bool read = false;
    for (const Node* child = paramNode->first_node("mapping"); child; child = child->next_sibling("mapping")) {
        if (hasOwnMapping)
            throw CException(fullName + ": can't have <mapping> child node if the param already has mapping attributes",
                             __FILE__, __LINE__);
        VersionedDefinition entry(ReplaceStringConstants(ValueOf(RequireAttribute(child, "version", fullName)), info));
        std::optional<PotardMappingVariant> mapping = ReadMappingAttributes(child, fullName, info);
        if (!mapping)
            throw CException(fullName + ": missing mapping info in <mapping> child node.", __FILE__, __LINE__);
        if (!descriptor.mVersionedDefinitions.empty() &&
            entry.mVersion < descriptor.mVersionedDefinitions.back().mVersion)
            throw CException("Versionned mappings must be ordered by version number", __FILE__, __LINE__);
        entry.mMapping = *mapping;
        descriptor.mVersionedDefinitions.push_back(std::move(entry));
        read = true;
    }
    if (read)
        descriptor.mMapping = descriptor.mVersionedDefinitions.back().mMapping;
}

void ContentLoader::ApplyMappedDefaultValue(std::string_view text, ParameterDescriptor& descriptor)
{
    const float value = NormalizeMappedDefault(text, descriptor.mMapping, descriptor.mName);
    descriptor.mDefaultValue = ParamValue::FromFloat(value);
    descriptor.mResetValueNorm = value;
}

float ContentLoader::NormalizeMappedDefault(std::string_view text, const PotardMappingVariant& mapping,
                                            const std::string& paramName)
{
    float value = static_cast<float>(std::atof(std::string(text).c_str()));
    if (!std::isfinite(value))
        throw CException("Param " + paramName + ": defaultvalmapped `" + std::string(text) +
                             "` is not a finite number.",
                         __FILE__, __LINE__);
    return NormalizeMappedValue(value, mapping);
}

float ContentLoader::NormalizeMappedValue(float value, const PotardMappingVariant& mapping)
{
    if (!mapping.IsCustom()) {
        const float minimum = mapping.GetMin();
        const float maximum = mapping.GetMax();
        value = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
        value = maximum == minimum ? 0.0f : (value - minimum) / (maximum - minimum);
    }
    value = mapping.Mapping().Unmap(value);
    if (mapping.IsFlipped())
        value = 1.0f - value;
    return std::clamp(value, 0.0f, 1.0f);
}

void ContentLoader::ReadMappingRoles(const Node* paramNode, const std::string& fullName, SPredefinedInfo& info,
                                     ParameterDescriptor& descriptor)
{
    ReadMappingSource(paramNode, fullName, info, descriptor);
    ReadMappingParamRole(paramNode, fullName, descriptor);
    ReadValueRoles(paramNode, fullName, info, descriptor);
    ReadMacroNameRole(paramNode, fullName, descriptor);
}

} // namespace Ondrel::WrapperLib
