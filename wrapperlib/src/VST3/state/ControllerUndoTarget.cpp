/*
 * Lets an undo step write a parameter value back through the controller and lets the undo side ask
 * how a parameter is named and displayed. Writing goes through the controller's setter inside a
 * begin/end pair, while the two queries look the parameter up afresh on each call and hand back an
 * empty result when the id finds nothing.
 */
#include "ControllerUndoTarget.h"

#include "Params/BaseParameter.h"
#include "Params/ItemList.h"
#include "Params/VstParam.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

#include <stdexcept>

namespace Ondrel::WrapperLib {

namespace {

// The live parameter of id; null when there is none.
ParamInterface* FindParameter(BaseController& controller, uint32_t id)
{
    try {
        return controller.GetParamInterface(id);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

} // namespace

void ControllerUndoTarget::ApplyValueFromUndo(uint32_t id, const ParamValue& value)
{
    mController.BeginEdit(kUndoSource, id);
    // The setter takes a non-const reference, so it works on a copy and the caller's value stays
    // as recorded.
    ParamValue copy = value;
    mController.SetParamValue(kUndoSource, id, copy);
    mController.EndEdit(kUndoSource, id);
    if (PresetManager* manager = mController.GetPresetManager())
        manager->MarkCurrentPresetModified(0);
}

IUndoParamTarget::ParamView ControllerUndoTarget::ViewParam(uint32_t id) const
{
    ParamView view;
    const ParamInterface* parameter = FindParameter(mController, id);
    if (parameter == nullptr)
        return view;
    view.name = parameter->GetName();
    // Units and item names come only from a BaseParameter; another kind yields just its name. The
    // view points at the item names instead of copying them, so it must not outlive that list.
    if (const auto* base = dynamic_cast<const BaseParameter*>(parameter)) {
        view.units = base->GetUnit();
        if (base->GetFlags() != 0)
            view.itemNames = &base->GetItemList().mItemNames;
    }
    return view;
}

std::string ControllerUndoTarget::HostDisplayText(uint32_t id, float normalized) const
{
    // A dynamic_cast of null gives null, so the one check below covers both an unknown id and a
    // parameter that is not a VstParam.
    const auto* parameter = dynamic_cast<const VstParam*>(FindParameter(mController, id));
    if (parameter == nullptr)
        return {};
    Steinberg::Vst::String128 text{};
    parameter->toString(normalized, text);
    std::string narrow;
    for (const Steinberg::Vst::TChar* c = text; *c != 0 && c < text + 128; ++c)
        narrow += static_cast<char>(*c); // each character narrowed to one byte
    return narrow;
}

} // namespace Ondrel::WrapperLib
