/*
 * Holds what the panel-switching actions share: reading parameter ids and counts from XML, finding
 * panels by name, and reading bound parameters. The static helpers serve the derived Create
 * methods and throw on bad input before an action is in use. At run time ActiveParameter decides
 * which parameter a change concerns, keeping the selected envelope in mCurrentEnv between calls.
 * Selector changes must therefore pass through it for later envelope changes to be judged
 * correctly.
 */
#include "PanelSwitchAction.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <charconv>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

PanelSwitchAction::PanelSwitchAction(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                                     const std::string& actionName)
    : IViewControlled(generator, ids, nullptr), mParamIds(ids)
{
    name = actionName;
}

PanelSwitchAction::~PanelSwitchAction() = default;

std::vector<ParamId> PanelSwitchAction::ReadParamIds(rapidxml::xml_node<char>* node, const std::string& name,
                                                     SShared& shared)
{
    const ParametersAttributes::SParameterAttribute parameters =
        ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // A list takes precedence over a single id. With neither, the result is empty, and it is the
    // caller's count check that rejects it.
    if (!parameters.paramIds.empty())
        return parameters.paramIds;
    if (parameters.paramId != kNoParamId)
        return {parameters.paramId};
    return {};
}

SmartComponent* PanelSwitchAction::FindPanel(const SShared& shared, const std::string& name,
                                             std::string_view errorStart)
{
    // Names are unique in a build: the build's table holds every component under the root.
    const auto found = shared.mComponents.find(name);
    // A name registered with a null component counts as missing, so callers can use the result
    // without a null check.
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException(std::string(errorStart) + name + " does not exist.", __FILE__, __LINE__);
    return found->second;
}

SmartComponent* PanelSwitchAction::FindPanelOf(const rapidxml::xml_node<char>& child, const char* attribute,
                                               bool substitute, const SShared& shared, std::string_view errorStart)
{
    const auto* name = child.first_attribute(attribute);
    XMLUtils::ThrowIfAttributeMissing(name, __FILE__, __LINE__, attribute, {});
    // The size is passed explicitly because a rapidxml value need not be zero-terminated.
    const std::string text(name->value(), name->value_size());
    return FindPanel(shared, substitute ? shared.ReplaceConstants(text) : text, errorStart);
}

void PanelSwitchAction::CheckEnvelopeParamCount(int envelopes, std::size_t count)
{
    // The sign is tested first because the cast would wrap: -1 becomes the largest size_t, adding
    // 1 gives 0, and an empty parameter list would then match. The message widens to long long so
    // that adding 1 to the largest int does not overflow.
    if (envelopes < 0 || count != static_cast<std::size_t>(envelopes) + 1)
        throw Ondrel::CException("[Envelope Panel Manager] Wrong number of parameters, expected : " +
                                     std::to_string(static_cast<long long>(envelopes) + 1) +
                                     ", actual : " + std::to_string(count),
                                 __FILE__, __LINE__);
}

int PanelSwitchAction::ReadLeadingInt(std::string_view attribute, const rapidxml::xml_node<char>* node,
                                      const rapidxml::xml_node<char>* style)
{
    const auto* found = XMLUtils::GetAttribute(attribute, node, style);
    // A missing attribute reads as 0 envelopes, for which CheckEnvelopeParamCount accepts just the
    // selector.
    if (found == nullptr)
        return 0;
    int value = 0;
    const char* first = found->value();
    // Parsing stops at the first character that does not fit: "3 envs" gives 3 and "-2" gives -2,
    // while " 3" and "+3" give 0 because from_chars skips neither spaces nor a plus sign.
    const auto [last, error] = std::from_chars(first, first + found->value_size(), value);
    return error == std::errc() ? value : 0;
}

int PanelSwitchAction::ItemIndexOf(ParamId id)
{
    const auto& entries = GetEntries();
    const auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.paramId == id; });
    // An entry without a controller reads as item 0, the same as an id that is not bound.
    return it != entries.end() && it->controller ? it->controller->GetItemIndex() : 0;
}

float PanelSwitchAction::ValueOf(ParamId id)
{
    const auto& entries = GetEntries();
    const auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.paramId == id; });
    return it != entries.end() && it->controller ? it->controller->GetValue() : 0.0f;
}

ParamId PanelSwitchAction::ActiveParameter(ParamId id, int envelopeCount)
{
    const auto it = std::find(mParamIds.begin(), mParamIds.end(), id);
    if (it == mParamIds.end())
        return kNoParamId;
    const auto position = static_cast<int>(it - mParamIds.begin());
    if (position == 0) {
        const int item = ItemIndexOf(id);
        // Stored before the range check, so an item beyond the list also deselects the previous
        // envelope. With three ids, item 2 sets 1 and returns the id at position 2; item 5 sets 4
        // and returns kNoParamId, after which changes at positions 1 and 2 are ignored.
        mCurrentEnv = item - 1;
        // An item beyond the list has no parameter to follow.
        if (item < 0 || item >= static_cast<int>(mParamIds.size()))
            return kNoParamId;
        return mParamIds[static_cast<std::size_t>(item)];
    }
    // Position k belongs to envelope k - 1, so with mCurrentEnv at 1 only position 2 passes.
    // Before any selector change mCurrentEnv is 0, which lets position 1 through.
    if (position > envelopeCount || position != mCurrentEnv + 1)
        return kNoParamId;
    return id;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
