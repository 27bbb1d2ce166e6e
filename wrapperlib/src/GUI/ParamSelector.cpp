/*
 * Builds a text widget from a GUI XML node that shows the current mapping of one parameter and
 * lets the user pick another from a popup menu. Create reads the attributes and the constructor
 * records the selector with the manager under its parameter name, until the destructor takes it
 * out. A press goes from mouseDown through BuildMenu to ApplyMenuResult, which hands the choice to
 * the manager's MapByNames and falls back to Reset if that fails. Menu ids are positions in the
 * candidate list, so the list that built the menu must also be the one that decodes the result.
 */
#include "GUI/ParamSelector.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "GUI/JucedViewComp.h"
#include "Mapping/ParamMappingMgr.h"
#include "Utils/PopupMenuRunner.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cmath>
#include <utility>

namespace Ondrel::WrapperLib {

namespace DUI = JuceOndrelLib::DeclarativeUI;

namespace {

// The position is the candidate's mNumber, so the order must stay: 0 is "Main", 1 and 2 are the
// parts.
constexpr std::array<const char*, 3> kGroupMenus{"Main", "Part 1", "Part 2"};

const rapidxml::xml_attribute<char>* FindAttribute(const char* name, const rapidxml::xml_node<char>* node,
                                                   const rapidxml::xml_node<char>* style)
{
    return XMLUtils::GetAttribute(name, node, style);
}

bool ReadBool(const char* name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
              const DUI::SShared& shared, bool defaultValue)
{
    const auto* attribute = FindAttribute(name, node, style);
    if (attribute == nullptr)
        return defaultValue;
    return XMLUtils::ResolveConstantReference({attribute->value(), attribute->value_size()}, name, node->name(),
                                              shared.mNumericConstants);
}

// A formula over the build's constants, truncated toward zero; out of the int32 range throws.
int32_t ReadFormula(const char* name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                    const DUI::SShared& shared, int32_t defaultValue)
{
    const auto* attribute = FindAttribute(name, node, style);
    if (attribute == nullptr)
        return defaultValue;
    const double value =
        ArithmeticExpression(std::string_view(attribute->value(), attribute->value_size())).Evaluate(shared.mNumericConstants);
    // Truncating before the range test lets 2147483647.5 through as 2147483647, while 2147483648
    // throws.
    const double truncated = std::trunc(value);
    // Written as a negated "in range" so that NaN, for which every comparison is false, throws as
    // well. The cast below would be undefined for such values.
    if (!(truncated >= static_cast<double>(INT32_MIN) && truncated <= static_cast<double>(INT32_MAX)))
        throw Ondrel::CException(std::string("[ParamSelector] attribute ") + name + " out of range", __FILE__,
                                 __LINE__);
    return static_cast<int32_t>(truncated);
}

} // namespace

// Optional attributes may come from the node or its predefined style. Each read passes the field's
// present value as the default, so an absent attribute leaves the default of SAttributes in place.
// A root component of another type throws before any selector exists.
std::unique_ptr<ParamSelector> ParamSelector::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     ParamMappingMgr& manager, DUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style = DUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    SAttributes attributes;
    attributes.mParamName = DUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param").paramName;
    attributes.mRootView = dynamic_cast<JucedViewComp*>(shared.mRootComponent);
    if (attributes.mRootView == nullptr)
        throw Ondrel::CException("[ParamSelector] RootComponent should be a JucedViewComp", __FILE__, __LINE__);
    attributes.mShowPopup = ReadBool("show-popup", node, style, shared, attributes.mShowPopup);
    attributes.mMappingIndex = ReadFormula("mapping-index", node, style, shared, attributes.mMappingIndex);
    attributes.mIndirection = ReadFormula("indirection", node, style, shared, attributes.mIndirection);
    attributes.mShowPrefix = ReadBool("show-prefix", node, style, shared, attributes.mShowPrefix);
    if (const auto* colour = FindAttribute("arrow-color", node, style))
        attributes.mArrowColour = JuceOndrelLib::AColour::GetColourFromAttribute(colour, shared);
    return std::make_unique<ParamSelector>(name, manager, std::move(attributes));
}

ParamSelector::ParamSelector(const std::string& name, ParamMappingMgr& manager, SAttributes attributes)
    : SmartComponent(name), mManager(manager), mAttributes(std::move(attributes))
{
    DUI::MakeOwnedSignal(mParamDefined, *this, "SetParamDefined", DUI::e_void_int);
    DUI::MakeOwnedSignal(mAssociatedMacroDefined, *this, "SetAssociatedMacroDefined", DUI::e_void_int);
    DUI::MakeOwnedSignal(mNbDiscretizationSteps, *this, "SetNbDiscretizationSteps", DUI::e_void_int);
    DUI::MakeOwnedSignal(mBipolar, *this, "SetBipolar", DUI::e_void_int);
    DUI::MakeOwnedSignal(mEnableClick, *this, "EnableClick", DUI::e_void_int);
    RegisterSlot("Reset", DUI::e_void_void, std::function<void()>([this] { Reset(); }));
    // Recorded last, when all signals have been made, so the manager cannot reach a selector whose
    // signals are still null.
    mManager.RecordParamSelector(mAttributes.mParamName, this);
}

ParamSelector::~ParamSelector()
{
    // Without this the manager would be left with a pointer to a destroyed selector.
    mManager.ForgetParamSelector(mAttributes.mParamName, this);
}

void ParamSelector::SetTextWithoutNotification(const std::string& text)
{
    // The qualified name calls the ADrawable version directly, passing over any override of
    // SetText further down.
    ADrawable::SetText(text);
}

void ParamSelector::RepaintWholeArea()
{
    RepaintWholePaintingArea();
}

void ParamSelector::EmitMappingOverlay(bool on)
{
    DUI::EmitOwnedSignal(mParamDefined, on ? 1 : 0);
}

void ParamSelector::EmitMacroHasDestinations(bool hasDestinations)
{
    DUI::EmitOwnedSignal(mAssociatedMacroDefined, hasDestinations ? 1 : 0);
}

void ParamSelector::EmitNbDiscretizationSteps(int steps)
{
    DUI::EmitOwnedSignal(mNbDiscretizationSteps, steps);
}

void ParamSelector::EmitBipolar(int bipolar)
{
    DUI::EmitOwnedSignal(mBipolar, bipolar);
}

// Gives back mouse clicks only to a selector that accepted them when UpdateAfterChildrenLoading
// ran; one declared without clicks stays that way. That method must therefore have run before this
// one.
void ParamSelector::EnableClickAfterLoad()
{
    if (!mClickEnabledAfterLoad)
        return;
    setInterceptsMouseClicks(true, true);
    DUI::EmitOwnedSignal(mEnableClick, 1);
}

void ParamSelector::UpdateAfterChildrenLoading()
{
    bool clicks = false;
    bool childClicks = false;
    getInterceptsMouseClicks(clicks, childClicks);
    mClickEnabledAfterLoad = clicks;
}

void ParamSelector::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // A fully transparent arrow colour means no arrow: the path is not built and the text width is
    // left as it was.
    if (mAttributes.mArrowColour.getAlpha() == 0)
        return;
    const int w = getWidth();
    const int h = getHeight();
    SetTextWidth(0.9f * static_cast<float>(w));
    // The factors are the single-precision constants, multiplied in double precision.
    const int c = static_cast<int>(static_cast<double>(0.08f) * w) / 2;
    // For a width of 200 and a height of 60, 0.08f times 200 is just under 16 in double precision,
    // so it is cut to 15 and c is 7; likewise d is 1. With y1 at 25 and y2 at 35, the triangle
    // runs from x 185 to 199 with its tip down at 192. Single precision would round to 16 and make
    // c 8.
    const int d = static_cast<int>(static_cast<double>(0.02f) * w) / 2;
    const int y1 = h / 2 - h / 12;
    const int y2 = y1 + h / 6;
    mArrowPath.clear();
    mArrowPath.addTriangle(static_cast<float>(w - 2 * c - d), static_cast<float>(y1), static_cast<float>(w - d),
                           static_cast<float>(y1), static_cast<float>(w - c - d), static_cast<float>(y2));
}

void ParamSelector::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    bool clicks = false;
    bool childClicks = false;
    getInterceptsMouseClicks(clicks, childClicks);
    // The click state is asked for at each paint, so the arrow shows only while the selector can
    // be clicked.
    if (!clicks || !mArrowShown || mArrowPath.isEmpty())
        return;
    g.setColour(mAttributes.mArrowColour);
    g.fillPath(mArrowPath);
}

// Sorts the candidates into one submenu per group and adds the reset and assign entries. Part 0
// shows both part menus, part 1 or 2 only its own. The entry equal to the current text is ticked.
juce::PopupMenu ParamSelector::BuildMenu(const std::vector<SelectableDestination>& candidates,
                                         const std::string& current, int32_t currentPart)
{
    std::array<juce::PopupMenu, kGroupMenus.size()> groups;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const SelectableDestination& candidate = candidates[i];
        if (candidate.mNumber < 0 || candidate.mNumber > 2) {
            OLOG("gui", CLog::kError, "Slot id = ", candidate.mNumber, ", should never happened");
            continue;
        }
        // The id is the index plus one, because JUCE returns 0 for a menu closed without a choice.
        // A skipped candidate still uses up its id: if the second of three is skipped, the others
        // keep 1 and 3.
        groups[static_cast<std::size_t>(candidate.mNumber)].addItem(static_cast<int>(i + 1),
                                                                    juce::String(candidate.mDisplayName), true,
                                                                    candidate.mDisplayName == current);
    }
    juce::PopupMenu menu;
    menu.addSubMenu(kGroupMenus[0], groups[0]);
    for (int32_t part = 1; part <= 2; ++part)
        if (currentPart == 0 || currentPart == part)
            menu.addSubMenu(kGroupMenus[static_cast<std::size_t>(part)], groups[static_cast<std::size_t>(part)]);
    menu.addItem(kResultReset, "-", true, current == "-");
    // The range test also protects the array access below, which is reached only for part 1 or 2.
    // "Assign" is left out when that single part has nothing to choose.
    const bool singlePart = currentPart == 1 || currentPart == 2;
    if (!singlePart || groups[static_cast<std::size_t>(currentPart)].containsAnyActiveItems())
        menu.addItem(kResultAssign, "Assign", true, false);
    return menu;
}

// Tries the steps in order and stops at the first that settles the press: disabled, macro tab
// opened, assign mode not left, popup switched off, nothing to choose. Only a selector with a
// negative mapping index asks for the macro tab, and only when that opens does the press go on to
// the base class.
void ParamSelector::mouseDown(const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;
    const std::string current = GetText();
    if (mAttributes.mMappingIndex < 0 && mManager.OpenMacroTab(mAttributes.mParamName)) {
        SmartComponent::mouseDown(e);
        return;
    }
    if (!mManager.LeaveAssignModeForSelector())
        return;
    if (!mAttributes.mShowPopup) {
        OLOG("gui", CLog::kNotice, "[param selector] do not show popup");
        return;
    }
    std::vector<SelectableDestination> candidates =
        mManager.GetSelectableDestinations(mAttributes.mParamName, mAttributes.mShowPrefix);
    if (candidates.empty())
        return;
    // The menu must be built before the candidates are moved into the callback below, which leaves
    // this local list without them.
    juce::PopupMenu menu = BuildMenu(candidates, current, mManager.GetCurrentPart());
    menu.setLookAndFeel(&getLookAndFeel());
    juce::Component::SafePointer<ParamSelector> self(this);
    JuceOndrelLib::PopupMenuRunner::Show(
        menu, juce::PopupMenu::Options().withTargetComponent(this),
        [self, current, candidates = std::move(candidates)](int result) {
            // The selector may have gone with its GUI while the menu was open.
            if (self != nullptr && result != 0)
                self->ApplyMenuResult(result, current, candidates);
        });
}

// The two fixed entries are tested before the candidate range, so their ids must be values that no
// candidate position can reach.
void ParamSelector::ApplyMenuResult(int result, const std::string& current,
                                    const std::vector<SelectableDestination>& candidates)
{
    if (result == kResultReset) {
        Reset();
        return;
    }
    if (result == kResultAssign) {
        PickAssign(current);
        return;
    }
    if (result < 1 || static_cast<std::size_t>(result) > candidates.size())
        return;
    const SelectableDestination& candidate = candidates[static_cast<std::size_t>(result - 1)];
    // The text is changed first and the mapping tried after it. If the manager refuses the names,
    // Reset puts "-" back, so the widget does not show a mapping that was not made.
    SetText(candidate.mDisplayName);
    RepaintWholeArea();
    if (!mManager.MapByNames(mAttributes.mParamName, candidate.mName, mAttributes.mMappingIndex,
                             mAttributes.mIndirection))
        Reset();
    OLOG("gui", CLog::kNotice, "[param selector] update text to  ", GetText());
}

void ParamSelector::PickAssign(const std::string& current)
{
    // Only a selector with empty text, in part 0, is first mapped to "Empty". With "-" or a name
    // showing, the present mapping is left alone and assigning starts at once.
    if (current.empty() && mManager.GetCurrentPart() == 0) {
        mManager.MapByNames(mAttributes.mParamName, "Empty", mAttributes.mMappingIndex, mAttributes.mIndirection);
        SetText("");
        RepaintWholeArea();
    }
    mManager.StartAssignFromSelector(mAttributes.mParamName);
}

// Reached from the "Reset" slot, the menu entry and a failed mapping. The result of MapByNames is
// not used here, so a refusal cannot lead back into another reset.
void ParamSelector::Reset()
{
    OLOG("gui", CLog::kNotice, "[param selector] reset");
    SetText("-");
    RepaintWholeArea();
    mManager.MapByNames(mAttributes.mParamName, "-", mAttributes.mMappingIndex, mAttributes.mIndirection);
}

} // namespace Ondrel::WrapperLib
