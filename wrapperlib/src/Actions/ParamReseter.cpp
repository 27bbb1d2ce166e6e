#include "Actions/ParamReseter.h"

#include "Actions/SelectedItemIndex.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "OndrelProcessor/content/ContentLoader.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "text/StringUtils.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Ondrel::WrapperLib {
namespace {

using Node = rapidxml::xml_node<char>;
using JuceOndrelLib::DeclarativeUI::SShared;

constexpr float kNoLimit = std::numeric_limits<float>::max();

bool Has(const Node& node, const char* name)
{
    return node.first_attribute(name) != nullptr;
}

std::string Text(const Node& node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute(name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

[[noreturn]] void Fail(const std::string& message)
{
    throw CException(message, __FILE__, __LINE__);
}

std::string Quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

std::string Ticked(const std::string& text)
{
    return "`" + text + "`";
}

size_t ItemCount(const ParameterDescriptor& descriptor)
{
    return descriptor.mItemList != nullptr ? descriptor.mItemList->mItemNames.size() : 0;
}

// A C decimal integer of a byte, else the message.
uint8_t ByteOf(const std::string& text, const std::string& message)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 0 || value > 255)
        Fail(message);
    return static_cast<uint8_t>(value);
}

// The ids a "param" node names; a name of no parameter of the part is refused,
// also where a range would run past the part's parameters.
std::vector<uint32_t> ReadParamIds(const Node& param, const ParamNameToId& nameToId, BaseController& controller,
                                   SShared& shared)
{
    const bool named = Has(param, "name");
    const bool ranged = Has(param, "first") && Has(param, "nb");
    if (named == (Has(param, "first") || Has(param, "nb")) || (!named && !ranged))
        Fail("[ParamReseter] param must either have a " + Quoted("name") + " attribute, or have the " +
             Quoted("first") + " and " + Quoted("nb") + " attributes.");
    const std::string name = shared.ReplaceConstants(Text(param, named ? "name" : "first"));
    const uint32_t first = nameToId(name);
    if (first == ParamIds::kInvalid)
        Fail("[ParamReseter] param not found: " + name);
    if (named)
        return {first};
    const int count =
        XMLUtils::GetAttribute<int>("nb", &param, nullptr, shared.mNumericConstants, 0,
                                    std::numeric_limits<int>::max());
    std::vector<uint32_t> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(first + static_cast<uint32_t>(i));
    if (count > 1 && controller.GetParameter(ids.back()) == nullptr)
        Fail("[ParamReseter] param not found: " + name + "+" + std::to_string(count - 1));
    return ids;
}

void ReadParams(Node& parent, ParamReseter::Resets& resets, const ParamNameToId& nameToId,
                BaseController& controller, SShared& shared)
{
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        &parent, shared, "param",
        [&](Node* param) {
            for (const uint32_t id : ReadParamIds(*param, nameToId, controller, shared)) {
                const ParameterDescriptor& descriptor = controller.GetParamDescriptor(id);
                if (descriptor.mDefaultValue.IsFloat())
                    resets.mFloatResets.emplace_back(id, ParamReseter::ReadDefaultValue(descriptor, *param, shared));
                else
                    resets.mDataResets.emplace_back(id, ParamReseter::ReadDataResetValue(descriptor, *param));
            }
        },
        0);
}

} // namespace

ParamReseter::ParamReseter(const Settings& settings, std::vector<ChildResets> children, Resets all,
                           BaseController* controller)
    : mAll(std::move(all)), mMasterId(settings.mMasterId), mChildren(std::move(children)),
      mBypassOnUndoRedo(settings.mBypassOnUndoRedo), mController(controller),
      mBypassParamId(settings.mBypassParamId)
{
    mController->GetParamInterface(mMasterId, this);
    if (mBypassParamId != ParamIds::kInvalid)
        mController->GetParamInterface(mBypassParamId, this);
}

std::unique_ptr<ParamReseter> ParamReseter::Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                                   const ParamNameToId& nameToId, BaseController* controller,
                                                   JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    Settings settings{};
    settings.mMasterId = nameToId(XMLUtils::GetRequiredAttributeString(shared, "src", &node));
    if (settings.mMasterId == ParamIds::kInvalid)
        Fail("[ParamReseter] master param not found");
    settings.mBypassParamId =
        Has(node, "bypass-param") ? nameToId(shared.ReplaceConstants(Text(node, "bypass-param"))) : ParamIds::kInvalid;
    const ParameterDescriptor& master = controller->GetParamDescriptor(settings.mMasterId);
    if (master.mItemList == nullptr)
        Fail("[ParamReseter] SrcParam must be discrete: " + master.mName + " [" + tag + "]");
    const std::vector<std::string>& items = master.mItemList->mItemNames;

    std::vector<ChildResets> children;
    Resets all;
    Node& element = const_cast<Node&>(node);
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        &element, shared, "",
        [&](Node* child) {
            const std::string childTag(child->name(), child->name_size());
            if (childTag == "child") {
                ChildResets& record = children.emplace_back();
                record.mName = XMLUtils::GetRequiredAttributeString(shared, "name", child);
                if (std::find(items.begin(), items.end(), record.mName) == items.end())
                    Fail("[ParamReseter] Child name:  " + record.mName + " not in params names.");
                ReadParams(*child, record, nameToId, *controller, shared);
            } else if (childTag == "all") {
                ReadParams(*child, all, nameToId, *controller, shared);
            } else {
                Fail("[ParamReseter] Unknown node " + childTag);
            }
        },
        0);
    if (children.size() != items.size())
        Fail("[ParamReseter] Number of child:  " + std::to_string(children.size()) +
             " != Numbers of param values: " + std::to_string(items.size()));
    const rapidxml::xml_attribute<char>* undo = node.first_attribute("bypass-on-undo-redo");
    settings.mBypassOnUndoRedo = undo != nullptr && XMLUtils::ReadBoolAttribute(undo, tag, shared);
    return std::make_unique<ParamReseter>(settings, std::move(children), std::move(all), controller);
}

float ParamReseter::ReadDefaultValue(const ParameterDescriptor& descriptor, const rapidxml::xml_node<char>& param,
                                     const JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    const int given = int(Has(param, "defaultvalnorm")) + int(Has(param, "defaultvalmapped")) +
                      int(Has(param, "default_item"));
    if (given > 1)
        Fail("[ParamReseter] param " + descriptor.mName + ": " + Quoted("defaultvalnorm") + ", " +
             Quoted("defaultvalmapped") + ", and " + Quoted("default_item") + " are exclusive.");
    const auto& constants = shared.mNumericConstants;
    if (Has(param, "defaultvalnorm"))
        return XMLUtils::GetAttribute<float>("defaultvalnorm", &param, nullptr, constants, 0.0f, kNoLimit);
    if (Has(param, "defaultvalmapped"))
        return ContentLoader::NormalizeMappedValue(
            XMLUtils::GetAttribute<float>("defaultvalmapped", &param, nullptr, constants, 0.0f, kNoLimit),
            descriptor.mMapping);
    if (Has(param, "default_item")) {
        const int item = XMLUtils::GetAttribute<int>("default_item", &param, nullptr, constants, 0,
                                                     std::numeric_limits<int>::max());
        const size_t count = ItemCount(descriptor);
        if (item < 0 || static_cast<size_t>(item) >= count)
            Fail("[ParamReseter] " + descriptor.mName + ": default_item " + std::to_string(item) +
                 " invalid. Parameter has " + std::to_string(count) + " discrete values.");
        return count == 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(count - 1);
    }
    return descriptor.mDefaultValue.GetFloat();
}

std::vector<uint8_t> ParamReseter::ReadDataResetValue(const ParameterDescriptor& descriptor,
                                                      const rapidxml::xml_node<char>& param)
{
    if (!Has(param, "datainitval"))
        Fail("[ParamReseter] When using data, you must provide a data reset value.");
    const std::string value = Text(param, "datainitval");
    const std::string type = Has(param, "datainitype") ? Text(param, "datainitype") : "float";
    const size_t size = descriptor.mDefaultValue.GetSize();
    std::vector<uint8_t> block(size, 0);
    if (type == "byte") {
        std::fill(block.begin(), block.end(), ByteOf(value, "byte datainitval must be between 0 and 255."));
    } else if (type == "float") {
        if (size % 4 != 0)
            Fail("When using datainitval, the datasize should be a multiple of " + std::to_string(4));
        const float number = std::strtof(value.c_str(), nullptr);
        for (size_t offset = 0; offset < size; offset += sizeof number)
            std::memcpy(block.data() + offset, &number, sizeof number);
    } else if (type == "bytes") {
        std::vector<std::string> tokens;
        StringUtils::Split(value, tokens, ",", false);
        if (tokens.size() != size)
            Fail("bytes datainitval : you need to provide as many values as there are bytes in the data. Expected " +
                 Ticked(std::to_string(size)) + " but found " + Ticked(std::to_string(tokens.size())));
        for (size_t i = 0; i < size; ++i)
            block[i] = ByteOf(tokens[i], "bytes datainitval must be between 0 and 255 (received token " +
                                             Ticked(tokens[i]) + " at index " + std::to_string(i) + ")");
    }
    return block;
}

bool ParamReseter::IsActedUpon(uint32_t source) const
{
    // Loads, states, GUI builds and restored values are not the user choosing an item.
    return !mBypassed && !mController->IsPresetLoadingFlag() && !mController->IsBusy() &&
           source != static_cast<uint32_t>(BaseController::kSourceStoreOnly) &&
           source != static_cast<uint32_t>(BaseController::kSourceLockedRestore) &&
           !(mBypassOnUndoRedo && mController->GetUndoSystem().IsApplying());
}

void ParamReseter::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    if (id == mBypassParamId) {
        const float bypass = value.GetFloat();
        mBypassed = value.IsFloat() && !(bypass < 0.5f);
        return;
    }
    if (id != mMasterId)
        return;
    if (!IsActedUpon(source)) {
        mLastMasterValue = value.GetFloat();
        return;
    }
    const float master = value.GetFloat();
    if (value.IsFloat() && !(master < mLastMasterValue) && !(master > mLastMasterValue))
        return;
    mLastMasterValue = master;
    const ParameterDescriptor& descriptor = mController->GetParamDescriptor(mMasterId);
    // Without items no child can serve; the changes' own resets still apply.
    if (const size_t count = ItemCount(descriptor); count > 0) {
        const std::string& item = descriptor.mItemList->mItemNames[SelectedItemIndex(master, count)];
        const auto child = std::find_if(mChildren.begin(), mChildren.end(),
                                        [&](const ChildResets& record) { return record.mName == item; });
        if (child != mChildren.end())
            Write(*child, source);
    }
    Write(mAll, source);
}

void ParamReseter::Write(const Resets& resets, uint32_t source)
{
    const auto tag = static_cast<int32_t>(source);
    for (const auto& [id, reset] : resets.mFloatResets) {
        ParamValue value = ParamValue::FromFloat(reset);
        mController->SetParamValue(tag, id, value);
    }
    for (const auto& [id, bytes] : resets.mDataResets) {
        ParamValue value = ParamValue::FromData(bytes.data(), bytes.size());
        mController->SetParamValue(tag, id, value);
    }
}

} // namespace Ondrel::WrapperLib
