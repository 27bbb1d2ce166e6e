#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "UIBuilder.h"
#include "UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "Utils/XMLConstants.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

using Node = rapidxml::xml_node<char>;

constexpr std::string_view kBlockIndex = "BLOCK_IDX";

std::string RequiredText(const Node* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
    return {attribute->value(), attribute->value_size()};
}

void DefineIfMissing(SShared& shared, const char* name, double value)
{
    shared.mNumericConstants.emplace(name, value);
}

int VariationCount(const std::vector<std::string>& ids)
{
    std::set<long> distinct{0};
    for (const std::string& id : ids)
        distinct.insert(std::strtol(id.c_str(), nullptr, 10));
    int total = 0;
    for (const long id : distinct)
        if (const auto* variation = InstrumentCatalogue::FindVariation(static_cast<int32_t>(id)))
            total += static_cast<int>(variation->variationNames.size());
    return total;
}

void CheckReservedMacro(const std::string& name, bool braceSyntax)
{
    if (braceSyntax) {
        if (name == kBlockIndex)
            throw Ondrel::CException("Constant BLOCK_IDX is reserved by ParamBlockSelector.", __FILE__, __LINE__);
        return;
    }
    if (name.find(kBlockIndex) != std::string::npos || std::string_view(kBlockIndex).find(name) != std::string::npos)
        throw Ondrel::CException("Constant " + name + " conflicts with macro BLOCK_IDX reserved by ParamBlockSelector.",
                                 __FILE__, __LINE__);
}

} // namespace

bool UIBuilder::BuildConstantsAndMacrosNode(Node* node, bool withBuiltIns)
{
    const auto start = std::chrono::steady_clock::now();
    if (withBuiltIns)
        DefineBuiltIns();
    bool result = true;
    if (node != nullptr)
        UIBuilderUtils::ForEachChildNode(
            node, mShared, {}, [this, &result](Node* child) { ReadConstant(child, result); }, 0);
    mConstantsBuildTime +=
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    return result;
}

void UIBuilder::DefineBuiltIns()
{
    for (const char* name : {"PW", "PH", "PXB", "PXE", "PYB", "PYE", "FILL"})
        mShared.mNumericConstants[name] = 0.0;
    const std::vector<std::string>* ids = mPresetManager ? mPresetManager->GetInstrumentIdList() : nullptr;
    if (ids != nullptr && mShared.mSlotIndex == 0) {
        DefineIfMissing(mShared, "INSTRUMENTS_NB", static_cast<double>(ids->size() + 1));
        DefineIfMissing(mShared, "VARIATIONS_NB", VariationCount(*ids));
    }
    DefineIfMissing(mShared, "__HOSTED__", mShared.mHosted ? 1.0 : 0.0);
    DefineIfMissing(mShared, "SOUND_DESIGN_MODE", mPresetManager && mPresetManager->IsSoundDesignMode() ? 1.0 : 0.0);
    XMLUtils::AddStringConstant(mShared, "PRODUCT_NAME", GetProductName(), true);
}

void UIBuilder::ReadConstant(Node* child, bool& result)
{
    const std::string tag(child->name(), child->name_size());
    if (tag == "xmlfile") {
        ReadXmlFileNode(child);
        return;
    }
    const std::string name = RequiredText(child, "name");
    if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
        throw Ondrel::CException("Constants can't begin with a '-' or a number: " + name, __FILE__, __LINE__);
    bool ignore = name == "__SKIN__";
    if (!ignore)
        if (const auto* flag = child->first_attribute("ignore-if-exists"))
            ignore = std::string_view(flag->value(), flag->value_size()) == "1";

    if (tag == "double") {
        const std::string text =
            child->first_attribute("param") ? ParameterBoundValue(child, name) : RequiredText(child, "value");
        const double value = text.empty() ? 0.0 : ArithmeticExpression(text).Evaluate(mShared.mNumericConstants);
        XMLUtils::AddDoubleConstant(mShared, name, ignore, value);
    } else if (tag == "color") {
        XMLUtils::AddColourConstant(mShared, name, AColour::ColourFromString(mShared, RequiredText(child, "value")),
                                    ignore);
    } else if (tag == "string") {
        ReadStringConstant(child, name, ignore);
    } else {
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "[XML] Constants Node not existing ", tag,
                                                 " title = ", name);
        result = false;
    }
}

void UIBuilder::ReadStringConstant(Node* child, const std::string& name, bool ignore)
{
    CheckReservedMacro(name, mShared.mVariableSyntax);
    if (name == "__SKIN__")
        return ReadSkinConstant(child);
    if (name == "__SIZE__")
        return ReadSizeConstant(child, name);
    std::string text;
    if (child->first_attribute("param") == nullptr)
        text = mShared.ReplaceConstants(RequiredText(child, "value"));
    else
        text = mShared.BasicShared::ReplaceConstants(ParameterBoundValue(child, name));
    XMLUtils::AddStringConstant(mShared, name, text, ignore);
}

void UIBuilder::ReadSkinConstant(Node* child)
{
    if (mShared.mSkins.empty()) {
        CSingleton<CLog>::GetInstance()->LogArgs(
            "gui", CLog::kNotice,
            "[UIBuilder] Found __SKIN__ macro definition but no skins are available. Let's ignore it.");
        return;
    }
    if (!mShared.mCurrentSkin.empty())
        return;
    const std::string skin = mShared.BasicShared::ReplaceConstants(RequiredText(child, "value"));
    const bool known = std::any_of(mShared.mSkins.begin(), mShared.mSkins.end(),
                                   [&skin](const Skin& candidate) { return candidate.mName == skin; });
    if (!known)
        throw Ondrel::CException("[UIBuilder] Default value for __SKIN__ macro is not a valid skin (" + skin + ")",
                                 __FILE__, __LINE__);
    mShared.mCurrentSkin = skin;
    XMLUtils::AddStringConstant(mShared, "__SKIN__", skin, true);
    std::string stored;
    if (mShared.mSlotIndex == 0 && mPresetManager != nullptr && !mPresetManager->GetSlotText("__SKIN__", stored, 0))
        mPresetManager->SetSlotText("__SKIN__", skin, true, 0);
}

void UIBuilder::ReadSizeConstant(Node* child, const std::string& name)
{
    if (!mShared.mCurrentSizeText.empty())
        return;
    mShared.mSizeParamId = ReadParamId(child, name);
    if (!mSizeParamController)
        mSizeParamController.reset(CreateParameterController(mShared.mSizeParamId, nullptr, nullptr));
    if (!mSizeParamController)
        throw Ondrel::CException("__SIZE__: no parameter " + std::to_string(mShared.mSizeParamId), __FILE__, __LINE__);
    mShared.mCurrentSizeText = mSizeParamController->GetValueText();
}

int UIBuilder::ReadParamId(Node* child, const std::string& name)
{
    return ParametersAttributes::GetParameterAttribute(child, name, child->first_attribute("param"), mShared).id;
}

std::string UIBuilder::ParameterBoundValue(Node* child, const std::string& name)
{
    const int id = ReadParamId(child, name);
    const std::unique_ptr<IParameterController> controller(CreateParameterController(id, nullptr, nullptr));
    if (!controller)
        throw Ondrel::CException("Constant " + name + ": no parameter " + std::to_string(id), __FILE__, __LINE__);
    const int count = controller->GetItemCount();
    const int index = controller->GetItemIndex();
    std::string value;
    int position = 0;
    for (const Node* item = child->first_node(); item != nullptr; item = item->next_sibling()) {
        if (item->type() != rapidxml::node_element)
            continue;
        const std::string text = RequiredText(item, "val");
        if (position++ == index)
            value = text;
    }
    if (position != count)
        throw Ondrel::CException("Number of values node of constant " + name +
                                     " doesn't match with nb of discrete values of param " + controller->GetName() +
                                     " : " + std::to_string(position) + " vs " + std::to_string(count) + " ",
                                 __FILE__, __LINE__);
    return value;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
