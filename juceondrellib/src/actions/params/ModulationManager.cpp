/*
 * Runs a matrix of modulation parameters, sources by destinations, through a small set of
 * components that are re-pointed at the cells being shown. Create collects the declaration, the
 * constructor checks and wires it, and ReadTransfers then adds group slots and signals to the
 * finished object. A change of the source or destination selector enters at UpdateViewFromModel,
 * which rebinds the views of the other side and clears the other selector. Hovering previews the
 * same rebinding through one-shot timers without writing a selector. Cell access goes through
 * Element, which moves the manager's own binding for that role.
 */
#include "ModulationManager.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "mapping/PotardMappingVariant.h"
#include "text/StringUtils.h"
#include "Utils/PopupMenuRunner.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "ModulationManagerDest.h"
#include "widgets/buttons/ButtonControlled.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::kNoParamId;
using DeclarativeUI::NamedSignal;
using DeclarativeUI::ParamId;
using DeclarativeUI::SignalConnector;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::SShared;
using Node = rapidxml::xml_node<char>;

namespace {

// The order has to agree with the Role values: RoleId uses a role directly as an index into the
// parameter list, and WithRoleNames puts these names at the front in this order.
const std::vector<std::string> kRoleNames = {"first-amount",       "current-mod-src",  "current-mod-dest",
                                             "first-activated",    "first-dest-assigned", "first-sidechain",
                                             "first-sidechain-amount", "first-sidechain-activated"};
// AddDest writes up to this many entries into a fixed array of three, so the two numbers have to
// change together.
constexpr std::size_t kMaxGroups = 3;

// Never returns. Callers depend on that: several test a cast for null, call this, and use the
// pointer on the next line. The line is passed in so that the exception names the place of the
// check.
void Fail(const std::string& message, int line)
{
    throw Ondrel::CException(message, __FILE__, line);
}

// For bad indices that arrive at run time, where the caller drops the request and carries on.
// Declaration errors go through Fail instead.
void LogParam(const std::string& message)
{
    CSingleton<CLog>::GetInstance()->LogArgs("param", CLog::kError, message);
}

std::string Text(const rapidxml::xml_attribute<char>* attribute)
{
    // The stored length is used, so the value need not be zero-terminated.
    return std::string(attribute->value(), attribute->value_size());
}

std::string Name(const SmartComponent& component)
{
    return component.getName().toStdString();
}

// Every attribute called name on the node, constants substituted, split at the separators.
std::vector<std::string> RepeatedList(const Node* node, const char* name, const SShared& shared,
                                      std::string_view separators)
{
    std::vector<std::string> pieces;
    // One list goes through all the Split calls, so that an attribute written several times on a
    // node adds up to a single list.
    for (auto* attribute = node->first_attribute(name); attribute != nullptr;
         attribute = attribute->next_attribute(name))
        StringUtils::Split(shared.ReplaceConstants(Text(attribute)), pieces, separators, false);
    return pieces;
}

bool Flag(const char* name, const Node* node, const Node* style, const SShared& shared)
{
    // An attribute found neither on the node nor in the style counts as false.
    const auto* attribute = XMLUtils::GetAttribute(name, node, style);
    return attribute != nullptr && XMLUtils::ReadBoolAttribute(attribute, std::string(node->name(), node->name_size()),
                                                               shared);
}

// A group entry as atoi reads it: leading blanks, an optional sign, digits up to the first other character.
int32_t GroupNumber(const std::string& text)
{
    // Text that does not begin with a number gives 0, which is also the group of a source declared
    // without one.
    return static_cast<int32_t>(std::atoi(text.c_str()));
}

// A transfer's group list: each piece an expression over the GUI constants, truncated.
std::vector<int32_t> GroupExpressions(const std::string& text, const SShared& shared)
{
    std::vector<std::string> pieces;
    StringUtils::Split(text, pieces, ",", true);
    std::vector<int32_t> groups;
    for (const std::string& piece : pieces) {
        const double value = ArithmeticExpression(piece).Evaluate(shared.mNumericConstants);
        // Converting a non-finite or too large double to an integer is undefined, so such a result
        // becomes group 0. An expression worth 2.9 gives group 2.
        groups.push_back(std::isfinite(value) && std::fabs(value) < 2147483647.0 ? static_cast<int32_t>(value) : 0);
    }
    return groups;
}

bool Contains(const std::vector<int32_t>& groups, int32_t group)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Whether some title or select already holds the component.
bool IsUsed(const ModulationManagerAttributes& attributes, const SmartComponent* component)
{
    // A component may appear once across both lists, because the mouse handlers stop at the first
    // entry that matches and would never reach a second one.
    return std::any_of(attributes.destTitles.begin(), attributes.destTitles.end(),
                       [&](const ModDestTitle& t) { return t.component == component; }) ||
           std::any_of(attributes.destSelects.begin(), attributes.destSelects.end(),
                       [&](const ModDestSelect& s) { return s.component == component; });
}

} // namespace

// ---- declaration -----------------------------------------------------------------------------

ModulationManager* ModulationManager::Create(Node* node, const std::string& name, SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    DeclarativeUI::ParamAttributesWithExpectedNames roles;
    roles.paramNames = parameters.paramNames;
    roles.paramIds = parameters.paramIds;
    roles.generator = shared.mGenerator;
    // A single "param" stands first in the list.
    if (parameters.paramId != kNoParamId && roles.paramIds.empty())
        roles.paramIds.push_back(parameters.paramId);

    ModulationManagerAttributes attributes;
    Node* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const std::string tag(node->name(), node->name_size());
    for (const char* colourName : {"src-color-assigned", "src-color-default"}) {
        const auto* attribute = XMLUtils::GetAttribute(colourName, node, style);
        if (attribute == nullptr)
            continue;
        // The unset value is refused by name too: the colour reader does not know that name.
        const juce::String text(shared.ReplaceConstants(Text(attribute)));
        if (text.equalsIgnoreCase("transparentwhite"))
            throw Ondrel::CException(std::string("Cannot use transparentwhite colour for attribute ") + colourName +
                                         " on component " + tag + " as it is the default value",
                                     "Create", __LINE__);
        const uint32_t colour = AColour::GetColourFromAttribute(attribute, shared).getARGB();
        // The value itself is tested too, since any other spelling of this colour could not be
        // told from an attribute that was never given.
        if (colour == kUnsetColour)
            throw Ondrel::CException(std::string("Cannot use transparentwhite colour for attribute ") + colourName +
                                         " on component " + tag + " as it is the default value",
                                     "Create", __LINE__);
        (std::string(colourName) == "src-color-assigned" ? attributes.assignedColour : attributes.defaultColour) =
            colour;
    }
    // One of the two colours is enough to switch the colouring of the source titles on.
    attributes.coloursSet = attributes.assignedColour != kUnsetColour || attributes.defaultColour != kUnsetColour;
    if (roles.paramIds.size() < 2)
        Fail(name + ": ModulationManager requires at least 2 parameters: first mod amount and current mod src",
             __LINE__);
    attributes.hoverOnSrc = Flag("hover-on-src", node, style, shared);
    attributes.signalAssignedToDst = Flag("signal-assigned-to-dst", node, style, shared);
    attributes.allowRmPopup = Flag("allow-rm-popup", node, style, shared);

    AddAllSrcAndDst(node, attributes, name, shared);
    if (style != nullptr) {
        // The counts taken before the style is read show whether both places declare the same
        // kind. Two dests on the node and one in the style give 3 > 2 and are refused, whereas
        // dests on the node combined with sources in the style are accepted.
        const std::size_t dests = attributes.nbDest;
        const std::size_t srcs = attributes.nbSrc;
        AddAllSrcAndDst(style, attributes, name, shared);
        if (dests > 0 && attributes.nbDest > dests)
            Fail(name + ": can't have dest nodes in the predefined-style if there are dests in the modulationmanager "
                        "node. (the order would be ambiguous)",
                 __LINE__);
        if (srcs > 0 && attributes.nbSrc > srcs)
            Fail(name + ": can't have src nodes in the predefined-style if there are srcs in the modulationmanager "
                        "node. (the order would be ambiguous)",
                 __LINE__);
    }
    // The manager stays in a unique_ptr until the transfers are read, so an exception thrown there
    // destroys it. The transfers need the finished object, because they look up group members in
    // its title lists and register slots on it.
    auto manager = std::make_unique<ModulationManager>(name, shared.mGenerator, std::move(roles), std::move(attributes));
    manager->ReadTransfers(node, shared);
    return manager.release();
}

void ModulationManager::AddAllSrcAndDst(Node* node, ModulationManagerAttributes& attributes, const std::string& name,
                                        SShared& shared)
{
    // Sources and destinations are numbered in the order they are visited, with separate counters.
    // A dest receives the count before its increment and hands that same index to dests nested in
    // it; AddSrc advances its own counter at the end.
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "",
        [&](Node* child) {
            const std::string_view tag(child->name(), child->name_size());
            if (tag == "src")
                AddSrc(child, attributes, name, shared);
            else if (tag == "dest")
                AddDest(child, name, shared, attributes, attributes.nbDest++);
            else if (tag == "misc")
                AddMisc(child, attributes, shared);
        },
        0);
}

void ModulationManager::AddSrc(Node* node, ModulationManagerAttributes& attributes, const std::string& name,
                               SShared& shared)
{
    // This index is the source's place in every parameter matrix, and index + 1 is its item in the
    // current source selector. Reordering the declarations therefore changes which parameters a
    // source stands for.
    const std::size_t index = attributes.nbSrc;
    // Tells which parameter of a sidechain amount view is to be re-pointed, for views that control
    // more than one.
    const int scIndex = XMLUtils::GetAttribute<int>("sc-amount-param-index", node, nullptr, shared.mNumericConstants,
                                                    0, INT_MAX);
    const int group = XMLUtils::GetAttribute<int>("group", node, nullptr, shared.mNumericConstants, 0, INT_MAX);
    for (const std::string& piece : RepeatedList(node, "title", shared, ","))
        attributes.srcTitles.push_back(
            {index,
             DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<ButtonControlled>(shared, piece, name,
                                                                                     "Must be a ButtonControlled."),
             group});
    for (const std::string& piece : RepeatedList(node, "amount", shared, ",")) {
        SmartComponent* component = DeclarativeUI::UIBuilderUtils::GetRequiredComponent(shared, piece, "", "");
        auto* view = dynamic_cast<IViewControlled*>(component);
        if (view == nullptr)
            Fail(name + ": Amount Component " + piece + " doesn't control a parameter.", __LINE__);
        // Both faces of the component are kept: the component for its signal and its mouse events,
        // the view for re-pointing its parameter.
        attributes.amounts.push_back({index, component, view});
    }
    const auto views = [&](const char* attribute) {
        std::vector<IViewControlled*> found;
        for (const std::string& piece : RepeatedList(node, attribute, shared, ","))
            found.push_back(DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<IViewControlled>(
                shared, piece, name, "Must be a IViewControlled."));
        return found;
    };
    for (IViewControlled* view : views("sc-amount"))
        attributes.sidechainAmounts.push_back({index, view, scIndex});
    for (IViewControlled* view : views("sidechain"))
        attributes.sidechains.push_back({index, view});
    for (IViewControlled* view : views("activated"))
        attributes.activateds.push_back({index, view});
    std::vector<std::string> groups;
    if (const auto* restriction = node->first_attribute("only-assign-to-groups"))
        StringUtils::Split(shared.ReplaceConstants(Text(restriction)), groups, ",", false);
    // A record is made just for a non-empty list. A source without a record may be assigned to any
    // group, whereas an empty record would match none.
    if (!groups.empty()) {
        ModSourceGroupRestriction record{index, {}};
        for (const std::string& group : groups)
            record.groups.push_back(GroupNumber(group));
        attributes.groupRestrictions.push_back(std::move(record));
    }
    // Advanced last, so that every record made above carries the same index.
    ++attributes.nbSrc;
}

void ModulationManager::AddDest(Node* node, const std::string& name, SShared& shared,
                                ModulationManagerAttributes& attributes, std::size_t index)
{
    // A dest without attributes is a container: its child dests all receive the container's index,
    // so several titles with different settings can show one destination. Even a container without
    // children has used up an index, which leaves a destination without a title.
    if (node->first_attribute() == nullptr) {
        for (Node* child = node->first_node("dest"); child != nullptr; child = child->next_sibling("dest"))
            AddDest(child, name, shared, attributes, index);
        return;
    }
    if (node->first_node() != nullptr && node->first_node()->type() == rapidxml::node_element)
        Fail("[ModulationManager]" + name +
                 ": <dest/> nodes should either have attibutes or child nodes, but not both.",
             __LINE__);
    // Read here for the click handler, which resets the other sources' amounts on such a
    // destination.
    const bool onlyOneSrc = Flag("only-one-src", node, nullptr, shared);
    std::array<int32_t, 3> groups{0, 0, 0};
    if (const auto* groupAttribute = node->first_attribute("group")) {
        std::vector<std::string> pieces;
        StringUtils::Split(Text(groupAttribute), pieces, ",", true);
        if (pieces.size() > kMaxGroups)
            Fail(name + ": dests are currently limited to " + std::to_string(kMaxGroups) + " groups maximum.",
                 __LINE__);
        for (std::size_t k = 0; k < pieces.size(); ++k)
            groups[k] = GroupNumber(pieces[k]);
    }
    for (auto* attribute = node->first_attribute("title"); attribute != nullptr;
         attribute = attribute->next_attribute("title")) {
        const std::string text = shared.ReplaceConstants(Text(attribute));
        std::vector<std::string> pieces;
        // A semicolon anywhere makes it the separator, so that names may contain commas: "a;b,c"
        // gives "a" and "b,c", while "b,c" alone gives "b" and "c".
        StringUtils::Split(text, pieces, text.find(';') != std::string::npos ? ";" : ",", false);
        for (const std::string& piece : pieces) {
            SmartComponent* component = DeclarativeUI::UIBuilderUtils::GetRequiredComponent(shared, piece, "", "");
            if (IsUsed(attributes, component))
                Fail(name + ": title Component " + piece + " already used in another select or in another title",
                     __LINE__);
            // A title has to be a component, a view whose parameter can be re-pointed, and a
            // holder of modulation amounts. The three pointers to the same object are stored
            // together so that later code needs no casts.
            auto* view = dynamic_cast<IViewControlled*>(component);
            if (view == nullptr)
                Fail(name + ": Component " + piece + " doesn't control a parameter.", __LINE__);
            auto* modDest = dynamic_cast<ModulationManagerDest*>(component);
            if (modDest == nullptr)
                Fail(name + ": Component " + piece + " doesn't have a parameter for modulation amount.", __LINE__);
            modDest->SetDestIndex(index);
            attributes.destTitles.push_back({index, component, view, modDest, onlyOneSrc, groups});
        }
    }
    for (const std::string& piece : RepeatedList(node, "select", shared, ",")) {
        SmartComponent* component = DeclarativeUI::UIBuilderUtils::GetRequiredComponent(shared, piece, "", "");
        if (IsUsed(attributes, component))
            Fail(name + ": Component " + piece + " already used in another select or in a title", __LINE__);
        // Unlike a title, a select needs no parameter of its own at this point; WireComponents
        // checks the ones that are buttons.
        attributes.destSelects.push_back({index, component});
    }
}

void ModulationManager::AddMisc(Node* node, ModulationManagerAttributes& attributes, SShared& shared)
{
    std::vector<std::string> pieces;
    StringUtils::Split(XMLUtils::GetRequiredAttributeString(shared, "title", node), pieces, ",", false);
    for (const std::string& piece : pieces) {
        SmartComponent* component = DeclarativeUI::UIBuilderUtils::GetRequiredComponent(shared, piece, "", "");
        const int group =
            XMLUtils::GetRequiredAttribute<int>("group", node, nullptr, shared.mNumericConstants, INT_MAX, "misc");
        // These components own no matrix cell. They are recorded so that GroupMembers can include
        // them in a transfer.
        attributes.miscComponents.push_back({group, component});
    }
}

void ModulationManager::ReadTransfers(Node* node, SShared& shared)
{
    const auto text = [&](Node* child, const char* attribute) {
        return shared.ReplaceConstants(XMLUtils::GetRequiredAttributeString(shared, attribute, child));
    };
    // A slot child becomes a slot of the manager that passes a call on to the members of the
    // listed groups.
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "slot",
        [&](Node* child) {
            const std::string title = text(child, "title");
            const std::vector<int32_t> groups = GroupExpressions(text(child, "transfer-to-group"), shared);
            const std::string slot = text(child, "slot");
            const std::string type = text(child, "type");
            if (type != "void" && type != "int" && type != "string")
                Fail(name + ": slot \"type\" must be \"string\", \"int\" or \"void\".", __LINE__);
            AddSlotToTransfer(title, groups, slot,
                              type == "void" ? SlotType::Void : type == "int" ? SlotType::Int : SlotType::String);
        },
        0);
    // A signal child works the other way: the members' signals are combined by Or or And into one
    // signal of the manager.
    DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        node, shared, "signal",
        [&](Node* child) {
            const std::string title = text(child, "title");
            const std::vector<int32_t> groups = GroupExpressions(text(child, "from-group"), shared);
            const std::string signal = text(child, "signal");
            const std::string type = text(child, "type");
            const std::string combine = text(child, "combine");
            if (type != "int")
                Fail(name + ": signal \"type\" only supports \"int\".", __LINE__);
            if (combine != "Or" && combine != "And")
                Fail(name + ": signal \"combine\" method must be \"Or\" or \"And\".", __LINE__);
            AddSignalToTransfer(title, groups, signal, SlotType::Int, combine);
        },
        0);
}

// ---- construction ----------------------------------------------------------------------------

namespace {

DeclarativeUI::ParamAttributesWithExpectedNames WithRoleNames(DeclarativeUI::ParamAttributesWithExpectedNames roles)
{
    // The role names go in front of any names already present, which keeps the role numbers valid
    // as indices.
    roles.expectedNames.insert(roles.expectedNames.begin(), kRoleNames.begin(), kRoleNames.end());
    return roles;
}

} // namespace

ModulationManager::ModulationManager(const std::string& managerName,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     DeclarativeUI::ParamAttributesWithExpectedNames parameters,
                                     ModulationManagerAttributes attributes)
    : ModulationManagerAttributes(std::move(attributes)),
      IViewControlledWithParamList(
          [&] {
              // The generator is filled in before the record is moved on, since the base class
              // takes the whole record in one piece.
              parameters.generator = generator;
              return WithRoleNames(std::move(parameters));
          }(),
          nullptr),
      mAlive(std::make_shared<ModulationManager*>(this))
{
    // Set first, because the failure messages of the checks below start with it.
    name = managerName;
    // The table points into destTitles, so its elements must stay where they are while the manager
    // lives. When several titles share a destination the last one wins, and its neutral amount and
    // groups stand for that destination. A destination without a title keeps a null entry.
    destTable.assign(nbDest, nullptr);
    for (ModDestTitle& title : destTitles)
        if (title.dest < destTable.size())
            destTable[title.dest] = &title;
    mSrcLocks.assign(nbSrc, 0);
    mRestrictionsActive = !groupRestrictions.empty();
    CheckRequiredParam(name, kCurrentSrc);
    CheckRequiredParam(name, kAmount);
    // The id of the first cell of each matrix is kept in a member of its own, because Element
    // binds the role itself to one cell after another.
    mFirstAmount = static_cast<int32_t>(RoleId(kAmount));
    mCurrentSrcId = RoleId(kCurrentSrc);
    mCurrentDestId = RoleId(kCurrentDest);
    // An optional matrix that was not declared has base -1, which GetMatrixParamId passes through
    // and Element turns into a null pointer.
    const auto base = [&](Role role) { return HasRole(role) ? static_cast<int32_t>(RoleId(role)) : -1; };
    mFirstActivated = base(kActivated);
    mFirstSidechain = base(kSidechain);
    mFirstSidechainAmount = base(kSidechainAmount);
    // The order matters. Components are connected to slots by name, so the slots must be
    // registered first; the item counts are checked before buttons derive their on-values from
    // them; and the first refresh emits signals that have to exist by then.
    RegisterSignalsAndSlots();
    CheckDeclaration();
    WireComponents();
    UpdateViewFromModel(mCurrentSrcId);
    if (HasRole(kCurrentDest))
        UpdateViewFromModel(mCurrentDestId);
}

ModulationManager::~ModulationManager()
{
    // Timers and incoming connections call back into this object, so both are ended before its
    // members are destroyed.
    for (int id : {kSrcFocusTimer, kDestHoverTimer, kAmountHoverTimer})
        stopTimer(id);
    EndSlotConnections();
}

DeclarativeUI::ParamId ModulationManager::RoleId(Role role) const
{
    const auto index = static_cast<std::size_t>(role);
    // A parameter list shorter than the role list is normal, as the later roles are optional.
    return index < mParamIds.size() ? mParamIds[index] : kNoParamId;
}

void ModulationManager::RegisterSignalsAndSlots()
{
    // The signals are created before they are registered, since registration receives the bare
    // pointers; the unique_ptr members keep the ownership.
    mFocusedSrcSignal = std::make_unique<NamedSignal<void(int)>>();
    mHoveredDestSignal = std::make_unique<NamedSignal<void(int)>>();
    RegisterSignal("FocusedSrc", DeclarativeUI::e_void_int, mFocusedSrcSignal.get());
    RegisterSignal("HoveredDest", DeclarativeUI::e_void_int, mHoveredDestSignal.get());
    RegisterSlot<void()>("NotifyFocusedSrc", DeclarativeUI::e_void_void, [this] {
        // While the mouse is over a source, that source is reported instead of the selected one.
        EmitFocusedSrc(mHoveredSrc != kNone ? mHoveredSrc : mCurrentSrc);
    });
    RegisterSlot<void()>("UnselectModSrc", DeclarativeUI::e_void_void, [this] {
        // Item 0 of the selector stands for no source, so writing 0 clears the selection.
        if (HasRole(kCurrentSrc))
            SetSelector(kCurrentSrc, 0.0f);
    });
    RegisterSlot<void(int, float)>("SrcAmountChanged", DeclarativeUI::e_void_int_float,
                                   [this](int id, float value) { OnSrcAmountChanged(id, value); });
    // The value is ignored by both sidechain slots: a sidechain change can mark or clear a source
    // other than the one whose cell changed, so the whole destination is evaluated again.
    RegisterSlot<void(int, float)>("SrcSCAmountChanged", DeclarativeUI::e_void_int_float,
                                   [this](int id, float) { OnSidechainChanged(mFirstSidechainAmount, id); });
    RegisterSlot<void(int, float)>("SrcSCChanged", DeclarativeUI::e_void_int_float,
                                   [this](int id, float) { OnSidechainChanged(mFirstSidechain, id); });
    RegisterSlot<void(int, int)>("LockSrc", DeclarativeUI::e_void_int_int,
                                 [this](int src, int locked) { LockSrc(src, locked); });
    // These two signals exist just when the flag is set. Code that emits them has to test the flag
    // first, as the pointers are null otherwise.
    if (signalAssignedToDst) {
        mSrcAssignedSignal = std::make_unique<NamedSignal<void(int, int)>>();
        mAtLeastOneAssignedSignal = std::make_unique<NamedSignal<void(int)>>();
        RegisterSignal("SrcAssignedToCurrentDst", DeclarativeUI::e_void_int_int, mSrcAssignedSignal.get());
        RegisterSignal("AtLeastOneSrcAssignedToCurrentDst", DeclarativeUI::e_void_int,
                       mAtLeastOneAssignedSignal.get());
    }
    RegisterSlot<void(int)>("SetCurrentSrcHovered", DeclarativeUI::e_void_int,
                            [this](int src) { SetCurrentSrcHovered(src); });
}

void ModulationManager::CheckDeclaration()
{
    // The selector needs one item more than there are sources, for the choice of none: 3 sources
    // require 4 items. A mismatch would shift the conversion between selector value and source
    // index.
    const int srcItems = GetParameterControllerAt(kCurrentSrc).GetItemCount();
    if (srcItems != static_cast<int>(nbSrc) + 1)
        Fail(name + ": modulationmanager has " + std::to_string(nbSrc) +
                 " sources, but the param for current mod source has " + std::to_string(srcItems) +
                 " discrete values. It should have " + std::to_string(nbSrc + 1) +
                 " values. (counting the value 0 for no src)",
             __LINE__);
    if (HasRole(kCurrentDest)) {
        const int destItems = GetParameterControllerAt(kCurrentDest).GetItemCount();
        if (destItems != static_cast<int>(nbDest) + 1)
            Fail(name + ": modulationmanager has " + std::to_string(nbDest) +
                     " destinations, but the param for current mod dest has " + std::to_string(destItems) +
                     " discrete values. It should have " + std::to_string(nbDest + 1) +
                     " values. (counting the value 0 for no dest)",
                 __LINE__);
    }
}

namespace {

// The on-value of the button of item index + 1 among n items.
float OnValue(std::size_t index, int items)
{
    // With 3 sources the selector has 4 items and the buttons get 1/3, 2/3 and 1. SelectorIndex
    // reverses this: 2/3 * 4 is 2.67, item 2, source index 1. The first branch avoids dividing by
    // zero for a selector with a single item.
    return items <= 1 ? 0.0f : static_cast<float>(index + 1) / static_cast<float>(items - 1);
}

void ConnectValueSignal(SmartComponent& component, DeclarativeUI::Slots& slots, const char* slot,
                        const std::string& error)
{
    // A failed connection is treated as a declaration error, because the manager would otherwise
    // miss value changes without a sign.
    if (!SignalConnector(component, slots).Connect("ParameterValueChangedWithParamId", slot))
        throw Ondrel::CException(error, __FILE__, __LINE__);
}

} // namespace

void ModulationManager::WireComponents()
{
    for (const ModSourceTitle& title : srcTitles) {
        // The title buttons are what writes the source selector, so a button bound to another
        // parameter could not select its source.
        if (title.button->GetParamIdFromIdx(0) != mCurrentSrcId)
            Fail(name + ": src " + std::to_string(title.src) + ": component " + Name(*title.button) +
                     " should be a buttoncontrolled connected to the current-mod-src param.",
                 __LINE__);
        title.button->mStateOnValue = OnValue(title.src, title.button->GetParameterControllerAt(0).GetItemCount());
        if (hoverOnSrc)
            title.button->AddListener(this);
    }
    for (const ModSourceAmount& amount : amounts) {
        ConnectValueSignal(*amount.component, *this, "SrcAmountChanged",
                           "ModulationManager: Src Amount component should have a signal "
                           "ParameterValueChangedWithParamId");
        // Amount components are listened to even without hover-on-src, as hovering them previews
        // their cell whenever a destination is selected.
        amount.component->AddListener(this);
    }
    if (HasRole(kSidechainAmount))
        for (const ModSourceSidechainAmount& view : sidechainAmounts)
            if (auto* component = dynamic_cast<SmartComponent*>(view.view))
                ConnectValueSignal(*component, *this, "SrcSCAmountChanged",
                                   "ModulationManager: Src SC Amount component should have a signal "
                                   "ParameterValueChangedWithParamId");
    if (HasRole(kSidechain))
        for (const ModSourceView& view : sidechains)
            if (auto* component = dynamic_cast<SmartComponent*>(view.view))
                ConnectValueSignal(*component, *this, "SrcSCChanged",
                                   "ModulationManager: Src SC component " + Name(*component) +
                                       " should have a signal ParameterValueChangedWithParamId");
    if (HasRole(kActivated))
        for (const ModSourceView& view : activateds)
            if (auto* component = dynamic_cast<SmartComponent*>(view.view)) {
                // The signal's presence is checked here but nothing is connected: an activated
                // switch does not influence whether a source counts as assigned.
                DeclarativeUI::SignalInfo info;
                if (!component->GetSignal("ParameterValueChangedWithParamId", info))
                    Fail("ModulationManager: Src Activated component should have a signal "
                         "ParameterValueChangedWithParamId",
                         __LINE__);
            }
    for (ModDestTitle& title : destTitles) {
        // The listener serves two purposes, the hover preview and the click that leaves one source
        // on the destination; a title that needs neither is not listened to.
        if (hoverOnSrc || title.onlyOneSrc)
            title.component->AddListener(this);
        // There is one assigned parameter per destination, not per cell, so this binding is made
        // once: a first id of 200 gives 203 for destination 3. A negative index means that the
        // component has no place for it.
        if (HasRole(kDestAssigned) && title.view != nullptr && title.modDest != nullptr &&
            title.modDest->GetDestAssignedParamIndex() >= 0)
            title.view->SetParamIdForIndex(title.modDest->GetDestAssignedParamIndex(),
                                           RoleId(kDestAssigned) + static_cast<ParamId>(title.dest), true);
    }
    if (!HasRole(kCurrentDest))
        return;
    for (ModDestSelect& select : destSelects) {
        // A select may be another kind of component. It then gets no on-value and serves for
        // hovering and for the removal menu.
        if (auto* button = dynamic_cast<ButtonControlled*>(select.component)) {
            if (button->GetParamIdFromIdx(0) != mCurrentDestId)
                Fail(name + ": dest " + std::to_string(select.dest) + ": 'select' component " + Name(*button) +
                         " should be a buttoncontrolled connected to the current-mod-dest param.",
                     __LINE__);
            button->mStateOnValue = OnValue(select.dest, button->GetParameterControllerAt(0).GetItemCount());
        }
        select.component->AddListener(this);
    }
}

// ---- model -----------------------------------------------------------------------------------

int32_t ModulationManager::GetMatrixParamId(int32_t base, std::size_t src, std::size_t dest) const
{
    // An absent matrix is an ordinary case and gives -1 without a log entry, unlike an index out
    // of range.
    if (base == -1)
        return -1;
    if (src >= nbSrc) {
        LogParam("ModulationManager: out of range src index.");
        return -1;
    }
    if (dest >= nbDest) {
        LogParam("ModulationManager: out of range dest index.");
        return -1;
    }
    // The cells of one destination lie next to each other, one per source. With base 100 and 4
    // sources, source 2 and destination 3 give 100 + 2 + 12 = 114. OnSrcAmountChanged and
    // OnSidechainChanged invert this formula, so the three have to change together.
    return base + static_cast<int32_t>(src) + static_cast<int32_t>(dest) * static_cast<int32_t>(nbSrc);
}

std::size_t ModulationManager::SelectorIndex(float value, int itemCount)
{
    if (itemCount < 1)
        return kNone;
    const float scaled = value * static_cast<float>(itemCount);
    // Compared as floats first: NaN and values beyond the range never reach the conversion.
    int index = 0;
    // A value of 1 scales to the item count itself and is held to the last item. NaN fails both
    // comparisons and stays at item 0.
    if (scaled >= static_cast<float>(itemCount - 1))
        index = itemCount - 1;
    else if (scaled >= 1.0f)
        index = static_cast<int>(scaled);
    // Item 0 becomes kNone and item 1 becomes index 0.
    return index < 1 ? kNone : static_cast<std::size_t>(index - 1);
}

IParameterController* ModulationManager::Element(Role role, int32_t base, std::size_t src, std::size_t dest)
{
    if (base == -1)
        return nullptr;
    const int32_t id = GetMatrixParamId(base, src, dest);
    if (id == -1)
        return nullptr;
    // This re-points the manager's own binding for the role, so the controller returned belongs to
    // this cell until the next call for the same role. Finish with it before asking for another
    // cell.
    SetParamIdForIndex(role, static_cast<ParamId>(id), true);
    return &GetParameterControllerAt(role);
}

float ModulationManager::GetAmountValue(std::size_t src, std::size_t dest)
{
    IParameterController* amount = Element(kAmount, mFirstAmount, src, dest);
    // A cell that cannot be reached reads as 0, which is not necessarily the neutral amount.
    return amount != nullptr ? amount->GetValue() : 0.0f;
}

float ModulationManager::NeutralOf(std::size_t dest) const
{
    const ModDestTitle* title = dest < destTable.size() ? destTable[dest] : nullptr;
    // Without a title the middle of the normalised range is taken as neutral. An amount different
    // from the neutral one is what makes a source count as assigned.
    return title != nullptr && title->modDest != nullptr ? title->modDest->GetNeutralAmount() : 0.5f;
}

void ModulationManager::SetSelector(Role role, float value)
{
    GetParameterControllerAt(role).SetValue(true, value);
}

// Listeners count sources from 1, so that 0 can mean none: index 0 is sent as 1.
void ModulationManager::EmitFocusedSrc(std::size_t src)
{
    (*mFocusedSrcSignal)(src == kNone ? 0 : static_cast<int>(src) + 1);
}

void ModulationManager::UpdateViewFromModel(ParamId id)
{
    if (id == mCurrentSrcId) {
        mCurrentSrc = SelectorIndex(GetParameterControllerAt(kCurrentSrc).GetValue(),
                                    GetParameterControllerAt(kCurrentSrc).GetItemCount());
        // The whole set of destinations is refreshed before the other selector is touched.
        UpdateDestsWithSrc(mCurrentSrc, kNone);
        // A source and a destination are not selected together: choosing one clears the other.
        // This cannot go back and forth, because the cleared side becomes kNone and a side at
        // kNone writes nothing.
        if (mCurrentSrc != kNone && mCurrentDest != kNone && HasRole(kCurrentDest))
            SetSelector(kCurrentDest, 0.0f);
        EmitFocusedSrc(mCurrentSrc);
        return;
    }
    // Without a destination role its id is kNoParamId, and the last test keeps an update carrying
    // that same id from matching.
    if (mParamIds.size() >= 3 && id == mCurrentDestId && id != kNoParamId) {
        mCurrentDest = SelectorIndex(GetParameterControllerAt(kCurrentDest).GetValue(),
                                     GetParameterControllerAt(kCurrentDest).GetItemCount());
        UpdateSrcsWithDest(mCurrentDest);
        if (mCurrentDest != kNone) {
            // A selected destination takes precedence over a hovered one, so the pending preview
            // is dropped together with its timer.
            mHoveredDest = kNone;
            stopTimer(kDestHoverTimer);
            if (mCurrentSrc != kNone)
                SetSelector(kCurrentSrc, 0.0f);
        }
    }
}

void ModulationManager::UpdateDestsWithSrc(std::size_t src, std::size_t destFilter)
{
    // The titles are walked rather than destTable, because several titles can stand for one
    // destination and each has its own view to re-point.
    for (ModDestTitle& title : destTitles) {
        if (destFilter != kNone && title.dest != destFilter)
            continue;
        if (title.modDest == nullptr)
            continue;
        // Without a source there is no cell to show. The amount display is switched off and the
        // old binding is left in place.
        if (src == kNone) {
            title.modDest->SetModulationActive(false);
            continue;
        }
        if (title.view != nullptr) {
            // The amount shown on the title now belongs to the cell of this source and this
            // destination, so an edit there writes that cell.
            title.view->SetParamIdForIndex(title.modDest->GetModAmountParamIndex(),
                                           static_cast<ParamId>(GetMatrixParamId(mFirstAmount, src, title.dest)),
                                           true);
            // Components that report -1 have no place for the switch and keep just their amount.
            if (HasRole(kActivated) && title.modDest->GetModActivatedParamIndex() != -1)
                title.view->SetParamIdForIndex(
                    title.modDest->GetModActivatedParamIndex(),
                    static_cast<ParamId>(GetMatrixParamId(mFirstActivated, src, title.dest)), true);
        }
        title.modDest->SetModulationActive(IsSrcAllowedForDest(src, title));
    }
}

void ModulationManager::ColourSrcTitles(std::size_t src, bool assigned)
{
    // kNone as the source addresses all titles.
    for (const ModSourceTitle& title : srcTitles)
        if (src == kNone || title.src == src)
            title.button->SetInactiveBackgroundColour(juce::Colour(assigned ? assignedColour : defaultColour));
}

// The destination passed in may be selected or merely hovered. The signal is sent on each call and
// carries a number only while a hovered destination is shown with none selected; otherwise it
// carries 0.
void ModulationManager::UpdateSrcsWithDest(std::size_t dest)
{
    (*mHoveredDestSignal)(mHoveredDest != kNone && mCurrentDest == kNone ? static_cast<int>(mHoveredDest) + 1 : 0);
    // With nothing to show, the titles take the default colour and every source is reported as
    // unassigned. The amount views keep their last cell and their enabled state.
    if (dest == kNone) {
        if (coloursSet)
            ColourSrcTitles(kNone, false);
        if (signalAssignedToDst)
            for (std::size_t s = 0; s < nbSrc; ++s)
                (*mSrcAssignedSignal)(0, static_cast<int>(s));
        return;
    }
    ModDestTitle* entry = dest < destTable.size() ? destTable[dest] : nullptr;
    if (entry == nullptr || entry->modDest == nullptr)
        return;
    const float neutral = entry->modDest->GetNeutralAmount();
    // All sources start as allowed, and the check, which reads an amount for each source, runs
    // only when restrictions or locks are in use.
    std::vector<uint8_t> allowed(nbSrc, 1);
    if (mRestrictionsActive)
        for (std::size_t s = 0; s < nbSrc; ++s)
            allowed[s] = IsSrcAllowedForDest(s, *entry) ? 1 : 0;
    const auto isAllowed = [&](std::size_t s) { return s < allowed.size() && allowed[s] != 0; };
    if (coloursSet)
        for (const ModSourceTitle& title : srcTitles)
            title.button->SetInactiveBackgroundColour(
                juce::Colour(GetAmountValue(title.src, dest) == neutral ? defaultColour : assignedColour));
    const auto rebind = [&](IViewControlled& view, int index, int32_t base, std::size_t s) {
        view.SetParamIdForIndex(index, static_cast<ParamId>(GetMatrixParamId(base, s, dest)), true);
        // The owning component is the one to enable or disable, if the view has one. Otherwise the
        // view itself is used, provided that it is a component.
        if (SmartComponent* owner = view.GetOwner(); owner != nullptr)
            owner->setEnabled(isAllowed(s));
        else if (auto* component = dynamic_cast<juce::Component*>(&view))
            component->setEnabled(isAllowed(s));
    };
    for (const ModSourceAmount& amount : amounts)
        rebind(*amount.view, 0, mFirstAmount, amount.src);
    // This is the one list whose views name the parameter to re-point; the others use their first.
    for (const ModSourceSidechainAmount& view : sidechainAmounts)
        rebind(*view.view, view.paramIndex, mFirstSidechainAmount, view.src);
    for (const ModSourceView& view : sidechains)
        rebind(*view.view, 0, mFirstSidechain, view.src);
    for (const ModSourceView& view : activateds)
        rebind(*view.view, 0, mFirstActivated, view.src);
    if (signalAssignedToDst)
        NotifySrcsAssignedToDest(dest, neutral);
}

bool ModulationManager::IsSrcAllowedForDest(std::size_t src, const ModDestTitle& title)
{
    // The tests run in a fixed order: no restrictions at all, an existing assignment, a lock, and
    // last the group list.
    if (!mRestrictionsActive)
        return true;
    // Existing assignments always stay editable.
    if (GetAmountValue(src, title.dest) != NeutralOf(title.dest))
        return true;
    // A lock blocks new assignments, as an amount that is no longer neutral has already been
    // accepted above.
    if (src < mSrcLocks.size() && mSrcLocks[src] != 0)
        return false;
    // The first record for the source decides. A source restricted to groups 1 and 2 is accepted
    // by a destination in group 2 and refused by one whose groups hold neither. A source without a
    // record falls through and is allowed.
    for (const ModSourceGroupRestriction& restriction : groupRestrictions)
        if (restriction.src == src)
            return std::any_of(title.groups.begin(), title.groups.end(),
                               [&](int32_t group) { return Contains(restriction.groups, group); });
    return true;
}

void ModulationManager::NotifySrcsAssignedToDest(std::size_t dest, float neutral)
{
    // Both matrices are needed: one names the sidechain source, the other tells whether it has any
    // effect.
    const bool sidechainMode = HasRole(kSidechain) && HasRole(kSidechainAmount);
    std::vector<uint8_t> assigned(nbSrc, 0);
    for (std::size_t s = 0; s < nbSrc; ++s) {
        if (GetAmountValue(s, dest) != neutral)
            assigned[s] = 1;
        if (!sidechainMode)
            continue;
        // Item 0 means no sidechain and item k names source k - 1. If the cell of source 0 holds
        // item 3 with a non-zero amount, source 2 is marked as assigned too, even when its own
        // amount is neutral. The cell's own amount plays no part in this.
        IParameterController* sidechain = Element(kSidechain, mFirstSidechain, s, dest);
        const int k = sidechain != nullptr ? sidechain->GetItemIndex() : 0;
        if (k <= 0)
            continue;
        IParameterController* amount = Element(kSidechainAmount, mFirstSidechainAmount, s, dest);
        // A sidechain naming past the sources (a longer item list) marks nothing.
        if (amount != nullptr && amount->GetMapping().PositionToValue(amount->GetValue()) != 0.0f &&
            static_cast<std::size_t>(k - 1) < nbSrc)
            assigned[static_cast<std::size_t>(k - 1)] = 1;
    }
    // The summary goes out before the single states. In the single states the first argument is
    // the state and the second the source index, counted from 0.
    const bool any = std::any_of(assigned.begin(), assigned.end(), [](uint8_t a) { return a != 0; });
    (*mAtLeastOneAssignedSignal)(any ? 1 : 0);
    for (std::size_t s = 0; s < nbSrc; ++s)
        (*mSrcAssignedSignal)(assigned[s], static_cast<int>(s));
}

void ModulationManager::OnSrcAmountChanged(int paramId, float value)
{
    if (mFirstAmount == -1 || paramId < mFirstAmount)
        return;
    // Reverses GetMatrixParamId: with base 100 and 4 sources, id 114 has offset 14, so destination
    // 14 / 4 = 3 and source 14 % 4 = 2. Offsets past the last cell belong to other parameters and
    // are ignored.
    const auto offset = static_cast<std::size_t>(paramId - mFirstAmount);
    if (nbSrc == 0 || offset >= nbSrc * nbDest)
        return;
    const std::size_t dest = offset / nbSrc;
    const std::size_t src = offset % nbSrc;
    const float neutral = NeutralOf(dest);
    if (coloursSet)
        ColourSrcTitles(src, value != neutral);
    if (signalAssignedToDst && dest == mCurrentDest) {
        // With sidechains a neutral amount does not prove that the source is unassigned, since
        // another source may use it as its sidechain. The whole destination is evaluated again in
        // that case.
        if (HasRole(kSidechain) && HasRole(kSidechainAmount))
            NotifySrcsAssignedToDest(dest, neutral);
        else
            (*mSrcAssignedSignal)(value != neutral ? 1 : 0, static_cast<int>(src));
    }
}

void ModulationManager::OnSidechainChanged(int32_t first, int paramId)
{
    // The slot passes the first id of its own matrix, so this one method serves both sidechain
    // matrices.
    if (first == -1 || paramId < first || nbSrc == 0)
        return;
    const auto offset = static_cast<std::size_t>(paramId - first);
    if (offset >= nbSrc * nbDest)
        return;
    const std::size_t dest = offset / nbSrc;
    // Only the selected destination is reported, so a change in another column of cells emits
    // nothing.
    if (signalAssignedToDst && dest == mCurrentDest)
        NotifySrcsAssignedToDest(dest, NeutralOf(dest));
}

void ModulationManager::LockSrc(int src, int locked)
{
    if (src < 0 || static_cast<std::size_t>(src) >= nbSrc) {
        LogParam("ModulationManager: LockSrc ignores source " + std::to_string(src) + " (" + std::to_string(nbSrc) +
                 " sources).");
        return;
    }
    // From the first valid call on, the restriction check runs even if no group restriction was
    // declared, and it stays on after unlocking. Skipping this would leave the lock without
    // effect.
    mRestrictionsActive = true;
    const uint8_t lock = locked > 0 ? 1 : 0;
    const bool changed = mSrcLocks[static_cast<std::size_t>(src)] != lock;
    mSrcLocks[static_cast<std::size_t>(src)] = lock;
    // Destinations are refreshed right away for the selected source. For another source the lock
    // is applied the next time that source is shown.
    if (changed && static_cast<std::size_t>(src) == mCurrentSrc)
        UpdateDestsWithSrc(mCurrentSrc, kNone);
}

// ---- transfers -------------------------------------------------------------------------------

std::vector<SmartComponent*> ModulationManager::GroupMembers(const std::vector<int32_t>& groups) const
{
    std::vector<SmartComponent*> members;
    // The result lists source titles, then destination titles, then misc components.
    // AddSignalToTransfer numbers its inputs by this order. A destination is added once, even if
    // several of its groups match.
    for (const ModSourceTitle& title : srcTitles)
        if (Contains(groups, title.group))
            members.push_back(title.button);
    for (const ModDestTitle& title : destTitles)
        if (std::any_of(title.groups.begin(), title.groups.end(), [&](int32_t g) { return Contains(groups, g); }))
            members.push_back(title.component);
    for (const ModMiscComponent& misc : miscComponents)
        if (Contains(groups, misc.group))
            members.push_back(misc.component);
    return members;
}

void ModulationManager::AddSlotToTransfer(const std::string& title, const std::vector<int32_t>& groups,
                                          const std::string& slot, SlotType type)
{
    // Indexed by SlotType, so the order here must match that enumeration.
    const char* kinds[] = {"SignalAllVoid", "SignalAllInt", "SignalAllString"};
    const std::string kind = kinds[static_cast<int>(type)];
    // The reference is captured by the string slot below and outlives this call, so mDispatchers
    // must not move its elements when more are added.
    DeclarativeUI::SignalDispatcher& dispatcher =
        mDispatchers.emplace_back(name + "_internal_dispatcher", kind, 0u, std::vector<std::string>{});
    // The members are recorded first, and the dispatcher then checks the recorded transfers.
    for (SmartComponent* member : GroupMembers(groups))
        dispatcher.RecordTransfer(member, Name(*member), slot);
    dispatcher.CheckAndRecordSlots();
    DeclarativeUI::SignalInfo forward;
    dispatcher.GetSlot(kind, forward);
    switch (type) {
    case SlotType::Void:
        // The dispatcher's own entry slot is registered again under the declared title, so a call
        // to the manager goes straight into the dispatcher. If the stored callable has another
        // signature, nothing is registered.
        if (const auto* call = forward.value.Get<std::function<void()>>())
            RegisterSlot<void()>(title, DeclarativeUI::e_void_void, *call);
        break;
    case SlotType::Int:
        if (const auto* call = forward.value.Get<std::function<void(int)>>())
            RegisterSlot<void(int)>(title, DeclarativeUI::e_void_int, *call);
        break;
    case SlotType::String:
        RegisterSlot<void(const std::string&)>(title, DeclarativeUI::e_void_string,
                                               [&dispatcher](const std::string& text) {
                                                   dispatcher.TransferStringToChildren(text);
                                               });
        break;
    }
}

void ModulationManager::AddSignalToTransfer(const std::string& title, const std::vector<int32_t>& groups,
                                            const std::string& signal, SlotType /*type*/, const std::string& combine)
{
    const std::vector<SmartComponent*> members = GroupMembers(groups);
    auto& transfer = mTransferSignals[title];
    // A title used by several declarations shares one signal, which then fires for any of them.
    if (transfer == nullptr)
        transfer = std::make_unique<NamedSignal<void(int)>>();
    NamedSignal<void(int)>* emitted = transfer.get();
    RegisterSignal(title, DeclarativeUI::e_void_int, emitted);
    // Signal and slot share the title. A member's signal enters a dispatcher input, the combined
    // result calls this slot, and the slot emits the signal of the same name.
    RegisterSlot<void(int)>(title, DeclarativeUI::e_void_int, [emitted](int value) { (*emitted)(value); });
    // No member, no input: the signal never fires (a dispatcher needs at least one input).
    if (members.empty())
        return;
    DeclarativeUI::SignalDispatcher& dispatcher = mDispatchers.emplace_back(
        name + "_internal_dispatcher", combine, static_cast<unsigned>(members.size()), std::vector<std::string>{});
    dispatcher.RecordTransfer(this, name, title);
    dispatcher.CheckAndRecordSlots();
    // The inputs are named after the combine word and the member's position: two members under Or
    // connect to Or_0 and Or_1. The count handed to the dispatcher above has to equal the number
    // of members.
    for (std::size_t i = 0; i < members.size(); ++i)
        SignalConnector(*members[i], dispatcher).Connect(signal, combine + "_" + std::to_string(i));
}

// ---- interaction -----------------------------------------------------------------------------

void ModulationManager::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& /*e*/)
{
    for (const ModSourceTitle& title : srcTitles)
        if (title.button == component) {
            // Entering records the source, and the refresh waits for the timer. Starting it again
            // replaces the pending run, so a quick sweep over several titles leads to one refresh.
            mHoveredSrc = title.src;
            startTimer(kSrcFocusTimer, kTimerMs);
            return;
        }
    for (const ModSourceAmount& amount : amounts)
        if (amount.component == component) {
            // An amount view stands for a cell only while a destination is selected; without one
            // there is nothing to preview.
            if (mCurrentDest != kNone) {
                mHoveredSrc = amount.src;
                mHoveredDest = mCurrentDest;
                startTimer(kAmountHoverTimer, kTimerMs);
            }
            return;
        }
    // With a destination selected, hovering other destinations must not replace what is shown.
    if (mCurrentDest != kNone)
        return;
    for (const ModDestTitle& title : destTitles)
        if (title.component == component) {
            mHoveredDest = title.dest;
            startTimer(kDestHoverTimer, kTimerMs);
            return;
        }
    for (const ModDestSelect& select : destSelects)
        if (select.component == component) {
            mHoveredDest = select.dest;
            startTimer(kDestHoverTimer, kTimerMs);
            return;
        }
}

void ModulationManager::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& /*e*/)
{
    for (const ModSourceTitle& title : srcTitles)
        if (title.button == component) {
            // Clearing the hover and starting the timer again makes the callback fall back to an
            // externally hovered source or to the selected one.
            if (mHoveredSrc != kNone) {
                mHoveredSrc = kNone;
                startTimer(kSrcFocusTimer, kTimerMs);
            }
            return;
        }
    for (const ModSourceAmount& amount : amounts)
        if (amount.component == component) {
            // Both sides are cleared. An amount preview that is still pending then finds kNone and
            // does nothing, and the two other timers bring back the selected state.
            mHoveredSrc = kNone;
            mHoveredDest = kNone;
            startTimer(kSrcFocusTimer, kTimerMs);
            startTimer(kDestHoverTimer, kTimerMs);
            return;
        }
    if (mCurrentDest != kNone || mHoveredDest == kNone)
        return;
    const bool isDest = std::any_of(destTitles.begin(), destTitles.end(),
                                    [&](const ModDestTitle& t) { return t.component == component; }) ||
                        std::any_of(destSelects.begin(), destSelects.end(),
                                    [&](const ModDestSelect& s) { return s.component == component; });
    // The component may be any title or select, so leaving one clears the hover without comparing
    // destinations.
    if (isDest) {
        mHoveredDest = kNone;
        startTimer(kDestHoverTimer, kTimerMs);
    }
}

void ModulationManager::timerCallback(int timerId)
{
    // JUCE timers repeat until stopped, and these are meant to fire once.
    stopTimer(timerId);
    switch (timerId) {
    case kSrcFocusTimer:
        if (mHoveredSrc != kNone || mExternallyHoveredSrc != kNone) {
            // The mouse over a title of the manager's own takes precedence over a source hovered
            // elsewhere.
            const std::size_t shown = mHoveredSrc != kNone ? mHoveredSrc : mExternallyHoveredSrc;
            EmitFocusedSrc(shown);
            UpdateDestsWithSrc(shown, kNone);
        } else {
            EmitFocusedSrc(mCurrentSrc);
            // Reading the selector again brings the destinations back to the selected source, or
            // switches their amounts off if there is none.
            UpdateViewFromModel(mCurrentSrcId);
        }
        break;
    case kDestHoverTimer:
        // A hovered destination is shown just as long as none is selected; with neither, the call
        // resets the titles.
        UpdateSrcsWithDest(mCurrentDest != kNone ? mCurrentDest : mHoveredDest);
        break;
    case kAmountHoverTimer:
        // The mouse may have left before the delay ended, in which case both are kNone. The
        // preview is limited to the one destination, so the other titles keep what they show.
        if (mHoveredSrc != kNone && mHoveredDest != kNone) {
            EmitFocusedSrc(mHoveredSrc);
            UpdateDestsWithSrc(mHoveredSrc, mHoveredDest);
        }
        break;
    default:
        break;
    }
}

void ModulationManager::SetCurrentSrcHovered(int src)
{
    // Sources count from 0 here, unlike in the FocusedSrc signal, and -1 ends the external hover.
    if (src != -1 && (src < 0 || static_cast<std::size_t>(src) >= nbSrc)) {
        LogParam("ModulationManager: SetCurrentSrcHovered ignores source " + std::to_string(src) + ".");
        return;
    }
    mExternallyHoveredSrc = src == -1 ? kNone : static_cast<std::size_t>(src);
    startTimer(kSrcFocusTimer, kTimerMs);
}

void ModulationManager::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    for (const ModDestTitle& title : destTitles)
        if (title.component == component) {
            // The click has an effect just for destinations limited to one source, and only while
            // a source is selected: that is the one whose amount is kept.
            if (!title.onlyOneSrc || mCurrentSrc == kNone || nbSrc == 0 || title.modDest == nullptr)
                return;
            const float neutral = title.modDest->GetNeutralAmount();
            for (std::size_t s = 0; s < nbSrc; ++s)
                if (s != mCurrentSrc)
                    if (IParameterController* amount = Element(kAmount, mFirstAmount, s, title.dest))
                        amount->SetValue(false, neutral);
            return;
        }
    for (const ModDestSelect& select : destSelects)
        if (select.component == component) {
            if (allowRmPopup && e.mods.isPopupMenu())
                ShowRemovalMenu(select);
            return;
        }
}

std::vector<std::size_t> ModulationManager::AssignedSrcs(std::size_t dest, float neutral)
{
    std::vector<std::size_t> assigned;
    // The result is in ascending source order, and the removal menu uses the positions in this
    // list as item ids.
    for (std::size_t s = 0; s < nbSrc; ++s)
        if (GetAmountValue(s, dest) != neutral)
            assigned.push_back(s);
    return assigned;
}

void ModulationManager::ShowRemovalMenu(const ModDestSelect& select)
{
    const std::size_t dest = select.dest;
    const float neutral = NeutralOf(dest);
    // The list is taken once and travels with the callback, so an answer refers to the sources the
    // menu showed, even if amounts change while it is open.
    const std::vector<std::size_t> assigned = AssignedSrcs(dest, neutral);
    juce::PopupMenu menu;
    menu.setLookAndFeel(&select.component->getLookAndFeel());
    const int n = static_cast<int>(assigned.size());
    if (n == 0) {
        menu.addItem(1, "No modulation assigned", false);
    } else {
        const std::vector<std::string> items = GetParameterControllerAt(kCurrentSrc).GetItemList();
        menu.addSectionHeader("Modulators");
        for (int i = 1; i <= n; ++i) {
            // The selector's item 0 means none, so a source's name is found one place further on.
            // A list that is too short gives an item without a name.
            const std::size_t item = assigned[static_cast<std::size_t>(i - 1)] + 1;
            menu.addItem(i, "Remove " + (item < items.size() ? items[item] : std::string()));
        }
        menu.addSeparator();
        // The ids continue after the sources. With 3 assigned sources, 1 to 3 remove one, 4 mutes,
        // 5 unmutes and 6 removes all. ApplyRemovalChoice decodes the same layout.
        menu.addItem(n + 1, "Mute All");
        menu.addItem(n + 2, "Unmute All");
        // With a single source this item would repeat the first one.
        if (n >= 2)
            menu.addItem(n + 3, "Remove All");
    }
    // The answer can arrive after the manager or the component has been destroyed. The callback
    // therefore holds weak handles to both and does nothing if either is gone.
    const std::weak_ptr<ModulationManager*> alive = mAlive;
    juce::Component::SafePointer<juce::Component> target(select.component);
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(select.component),
                          [alive, target, dest, neutral, assigned](int result) {
                              const auto manager = alive.lock();
                              if (manager == nullptr || target == nullptr)
                                  return;
                              (*manager)->ApplyRemovalChoice(dest, neutral, assigned, result);
                          });
}

void ModulationManager::ApplyRemovalChoice(std::size_t dest, float neutral, const std::vector<std::size_t>& assigned,
                                           int result)
{
    const int n = static_cast<int>(assigned.size());
    // JUCE reports 0 when a menu is dismissed without a choice.
    if (result <= 0 || n == 0)
        return;
    if (result <= n) {
        RemoveSrcFromDest(assigned[static_cast<std::size_t>(result - 1)], dest, neutral);
    } else if (result == n + 3) {
        for (std::size_t s : assigned)
            RemoveSrcFromDest(s, dest, neutral);
    } else if (result == n + 1 || result == n + 2) {
        // Muting writes the activated switch and leaves the amounts alone, so unmuting restores
        // the same modulation. Without that matrix Element gives null and the choice has no
        // effect.
        for (std::size_t s : assigned)
            if (IParameterController* activated = Element(kActivated, mFirstActivated, s, dest))
                activated->SetValue(false, result == n + 1 ? 0.0f : 1.0f);
    } else {
        return;
    }
    UpdateSrcsWithDest(dest);
}

void ModulationManager::RemoveSrcFromDest(std::size_t src, std::size_t dest, float neutral)
{
    const auto write = [&](Role role, int32_t base, float value) {
        // Matrices that were not declared are skipped, so a removal works with any set of optional
        // roles.
        if (IParameterController* element = Element(role, base, src, dest))
            element->SetValue(false, value);
    };
    write(kAmount, mFirstAmount, neutral);
    // The switch goes back to on, so a source that was muted before its removal is not silent when
    // it is assigned again.
    write(kActivated, mFirstActivated, 1.0f);
    write(kSidechain, mFirstSidechain, 0.0f);
    write(kSidechainAmount, mFirstSidechainAmount, neutral);
    write(kSidechainActivated, HasRole(kSidechainActivated) ? static_cast<int32_t>(RoleId(kSidechainActivated)) : -1,
          1.0f);
}

void ModulationManager::onSmartComponentDeleted(SmartComponent* component)
{
    for (auto title = destTitles.begin(); title != destTitles.end(); ++title)
        if (title->component == component) {
            // The table entry has to go before the title it points to is erased. The address is
            // compared because another title of the same destination may hold the entry.
            if (title->dest < destTable.size() && destTable[title->dest] == &*title)
                destTable[title->dest] = nullptr;
            // Erasing invalidates the iterator, so the loop must end here; a component has one
            // title at most.
            destTitles.erase(title);
            break;
        }
    destSelects.remove_if([&](const ModDestSelect& s) { return s.component == component; });
    const auto title = std::find_if(srcTitles.begin(), srcTitles.end(),
                                    [&](const ModSourceTitle& t) { return t.button == component; });
    if (title != srcTitles.end())
        srcTitles.erase(title);
    // The amount entry goes as well, so that later rebinding does not reach a view that no longer
    // exists.
    const auto amount = std::find_if(amounts.begin(), amounts.end(),
                                     [&](const ModSourceAmount& a) { return a.component == component; });
    if (amount != amounts.end())
        amounts.erase(amount);
}

} // namespace Ondrel::JuceOndrelLib
