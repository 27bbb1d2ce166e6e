/*
 * Builds a panel switcher from XML and, on parameter changes, opens one of three panels and closes
 * the other two. Create gathers the parameter ids, checks their number against the envelope count
 * and looks the panels up by name. At run time the base class's ActiveParameter turns a change
 * into the envelope parameter to follow, and that parameter's item index picks the panel.
 */
#include "EnvelopePanelManager.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr std::size_t kPanels = 3;

} // namespace

std::unique_ptr<EnvelopePanelManager> EnvelopePanelManager::Create(rapidxml::xml_node<char>* node,
                                                                   const std::string& name, SShared& shared)
{
    const std::vector<ParamId> ids = ReadParamIds(node, name, shared);
    const int envelopes = ReadLeadingInt("nb-env", node, nullptr);
    CheckEnvelopeParamCount(envelopes, ids.size());
    auto manager = std::make_unique<EnvelopePanelManager>(shared.mGenerator, ids, name, envelopes);
    for (auto* child = node->first_node("panel"); child != nullptr; child = child->next_sibling("panel")) {
        SmartComponent* panel = FindPanelOf(*child, "name", false, shared, "[Env Panel Manager] Component ");
        // The component is looked up before this check, so an unknown name on a fourth panel
        // reports the name rather than the count.
        if (manager->mPanels.size() == kPanels)
            throw Ondrel::CException("[Envelope Panel Manager] Trying to have more than 3 panels.", __FILE__, __LINE__);
        manager->mPanels.push_back(panel);
    }
    return manager;
}

EnvelopePanelManager::EnvelopePanelManager(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                                           const std::string& actionName, int envelopeCount)
    : PanelSwitchAction(generator, ids, actionName), mEnvelopeCount(envelopeCount)
{
}

void EnvelopePanelManager::UpdateViewFromModel(ParamId id)
{
    const ParamId active = ActiveParameter(id, mEnvelopeCount);
    // Creation accepts a list shorter than three, and such a manager never switches anything.
    if (active == kNoParamId || mPanels.size() != kPanels)
        return;
    const int t = ItemIndexOf(active);
    // An item index outside 0 to 2 matches no panel, so all three close.
    for (std::size_t i = 0; i < kPanels; ++i)
        mPanels[i]->OpenOrClose(static_cast<int>(i) == t ? 1 : 0);
    mShownPanel = t;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
