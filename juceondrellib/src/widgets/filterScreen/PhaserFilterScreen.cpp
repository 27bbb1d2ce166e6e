/*
 * Draws the comb of notches that appears when a signal is mixed with its copy from a chain of
 * first-order all-pass stages. The number of stages is mOrder, set by the bound parameter or,
 * without one, by a slot, and a new value leads to a recompute only when it differs. Of the base's
 * values ComputeResponse uses the cutoff alone; the resonance has no effect on the curve.
 */
#include "widgets/filterScreen/PhaserFilterScreen.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// 10 log10(2) - 6: the maxima of the dry-plus-wet mix lie at +0.0206 dB.
constexpr float kPhaserOffsetDb = -2.9896998f;

} // namespace

PhaserFilterScreen::PhaserFilterScreen(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       DeclarativeUI::ParamAttributesWithExpectedNames&& params)
    : IFilterScreen(name, generator, std::move(params))
{
    if (!IsRoleBound(kOrderRole))
        RegisterSlot("SetOrder", DeclarativeUI::e_void_int, std::function<void(int)>([this](int order) {
                         if (order != mOrder) {
                             mOrder = order;
                             RequestRecompute();
                         }
                     }));
}

std::unique_ptr<PhaserFilterScreen> PhaserFilterScreen::Create(rapidxml::xml_node<char>* node,
                                                               const std::string& name,
                                                               DeclarativeUI::SShared& shared)
{
    auto screen =
        std::make_unique<PhaserFilterScreen>(name, shared.mGenerator, ReadRoles(node, name, shared, {"Order"}));
    screen->ReadAttributes(node, shared);
    return screen;
}

void PhaserFilterScreen::OnFilterParamChanged(ParamId id, bool& needsUpdate)
{
    if (!IsRole(id, kOrderRole))
        return;
    const auto* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    // Item 0 means 2 stages, item 1 means 4 and item 2 means 6, so the parameter yields even
    // orders, whereas the slot takes its number as the order itself.
    const int order = 2 * controller->GetItemIndex() + 2;
    if (order != mOrder) {
        mOrder = order;
        needsUpdate = true;
    }
}

void PhaserFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& out)
{
    const float fc = mCutoff;
    const auto stages = static_cast<float>(mOrder);
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const float f = frequencies[i];
        // The angle falls from pi at low frequencies through pi/2 at the cutoff towards 0. atan2
        // keeps it continuous where f equals fc and a plain quotient would divide by zero.
        const float theta = std::atan2(2.0f * fc * f, f * f - fc * fc);
        // A notch lies where stages * theta is an odd multiple of pi: one at the cutoff for 2
        // stages, two for 4.
        out[i] = 10.0f * std::log10(1.0f + std::cos(stages * theta)) + kPhaserOffsetDb;
    }
}

} // namespace Ondrel::JuceOndrelLib
