// The "combobox" element: its creator, its attribute reader (display order,
// exclusions, disabled and renamed values, sub-menus) and its attribute map.
#include "widgets/lists/Combobox.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "text/StringUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;

namespace {

std::vector<std::string> SplitDroppingEmpty(const std::string& text, const char* separator)
{
    std::vector<std::string> parts;
    StringUtils::Split(text, parts, separator, false);
    return parts;
}

// The position of a role among the element's named parameters; none: -1.
int FindRole(const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters, const std::string& role)
{
    // paramNames and paramIds are read as parallel lists: the position of a name is also the
    // position of its id.
    const auto found = std::find(parameters.paramNames.begin(), parameters.paramNames.end(), role);
    if (found == parameters.paramNames.end())
        return -1;
    const auto index = static_cast<std::size_t>(found - parameters.paramNames.begin());
    // The two lists may differ in length. A role found third when there are just two ids has no id
    // and counts as absent, which keeps the paramIds lookups in Create within range.
    return index < parameters.paramIds.size() ? static_cast<int>(index) : -1;
}

} // namespace

// Tokens are separated by "_", and each is one index or an inclusive range, so "0_3-5" gives 0, 3,
// 4, 5. Duplicates are kept and count towards valueCount, the largest number of entries the result
// may have. The indexes themselves are not compared with valueCount here; AddSubMenu does that for
// each one it receives. A token that does not start with a number makes std::stoi throw its own
// exception, not a CException.
std::vector<int> Combobox::ExpandIndexList(const std::string& text, const std::string& name, std::size_t valueCount,
                                           const char* function)
{
    const auto notWellFormed = [&](const std::string& detail) {
        return CException("display-order " + text + " attribute on component " + name + " not well formed" + detail,
                          function, __LINE__);
    };
    // The function name is more than text for the error message: it also turns on the stricter
    // range check below, so the string AddSubMenu passes and the one compared here must stay the
    // same.
    const bool subMenu = std::string_view(function) == "AddSubMenu";
    std::vector<int> indices;
    for (const std::string& token : SplitDroppingEmpty(text, "_")) {
        const std::size_t dash = token.find('-');
        if (dash == std::string::npos) {
            // The standard conversion: leading blanks, a sign, the leading digits.
            indices.push_back(std::stoi(token));
            continue;
        }
        const int first = std::stoi(token.substr(0, dash));
        const int last = std::stoi(token.substr(dash + 1));
        // std::stoi ignores whatever follows the digits, so the range is written back and compared
        // with the token: "1-3x" and "01-3" both read as 1 and 3, rebuild to "1-3" and are
        // refused. "3--2" does rebuild, from 3 and -2; for a display order it is an empty range,
        // for a sub-menu an error.
        if (token != std::to_string(first) + "-" + std::to_string(last) || (subMenu && last < 0))
            throw notWellFormed("");
        // A descending range such as "5-3" passes the check above and adds nothing.
        for (int i = first; i <= last; ++i) {
            indices.push_back(i);
            // Stops one entry past the limit, which is enough for the size test after the loops to
            // throw. With 4 values, "0-2000000000" ends after 5 entries instead of filling the
            // memory.
            if (indices.size() > valueCount)
                break;
        }
        if (indices.size() > valueCount)
            break;
    }
    if (indices.size() > valueCount)
        throw notWellFormed(" (idxVstX_idxVstY_...)");
    return indices;
}

// An element with a "main-param" role gets that parameter and, if named, the "additional-param" as
// its second one. Without the main role an additional one is not looked for, and the box gets a
// single parameter.
std::unique_ptr<Combobox> Combobox::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const int main = FindRole(parameters, "main-param");
    if (main >= 0) {
        std::vector<ParamId> ids{parameters.paramIds[static_cast<std::size_t>(main)]};
        const int additional = FindRole(parameters, "additional-param");
        if (additional >= 0)
            ids.push_back(parameters.paramIds[static_cast<std::size_t>(additional)]);
        auto box = std::make_unique<Combobox>(name, shared.mGenerator, ids);
        box->SetComboboxAttributes(node, shared, parameters, false);
        if (additional >= 0) {
            // ids.back() is the additional parameter, since it was pushed second. The call has to
            // follow SetComboboxAttributes, which sets up the parameter controllers.
            box->CheckParameterStepCount(ids.back(), 2);
            box->mHasAdditionalParameter = true;
        }
        return box;
    }
    // The element's single id wins; when it is unset the first listed id is taken, and with no ids
    // at all kNoParamId goes through. The vector built below therefore has exactly one element in
    // each case.
    const ParamId first = parameters.paramId != kNoParamId || parameters.paramIds.empty() ? parameters.paramId
                                                                                          : parameters.paramIds.front();
    auto box = std::make_unique<Combobox>(name, shared.mGenerator, std::vector<ParamId>{first});
    box->SetComboboxAttributes(node, shared, parameters, true);
    return box;
}

// Reads one element's combo-box attributes into a combo box.
class ComboboxXmlReader {
public:
    // The style is looked up once and handed to the attribute lookups of the element itself. The
    // reader keeps references and raw node pointers, so it must not outlive the
    // SetComboboxAttributes call that creates it.
    ComboboxXmlReader(Combobox& box, rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
        : mBox(box), mNode(node), mShared(shared), mName(box.getName().toStdString()),
          mStyle(DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style")))
    {
    }

    void ReadMenuLook()
    {
        const auto& constants = mShared.mNumericConstants;
        // Written only when the attribute is there, so the box otherwise keeps the height it
        // already had. The header and icon flags get the same effect by passing their current
        // value as the fallback.
        if (XMLUtils::GetAttribute("item-height", mNode, mStyle) != nullptr)
            mBox.mItemHeight = XMLUtils::GetAttribute<int>("item-height", mNode, mStyle, constants, -1,
                                                           std::numeric_limits<int>::max());
        mBox.mHeaderShown = XMLUtils::GetBoolAttribute("header", mNode, mStyle, mBox.mHeaderShown, constants);
        mBox.mUsesIcon = XMLUtils::GetBoolAttribute("uses-icon", mNode, mStyle, mBox.mUsesIcon, constants);
        // The colour counts only for a box that uses icons: "bg-active-color" is not even read
        // when "uses-icon" ends up false.
        if (mBox.mUsesIcon)
            mBox.mActiveBackground = AColour::GetOptionalColourAttribute("bg-active-color", mNode, mStyle, mShared)
                                         .value_or(mBox.mActiveBackground);
        const std::string headerName = Text("header-name");
        // An empty name is treated like a missing one, so the XML cannot clear a header name that
        // is already set.
        if (!headerName.empty())
            mBox.mHeaderName = headerName;
    }

    void ReadDisplayOrder()
    {
        const bool hasOrder = XMLUtils::GetAttribute("display-order", mNode, mStyle) != nullptr;
        const bool hasExcluded = XMLUtils::GetAttribute("exclude-elements", mNode, mStyle) != nullptr;
        // Both attributes define the complete display order, one by index and one by text, so
        // having the two together is an error rather than a question of which goes first.
        if (hasOrder && hasExcluded)
            throw CException(mName + ": display-order and exclude-elements are not compatible",
                             "SetComboboxAttributes", __LINE__);
        // The position of a text in this list is the index of its value. The order, the exclusions
        // and the disabled items below all use that index, not the position on screen.
        const std::vector<std::string> texts = ValueTexts();
        if (hasOrder) {
            mBox.SetDisplayOrder(Combobox::ExpandIndexList(Text("display-order"), mName, texts.size(), "SetDisplayOrder"));
        } else if (hasExcluded) {
            const std::vector<std::string> excluded = ListedValueTexts("exclude-elements", texts);
            std::vector<int> order;
            // With the values Off, Low, High and "Low" excluded, the order becomes {0, 2}. The
            // comparison is by text, so values that share an excluded text all drop out.
            for (std::size_t i = 0; i < texts.size(); ++i)
                if (std::find(excluded.begin(), excluded.end(), texts[i]) == excluded.end())
                    order.push_back(static_cast<int>(i));
            mBox.SetDisplayOrder(order);
        }
        if (XMLUtils::GetAttribute("disable-elements", mNode, mStyle) != nullptr) {
            const std::vector<std::string> disabled = ListedValueTexts("disable-elements", texts);
            for (std::size_t i = 0; i < texts.size(); ++i)
                if (std::find(disabled.begin(), disabled.end(), texts[i]) != disabled.end())
                    mBox.SetItemDisabled(static_cast<int>(i), 1);
        }
    }

    void ReadRenamedElements()
    {
        if (XMLUtils::GetAttribute("renamed-elements", mNode, mStyle) == nullptr)
            return;
        const std::vector<std::string> texts = ValueTexts();
        // Filled in a local map and moved into the box at the end, so an entry that throws leaves
        // the previous replacement texts as they were.
        std::unordered_map<std::string, std::string> pairs;
        for (const std::string& entry : SplitDroppingEmpty(Text("renamed-elements"), ";")) {
            const std::vector<std::string> parts = SplitDroppingEmpty(entry, ",");
            // "Low,Soft;High,Loud" gives two pairs. An entry must have exactly two parts, so
            // neither the old nor the new text can contain a comma or a semicolon.
            if (parts.size() != 2)
                throw CException(mName + ": renamed-elements badly formatted", "SetComboboxAttributes", __LINE__);
            if (std::find(texts.begin(), texts.end(), parts[0]) == texts.end())
                throw CException(mName + ": renamed-elements: '" + parts[0] + "' not found in text array.",
                                 "SetComboboxAttributes", __LINE__);
            // When a text is renamed twice, the later entry replaces the earlier one.
            pairs[parts[0]] = parts[1];
        }
        mBox.mReplacementTexts = std::move(pairs);
    }

    void ReadSubMenus()
    {
        DeclarativeUI::UIBuilderUtils::ForEachChildNode(
            mNode, mShared, "submenu",
            [this](rapidxml::xml_node<char>* child) {
                const std::string title = ChildText(child, "title");
                const std::string order = ChildText(child, "display-order");
                // A sub-menu lacking its title or its order is skipped without an error.
                if (!title.empty() && !order.empty())
                    mBox.AddSubMenu(title, order);
            },
            0);
    }

    void ReadBehaviour()
    {
        const auto& constants = mShared.mNumericConstants;
        // These three flags fall back to fixed values, so a missing attribute overwrites what the
        // box had; "align-popup-right" keeps the current value instead.
        mBox.mShowPopup = XMLUtils::GetBoolAttribute("show-popup", mNode, mStyle, true, constants);
        mBox.mUpdateSelectedText = XMLUtils::GetBoolAttribute("update-selected-text", mNode, mStyle, true, constants);
        mBox.mForceNotifyParam = XMLUtils::GetBoolAttribute("force-notify-param", mNode, mStyle, false, constants);
        mBox.mAlignPopupRight =
            XMLUtils::GetBoolAttribute("align-popup-right", mNode, mStyle, mBox.mAlignPopupRight, constants);
    }

private:
    // A missing attribute and an empty one both come back as an empty text. Callers that must tell
    // them apart test XMLUtils::GetAttribute first.
    std::string Text(const char* attribute) const
    {
        return XMLUtils::GetAttributeString(mShared, attribute, mNode, mStyle, "");
    }
    std::string ChildText(const rapidxml::xml_node<char>* child, const char* attribute) const
    {
        const auto* found = child->first_attribute(attribute);
        // The length is passed along because rapidxml values need not end with a zero character.
        return found == nullptr ? std::string() : mShared.ReplaceConstants({found->value(), found->value_size()});
    }
    // Without a controller there are no texts, so any element listed for exclusion, disabling or
    // renaming is then reported as not found.
    std::vector<std::string> ValueTexts() const
    {
        return mBox.HasController() ? mBox.GetParameterController(kNoParamId).GetItemList() : std::vector<std::string>{};
    }
    // The attribute's comma-separated texts, each of which must be a value text.
    std::vector<std::string> ListedValueTexts(const char* attribute, const std::vector<std::string>& texts) const
    {
        std::vector<std::string> listed = SplitDroppingEmpty(Text(attribute), ",");
        for (const std::string& text : listed)
            if (std::find(texts.begin(), texts.end(), text) == texts.end())
                throw CException(mName + ": " + attribute + ": '" + text + "' not found in text array.",
                                 "SetComboboxAttributes", __LINE__);
        return listed;
    }


    Combobox& mBox;
    rapidxml::xml_node<char>* mNode;
    DeclarativeUI::SShared& mShared;
    std::string mName;
    const rapidxml::xml_node<char>* mStyle;
};

// Gives the listed values the next free display slots and records those slots in the sub-menu.
// With two slots in use, "4_1" puts value 4 in slot 2 and value 1 in slot 3.
void Combobox::AddSubMenu(const std::string& title, const std::string& order)
{
    const std::string name = getName().toStdString();
    // The one count bounds both tables: mParamToDisplay is indexed by value and mDisplayToParam by
    // slot, so the two must have the same size.
    const std::size_t n = mParamToDisplay.size();
    ComboboxSubMenu sub{title, {}, true};
    for (const int p : Combobox::ExpandIndexList(order, name, n, "AddSubMenu")) {
        // A value outside the tables (or no slot left) is refused before anything is written.
        if (mUsedSlotCount >= n || p < 0 || static_cast<std::size_t>(p) >= n)
            throw CException("display-order " + order + " attribute on component " + name +
                                 " out of order for indexParam " +
                                 std::to_string(mUsedSlotCount >= n ? static_cast<int>(mUsedSlotCount) : p),
                             "AddSubMenu", __LINE__);
        const unsigned slot = mUsedSlotCount;
        mParamToDisplay[static_cast<std::size_t>(p)] = static_cast<int>(slot);
        mDisplayToParam[slot] = static_cast<unsigned>(p);
        ++mUsedSlotCount;
        sub.slots.push_back(slot);
    }
    // An order that expands to no index, such as "5-3", still adds the sub-menu, with an empty
    // slot list.
    mSubMenus.push_back(std::move(sub));
}

void Combobox::SetComboboxAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                     const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                                     bool rebuildParameterList)
{
    // Must come first: the loop below needs the controllers, and the reader takes the value texts
    // from them.
    InitParameterControllers(node, getName().toStdString(), shared, parameters, rebuildParameterList);
    // The combo box's creator is not handed the MIDI assignment store: the
    // builder (the build's parameter-controller generator) holds it.
    const auto* builder = dynamic_cast<const DeclarativeUI::UIBuilder*>(shared.mGenerator);
    // Stays null when the generator is not a UIBuilder, and the assignables are then initialised
    // with a null manager.
    IMidiAssignmentManager* midiManager = builder != nullptr ? builder->GetMidiAssignmentManager() : nullptr;
    for (const Entry& entry : GetEntries())
        if (entry.controller)
            GetMidiAssignable(entry.paramId).Init(midiManager, this, entry.controller.get());
    DeclarativeUI::AttachComponent(this, this, shared.mParamTooltipRegistry, parameters);
    SetUpDropDown(node, shared);
    // The display order is read before the sub-menus because AddSubMenu continues from the slots
    // already in use.
    ComboboxXmlReader reader(*this, node, shared);
    reader.ReadMenuLook();
    reader.ReadDisplayOrder();
    reader.ReadRenamedElements();
    reader.ReadSubMenus();
    reader.ReadBehaviour();
    UpdateTextValue();
}

const AttributesMap& Combobox::GetAttributesMap() const
{
    // Built on the first call and then shared, so nothing specific to one box may go into it.
    static const AttributesMap map = [&base = SmartComponent::GetAttributesMap()] {
        AttributesMap m("combobox", base);
        // Members of the bases seen as the combo box's, so that a change repaints it.
        const auto own = [](auto member) {
            using Value = std::remove_reference_t<decltype(std::declval<Combobox&>().*member)>;
            return static_cast<Value Combobox::*>(member);
        };
        // A pointer to a member inherited from a base has the base as its class type; own()
        // converts it to a member of Combobox, which is the type the map then works with.
        m.DefReadWrite("header", own(&ComboboxAttributes::mHeaderShown), true);
        m.DefReadWrite("header-name", own(&ComboboxAttributes::mHeaderName), std::string());
        m.DefReadWrite("show-popup", own(&ComboboxAttributes::mShowPopup), true);
        m.DefReadWrite("uses-icon", own(&ComboboxAttributes::mUsesIcon), false);
        m.DefReadWrite("bg-active-color", own(&ComboboxAttributes::mActiveBackground), kComboboxUnsetColour);
        m.DefReadWrite("default-text", own(&ComboboxView::mDefaultText), std::string());
        m.DefReadWrite("item-height", own(&ComboboxAttributes::mItemHeight), -1);
        return m;
    }();
    return map;
}

} // namespace Ondrel::JuceOndrelLib
