#pragma once

#include "IViewControlled.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The parameter of each named role of a widget (kNoParamId: none).
class ParamList {
public:
    explicit ParamList(std::vector<ParamId> ids) : mParamIds(std::move(ids)) {}
    std::vector<ParamId> mParamIds;
};

// What a widget with parameter roles is constructed with: its role names
// (the widget class's fixed list) and the element's named parameters.
struct ParamAttributesWithExpectedNames {
    std::vector<std::string> expectedNames;
    std::vector<std::string> paramNames;
    std::vector<ParamId> paramIds;
    IParameterControllerGenerator* generator = nullptr;
};

// A binding with one entry per role, in role order; a role without
// parameter is an unbound entry.
class IViewControlledWithParamList : public ParamList, public IViewControlled {
public:
    IViewControlledWithParamList(const ParamAttributesWithExpectedNames& attributes, SmartComponent* owner);

    void OnParamIdChanged(int index, ParamId id) override;

    // The listed ids placed at the roles their names give (-1 elsewhere).
    // Throws "<owner> : param count and param name incompatible" when
    // roleCount differs from the names' count or fewer ids than names are
    // listed, "<owner> : unsupported
    // parameter <name>" for a listed name that is no role.
    static std::vector<int> MapParamsByName(const SmartComponent* owner, std::size_t roleCount,
                                            const std::vector<std::string>& expectedNames,
                                            const std::vector<ParamId>& listedIds,
                                            const std::vector<std::string>& listedNames);
    // Throws "<componentName>: Missing required parameter ." when the role has no parameter.
    void CheckRequiredParam(const std::string& componentName, int roleIndex) const;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
