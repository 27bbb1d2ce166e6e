/*
 * Switches between up to four envelope panels from a main parameter and, when synced, a second one
 * that splits the main parameter's third choice in two. The second parameter's state is kept in
 * mSecondOn, so a change of either parameter can be applied without rereading the other. Show does
 * the opening and closing and tolerates a short panel list.
 */
#include "EnvelopeTabbedGroup.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr std::size_t kMaxPanels = 4;

} // namespace

std::unique_ptr<EnvelopeTabbedGroup> EnvelopeTabbedGroup::Create(rapidxml::xml_node<char>* node,
                                                                  const std::string& name, SShared& shared)
{
    const std::vector<ParamId> ids = ReadParamIds(node, name, shared);
    const rapidxml::xml_node<char>* style = UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const bool synced =
        XMLUtils::GetOptionalBoolAttribute("synced-param", node, style, shared.mNumericConstants).value_or(true);
    const std::size_t expected = synced ? 2 : 1;
    if (ids.size() != expected)
        throw Ondrel::CException("[Envelope tabbed group] Wrong number of parameters, expected : " +
                                     std::to_string(expected) + ", actual : " + std::to_string(ids.size()),
                                 __FILE__, __LINE__);
    auto group = std::make_unique<EnvelopeTabbedGroup>(shared.mGenerator, ids, name, synced);
    for (auto* child = node->first_node("envelope"); child != nullptr; child = child->next_sibling("envelope")) {
        SmartComponent* panel = FindPanelOf(*child, "component", true, shared, "[EnvTabbedGroup] Component ");
        // A fifth envelope is still looked up, so an unknown name there throws, but its panel is
        // not kept and the group never opens or closes it.
        if (group->mPanels.size() < kMaxPanels)
            group->mPanels.push_back(panel);
    }
    return group;
}

EnvelopeTabbedGroup::EnvelopeTabbedGroup(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                                         const std::string& actionName, bool synced)
    : PanelSwitchAction(generator, ids, actionName), mSynced(synced)
{
}

void EnvelopeTabbedGroup::Show(std::size_t i, bool show)
{
    // Fewer panels than the choices need: the missing ones are simply not shown.
    if (i < mPanels.size())
        mPanels[i]->OpenOrClose(show ? 1 : 0);
}

void EnvelopeTabbedGroup::UpdateViewFromModel(ParamId id)
{
    if (id == mParamIds[0]) {
        const int t = ItemIndexOf(id);
        // Unsynced, the item maps straight to panels 0 to 2. A fourth panel is left as it is, and
        // an item outside that range closes all three.
        if (!mSynced) {
            for (std::size_t i = 0; i < 3; ++i)
                Show(i, static_cast<int>(i) == t);
            mShownPanel = t;
            return;
        }
        if (t == 0 || t == 1) {
            // The loop runs over all four slots so that leaving the third choice closes whichever
            // of panels 2 and 3 was open.
            for (std::size_t i = 0; i < kMaxPanels; ++i)
                Show(i, static_cast<int>(i) == t);
            mShownPanel = t;
        } else if (t == 2) {
            Show(0, false);
            Show(1, false);
            Show(2, !mSecondOn);
            Show(3, mSecondOn);
            mShownPanel = mSecondOn ? 3 : 2;
        }
        return;
    }
    if (mSynced && id == mParamIds[1]) {
        mSecondOn = ValueOf(id) >= 0.5f;
        // While panel 0 or 1 is on show the new state is only remembered; it takes effect when the
        // main parameter next reaches item 2.
        if (mShownPanel > 1) {
            Show(2, !mSecondOn);
            Show(3, mSecondOn);
        }
    }
}

void EnvelopeTabbedGroup::onAllGUILoaded()
{
    // The second parameter goes first so that mSecondOn is already right when the main parameter
    // chooses between panels 2 and 3. In the other order the third choice would first open a panel
    // from the old state.
    if (mSynced)
        UpdateViewFromModel(mParamIds[1]);
    UpdateViewFromModel(mParamIds[0]);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
