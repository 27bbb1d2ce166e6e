#pragma once

#include "widgets/filterScreen/IFilterScreen.h"

#include <memory>

namespace Ondrel::JuceOndrelLib {

// "filterscreen_phaser": the dry signal mixed with a chain of N first-order
// all-pass stages at the cutoff: notches where N times the stage phase is an
// odd multiple of pi. "Order" (index i gives 2 i + 2 stages) is the vertical
// drag target; without it the slot "SetOrder" sets the stage count.
class PhaserFilterScreen : public IFilterScreen {
public:
    static constexpr int kOrderRole = kFirstScreenRole;

    PhaserFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       DeclarativeUI::ParamAttributesWithExpectedNames&& params);

    static std::unique_ptr<PhaserFilterScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared);

    void ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out) override;
    ParamId GetVerticalDragParamIdx() const override { return RoleParamId(kOrderRole); }

    int GetOrder() const { return mOrder; }

protected:
    void OnFilterParamChanged(ParamId id, bool& needsUpdate) override;

private:
    int mOrder = 0;
};

} // namespace Ondrel::JuceOndrelLib
