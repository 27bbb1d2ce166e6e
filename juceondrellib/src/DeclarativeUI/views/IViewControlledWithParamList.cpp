/*
 * Places an element's named parameters at the fixed roles of a widget, so that an entry's index in
 * the binding is also its role number. The mapping runs before any base is built; ParamList then
 * stores the ids, and because it is the first base, the list is filled when IViewControlled reads
 * it to create the entries. Later rebindings are copied back into the list, which the check for
 * required roles reads.
 */
#include "IViewControlledWithParamList.h"

#include "log/CException.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

std::vector<ParamId> RoleIds(const ParamAttributesWithExpectedNames& attributes, const SmartComponent* owner)
{
    const std::vector<int> roles = IViewControlledWithParamList::MapParamsByName(
        owner, attributes.expectedNames.size(), attributes.expectedNames, attributes.paramIds, attributes.paramNames);
    // The mapping is in plain ints; the range constructor converts them to ParamId one by one.
    return {roles.begin(), roles.end()};
}

} // namespace

IViewControlledWithParamList::IViewControlledWithParamList(const ParamAttributesWithExpectedNames& attributes,
                                                           SmartComponent* owner)
    : ParamList(RoleIds(attributes, owner)), IViewControlled(attributes.generator, mParamIds, owner)
{
}

void IViewControlledWithParamList::OnParamIdChanged(int index, ParamId id)
{
    // The sign is tested before the cast, since a negative index would turn into a huge one. An
    // index outside the list is ignored.
    if (index >= 0 && index < static_cast<int>(mParamIds.size()))
        mParamIds[static_cast<std::size_t>(index)] = id;
}

std::vector<int> IViewControlledWithParamList::MapParamsByName(const SmartComponent* owner, std::size_t roleCount,
                                                               const std::vector<std::string>& expectedNames,
                                                               const std::vector<ParamId>& listedIds,
                                                               const std::vector<std::string>& listedNames)
{
    const std::string ownerName =
        owner != nullptr ? owner->getName().toStdString() : std::string("IViewControlledWithParamList");
    // Names without ids would be read past the ids: such a list is refused like a count mismatch.
    if (roleCount != expectedNames.size() || listedIds.size() < listedNames.size())
        throw Ondrel::CException(ownerName + " : param count and param name incompatible", __FILE__, __LINE__);
    std::vector<int> roles(roleCount, -1);
    for (std::size_t i = 0; i < listedNames.size(); ++i) {
        const auto role = std::find(expectedNames.begin(), expectedNames.end(), listedNames[i]);
        if (role == expectedNames.end())
            throw Ondrel::CException(ownerName + " : unsupported parameter " + listedNames[i], __FILE__, __LINE__);
        // The position of the name among the roles picks the place. With roles a, b, c and the
        // listed parameters b = 7 and a = 3, the result is 3, 7, -1. A name listed twice keeps its
        // last id.
        roles[static_cast<std::size_t>(role - expectedNames.begin())] = static_cast<int>(listedIds[i]);
    }
    return roles;
}

void IViewControlledWithParamList::CheckRequiredParam(const std::string& componentName, int roleIndex) const
{
    // A role number outside the list is refused in the same way as a role without a parameter.
    if (roleIndex < 0 || roleIndex >= static_cast<int>(mParamIds.size()) ||
        mParamIds[static_cast<std::size_t>(roleIndex)] == kNoParamId)
        throw Ondrel::CException(componentName + ": Missing required parameter .", __FILE__, __LINE__);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
