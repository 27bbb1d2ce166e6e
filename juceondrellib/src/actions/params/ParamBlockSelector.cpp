#include "ParamBlockSelector.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLAttributeCursor.h"
#include "xml/XMLUtils.h"
#include "ActionAttributes.h"
#include "ParamBlockTemplate.h"
#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IViewControlled;
using DeclarativeUI::ParamId;
using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kTag = "param_block_selector";
constexpr int kMaxInt = std::numeric_limits<int>::max();

[[noreturn]] void Fail(const std::string& text)
{
    throw Ondrel::CException(text, __FILE__, __LINE__);
}

int ReadInt(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared, const char* name,
            int fallback)
{
    return XMLUtils::GetAttribute<int>(name, node, nullptr, shared.mNumericConstants, fallback, kMaxInt);
}

std::string Title(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    const auto* title = node->first_attribute("title");
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", kTag);
    return shared.ReplaceConstants(std::string(title->value(), title->value_size()));
}

// Every "exclude" of the node, expanded, cut at commas, each piece expanded again.
std::vector<std::string> ExcludedNames(const rapidxml::xml_node<char>& node, const DeclarativeUI::SShared& shared)
{
    std::vector<std::string> names;
    for (const auto& attribute : XMLUtils::FindAttribute(node, "exclude", std::strlen("exclude")))
        for (const std::string& piece :
             ParamBlockTemplate::Split(shared.ReplaceConstants(XMLUtils::AttributeValue(attribute))))
            names.push_back(shared.ReplaceConstants(piece));
    return names;
}

} // namespace

ParamBlockSelector* ParamBlockSelector::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    const auto attributes = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    ParamId controllingId = attributes.paramId;
    if (controllingId == DeclarativeUI::kNoParamId && !attributes.paramIds.empty())
        controllingId = attributes.paramIds.front();

    const int startValue = ReadInt(node, shared, "start-value", 1);
    if (startValue < 0)
        Fail(name + ": invalid start value.");
    if (startValue > 8)
        Fail(name + ": can't have a start value greater than 8 (the code needs to be changed).");

    const ParamBlockTemplate::Request request{name,
                                              shared,
                                              kTag,
                                              __FILE__,
                                              static_cast<char>('0' + startValue),
                                              static_cast<char>('0' + startValue + 1),
                                              true};
    std::vector<Block> blocks;
    const auto add = [&](const std::string& text) {
        const ParamBlockTemplate::Family family = ParamBlockTemplate::Resolve(request, text);
        blocks.push_back({family.firstId, static_cast<int32_t>(family.size)});
    };
    for (const auto& attribute : XMLUtils::FindAttribute(*node, "block-start-param", std::strlen("block-start-param")))
        for (const std::string& piece : ParamBlockTemplate::Split(XMLUtils::AttributeValue(attribute)))
            add(piece);
    for (auto* child = node->first_node("block"); child != nullptr; child = child->next_sibling("block")) {
        const auto* attribute = child->first_attribute("block-start-param");
        XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, "block-start-param", kTag);
        add(XMLUtils::AttributeValue(*attribute));
    }
    if (blocks.empty())
        Fail(name + ": param_block_selector needs at least one block-start-param attribute.");

    const bool firstItemNone = ActionAttributes::ReadBool(node, shared, "param-first-item-none", false);
    const bool ignoreOutside = ActionAttributes::ReadBool(node, shared, "ignore-params-outside-block-range", false);
    auto selector = std::make_unique<ParamBlockSelector>(name, shared.mGenerator, controllingId, std::move(blocks),
                                                         firstItemNone, ignoreOutside);
    const int itemCount = selector->GetEntries().empty() || !selector->GetEntries().front().controller
                              ? 0
                              : selector->GetEntries().front().controller->GetItemCount();
    for (const Block& block : selector->mBlocks) {
        const int64_t span = static_cast<int64_t>(block.mSize) * itemCount;
        if (span > kMaxInt)
            Fail(name + ": Block size is way too big, there must be a problem in the parameters you gave.");
    }
    if (const int maxBlock = ReadInt(node, shared, "max-block", 0); maxBlock > 0)
        selector->mMaxBlockIdx = maxBlock - 1;
    selector->ReadTargets(node, shared);
    return selector.release();
}

ParamBlockSelector::ParamBlockSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                       ParamId controllingId, std::vector<Block> blocks, bool firstItemNone,
                                       bool ignoreOutsideBlocks)
    : IViewControlled(generator, {controllingId}, nullptr),
      mBlockUpdating(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mBlockUpdated(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mBlocks(std::move(blocks)),
      mParamFirstItemNone(firstItemNone),
      mIgnoreParamsOutsideBlockRange(ignoreOutsideBlocks)
{
    this->name = name;
    RegisterSignal("BlockUpdated", DeclarativeUI::e_void_void, mBlockUpdated.get());
    RegisterSignal("BlockUpdating", DeclarativeUI::e_void_int, mBlockUpdating.get());
}

ParamBlockSelector::~ParamBlockSelector() = default;

void ParamBlockSelector::ReadTargets(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, {},
        [&](rapidxml::xml_node<char>* child) {
            const std::string_view tag(child->name(), child->name_size());
            if (tag == "smartcomponent") {
                const std::string title = Title(child, shared);
                const auto found = shared.mComponents.find(title);
                if (found == shared.mComponents.end() || found->second == nullptr)
                    Fail(name + ": smartcomponent " + title + " not found.");
                const bool includeChildren = ActionAttributes::ReadBool(child, shared, "include-children", false);
                auto* view = dynamic_cast<IViewControlled*>(found->second);
                if (!includeChildren && view == nullptr)
                    Fail(name + ": if include-children is false, smartcomponent \"" + title +
                         "\" must be a IViewControlled.");
                if (view != nullptr)
                    AddTarget(title, view);
                const std::vector<std::string> excluded = ExcludedNames(*child, shared);
                if (!excluded.empty() && !includeChildren)
                    Fail(name + ": exclude is accepted only if include-children is true");
                if (includeChildren)
                    AddTargetChildren(*found->second, excluded);
            } else if (tag == "action") {
                const std::string title = Title(child, shared);
                const auto found = shared.mActions.find(title);
                if (found == shared.mActions.end() || found->second == nullptr)
                    Fail(name + ": action " + title + " not found.");
                auto* view = dynamic_cast<IViewControlled*>(found->second);
                if (view == nullptr)
                    Fail(name + ": action \"" + title + "\" is not a IViewControlled.");
                if (child->first_attribute("include-children") != nullptr)
                    Fail(name + ": include-children is not accepted on actions.");
                AddTarget(title, view);
            }
        },
        0);
}

void ParamBlockSelector::AddTarget(const std::string& targetName, IViewControlled* view)
{
    Target target{view, {}, {}};
    for (std::size_t i = 0; i < view->GetEntries().size(); ++i) {
        const ParamId id = view->GetParamIdFromIdx(static_cast<int>(i));
        const Block* family = nullptr;
        for (const Block& block : mBlocks) {
            if (block.mFirstParamId > id || id - block.mFirstParamId >= static_cast<uint32_t>(block.mSize))
                continue;
            if (family != nullptr)
                Fail(name + ": blocks managed by the same param_block_selector can't overlap !");
            family = &block;
        }
        if (family == nullptr && id != DeclarativeUI::kNoParamId && !mIgnoreParamsOutsideBlockRange)
            Fail("ParamBlockSelector '" + name + "': Bad parameter in target \"" + targetName + "\":\n  Got param " +
                 view->GetParamName(id) + " (id " + std::to_string(id) + ").\n  But expected a param " +
                 DescribeBlocks() + "  You might want to add \"" + targetName +
                 "\" to the exclude list, or check the block-start-param attributes.\n");
        target.mBlockOfParam.push_back(family);
        target.mInBlock.push_back(family != nullptr);
    }
    mTargets.push_back(std::move(target));
}

void ParamBlockSelector::AddTargetChildren(const SmartComponent& component, const std::vector<std::string>& excluded)
{
    for (const SmartComponent::SmartChildEntry& child : component.GetSmartChildren()) {
        if (!child.child || std::find(excluded.begin(), excluded.end(), child.name) != excluded.end())
            continue;
        if (auto* view = dynamic_cast<IViewControlled*>(child.child.get()))
            AddTarget(child.name, view);
        AddTargetChildren(*child.child, excluded);
    }
}

std::string ParamBlockSelector::DescribeBlocks()
{
    const auto nameOf = [this](uint32_t id) {
        DeclarativeUI::IParameterControllerGenerator* generator = GetGenerator();
        const std::unique_ptr<DeclarativeUI::IParameterController> controller(
            generator == nullptr ? nullptr : generator->CreateParameterController(static_cast<int>(id), nullptr, nullptr));
        return controller == nullptr ? std::string() : controller->GetName();
    };
    std::string text;
    for (const Block& block : mBlocks) {
        if (!text.empty())
            text += "  or ";
        const uint32_t next = block.mFirstParamId + static_cast<uint32_t>(block.mSize);
        text += "between " + nameOf(block.mFirstParamId) + " (id " + std::to_string(block.mFirstParamId) + ") and " +
                nameOf(next) + " (id " + std::to_string(next) + ").\n";
    }
    return text;
}

void ParamBlockSelector::UpdateViewFromModel(ParamId id)
{
    if (id != GetParamIdFromIdx(0))
        return;
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    int index = controller->GetItemIndex();
    if (mParamFirstItemNone) {
        if (index == 0)
            return;
        --index;
    }
    if (index == mCurrentBlockIdx)
        return;
    if (mMaxBlockIdx < 0 || index <= mMaxBlockIdx)
        SelectBlockIndex(index);
}

void ParamBlockSelector::Shift(const Target& target, int step)
{
    IViewControlled& view = *target.mView;
    const auto deltaOf = [&target, step](int i) {
        const Block* block = target.mBlockOfParam[static_cast<std::size_t>(i)];
        return block == nullptr ? 0u : static_cast<uint32_t>(step * block->mSize);
    };
    if (!mIgnoreParamsOutsideBlockRange) {
        if (mBlocks.size() == 1)
            view.OffsetParamIds(static_cast<uint32_t>(step * mBlocks.front().mSize));
        else
            view.OffsetParamIdsBy(deltaOf);
        return;
    }
    for (std::size_t i = 0; i < target.mInBlock.size() && i < view.GetEntries().size(); ++i) {
        const ParamId id = view.GetParamIdFromIdx(static_cast<int>(i));
        if (target.mInBlock[i] && id != DeclarativeUI::kNoParamId)
            view.SetParamIdForIndex(static_cast<int>(i), id + deltaOf(static_cast<int>(i)), false);
    }
    view.RefreshAllParams();
}

void ParamBlockSelector::SelectBlockIndex(int index)
{
    (*mBlockUpdating)(1);
    const int step = index - mCurrentBlockIdx;
    for (const Target& target : mTargets)
        Shift(target, step);
    mCurrentBlockIdx = index;
    (*mBlockUpdating)(0);
    (*mBlockUpdated)();
}

void ParamBlockSelector::onAllGUILoaded()
{
    for (const Target& target : mTargets) {
        auto* editor = dynamic_cast<BasicMultiPointEnvelopEditor*>(target.mView->GetOwner());
        if (editor == nullptr)
            editor = dynamic_cast<BasicMultiPointEnvelopEditor*>(target.mView);
        if (editor == nullptr)
            continue;
        if (!DeclarativeUI::SignalConnector(*this, *editor).Connect("BlockUpdating", "UpdatingParamBlock"))
            throw Ondrel::CException("Cannot connect signal BlockUpdating from ParamBlockSelector to slot "
                                     "UpdatingParamBlock from BasicMultiPointEnvelopEditor",
                                     __FILE__, __LINE__);
    }
}

} // namespace Ondrel::JuceOndrelLib
