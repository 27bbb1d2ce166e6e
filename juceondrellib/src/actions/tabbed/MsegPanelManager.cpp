/*
 * Switches between an off and an on panel, each with an optional presets component, from the value
 * of the active envelope's parameter. Create reads the ids and envelope count, then sorts the
 * child nodes into a panel list and a presets list. Later changes pass through the base class's
 * ActiveParameter, which drops those of envelopes that are not selected.
 */
#include "MsegPanelManager.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr std::size_t kPanels = 2;

} // namespace

std::unique_ptr<MsegPanelManager> MsegPanelManager::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           SShared& shared)
{
    const std::vector<ParamId> ids = ReadParamIds(node, name, shared);
    const rapidxml::xml_node<char>* style = UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const int envelopes = ReadLeadingInt("nb-envs", node, style);
    CheckEnvelopeParamCount(envelopes, ids.size());
    auto manager = std::make_unique<MsegPanelManager>(shared.mGenerator, ids, name, envelopes);
    // One pass over all children lets panels and presets be interleaved; only the order within
    // each kind matters, the first being for off and the second for on.
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        // The view is built with the explicit size, since a rapidxml name need not be
        // zero-terminated.
        const std::string_view tag(child->name(), child->name_size());
        const bool isPanel = tag == "panel";
        if (!isPanel && tag != "presets")
            continue;
        SmartComponent* component = FindPanelOf(*child, "name", false, shared, "[Mseg Panel Manager] Component ");
        std::vector<SmartComponent*>& list = isPanel ? manager->mPanels : manager->mPresets;
        // Each list has its own limit, so two panels and two presets fit together, while a third
        // of either throws.
        if (list.size() == kPanels)
            throw Ondrel::CException(isPanel ? "[Envelope Panel Manager] Trying to have more than 2 panels."
                                             : "[Envelope Panel Manager] Trying to have more than 2 presets.",
                                     __FILE__, __LINE__);
        list.push_back(component);
    }
    return manager;
}

MsegPanelManager::MsegPanelManager(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                                   const std::string& actionName, int envelopeCount)
    : PanelSwitchAction(generator, ids, actionName), mEnvelopeCount(envelopeCount)
{
}

void MsegPanelManager::UpdateViewFromModel(ParamId id)
{
    const ParamId active = ActiveParameter(id, mEnvelopeCount);
    // Both panels are required before anything switches, whereas the presets are optional and
    // tested one by one below.
    if (active == kNoParamId || mPanels.size() != kPanels)
        return;
    // The test is strictly above 0: a value of 0 shows the first panel and 0.01 already shows the
    // second.
    const bool on = ValueOf(active) > 0.0f;
    mPanels[0]->OpenOrClose(on ? 0 : 1);
    if (!mPresets.empty())
        mPresets[0]->OpenOrClose(on ? 0 : 1);
    mPanels[1]->OpenOrClose(on ? 1 : 0);
    if (mPresets.size() > 1)
        mPresets[1]->OpenOrClose(on ? 1 : 0);
    mShownOn = on;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
