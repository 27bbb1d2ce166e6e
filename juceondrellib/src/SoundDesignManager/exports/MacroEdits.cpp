/*
 * Changes macro data in the selected presets through the shared batch loop. The two name edits
 * work on the record alone and save in place. The reset first removes macro parameters from the
 * record and, where that is not enough, loads the record into the plug-in, lets it build the
 * macros and reads the state back. That makes the plug-in's current preset a shared state that the
 * reset overwrites for each such record, so the load, the macro calls and the read-back must keep
 * their order.
 */
#include "MacroEdits.h"

#include <string>
#include <vector>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetRecordCleanUp.h"
#include "PresetBatchEdit.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr int kHostId = static_cast<int>(InstrumentCatalogue::kPolyvaneId);
constexpr unsigned kHostSlot = 1;

PresetBatchEdit::Options MacroOptions(std::string start, PresetBatchEdit::Save save, std::string closing)
{
    PresetBatchEdit::Options options;
    options.startStatus = std::move(start);
    options.progress = PresetBatchEdit::Progress::SavedPreset;
    options.loadFailureText = [](const PresetDataId& listed, const std::string&, const std::vector<PresetDataId>&) {
        return "Error when loading preset " + listed.name;
    };
    options.stopOnLoadFailure = true;
    options.save = save;
    // The text is captured by value because the callback runs after this function has returned.
    options.closingStatus = [closing](const std::vector<PresetDataId>&) { return closing; };
    return options;
}

void RemoveMacros(PresetData& record, int part, unsigned long index, bool single)
{
    PresetRecordCleanUp::RemoveMacrosParameters(record, part, false, static_cast<unsigned>(index), single);
}

} // namespace

bool MacroEdits::IsTwoPartMulti(const PresetData& record)
{
    const PresetDataId& id = record.id;
    // A multi with one empty part, or a host preset in another mode, does not count.
    return id.mode == 1 && (id.instrumentId == kHostId || id.instrumentId == 1) && id.instrumentPart1 != 0 &&
           id.instrumentPart2 != 0;
}

void MacroEdits::ResetMacros(SoundDesignerModeController& controller, PresetData& working, unsigned long index,
                             bool single)
{
    // To reset one macro, a preset of another instrument is wrapped in the host's slot 1 first.
    // The flag remembers this so that the same slot is unwrapped at the end.
    const bool converted = single && working.id.instrumentId != kHostId;
    if (converted)
        working.ConvertPresetToPolyvaneSlot(kHostSlot, 0);
    RemoveMacros(working, 0, index, single);
    const bool twoPart = IsTwoPartMulti(working);
    // Part macros are removed here except for a single macro of a two-part multi, where just the
    // removal for part 0 is made before the macros are generated.
    if (!(twoPart && single)) {
        RemoveMacros(working, 1, index, single);
        RemoveMacros(working, 2, index, single);
    }
    // Resetting all macros of anything but a two-part multi is done with the removals; the plug-in
    // is not touched.
    if (!twoPart && !single)
        return;
    IPresetManager& manager = controller.GetPresetManager();
    if (!manager.SetStateFromPresetData(working)) {
        controller.SetStatus("Error when loading preset " + working.id.name, Error);
        return;
    }
    // A two-part multi gets its macros generated from parts 1 and 2. The other branch is reached
    // for a single macro only and reloads the mapping of parts 0 to 2.
    if (twoPart) {
        manager.GenerateMacro(1, index, single);
        manager.GenerateMacro(2, index, single);
    } else {
        for (int part = 0; part <= 2; ++part)
            manager.ReloadMacroMapping(part, index, single);
    }
    PresetData current = manager.GetCurrentPresetData();
    // After a full reset of a two-part multi, the macros of both parts are removed once more, this
    // time from the state read back.
    if (twoPart && !single) {
        RemoveMacros(current, 1, index, false);
        RemoveMacros(current, 2, index, false);
    }
    if (converted)
        current.ConvertPolyvaneSlotToPluginSingle(kHostSlot, false);
    // These members are replaced by the plug-in's state; other members of the record stay as they
    // were read.
    working.parameters = std::move(current.parameters);
    working.textParameters = std::move(current.textParameters);
    working.id = std::move(current.id);
    working.slots = std::move(current.slots);
    working.slotGroups = std::move(current.slotGroups);
}

void MacroEdits::ResetPresetMacros(SoundDesignerModeController& controller, unsigned long index, bool single)
{
    PresetBatchEdit::Run(controller, MacroOptions("Reseting Macros", PresetBatchEdit::Save::Replace, "Reset Macros Done"),
                         [&](PresetData& working, const PresetDataId&) {
                             ResetMacros(controller, working, index, single);
                             return true;
                         });
}

void MacroEdits::RenamePresetMacros(SoundDesignerModeController& controller, unsigned long index, bool single)
{
    // The index counts from 0 and the status from 1, so index 0 shows as "1".
    const std::string which = single ? std::to_string(index + 1) : std::string("All");
    PresetBatchEdit::Run(controller,
                         MacroOptions("Renaming Macros " + which, PresetBatchEdit::Save::InPlace, "Rename Macros Done"),
                         [&](PresetData& working, const PresetDataId&) {
                             PresetRecordCleanUp::ResetMacroNames(working, static_cast<unsigned>(index), single);
                             return true;
                         });
}

void MacroEdits::ReformatPresetMacroNames(SoundDesignerModeController& controller)
{
    PresetBatchEdit::Run(
        controller, MacroOptions("Reformat Macros Name", PresetBatchEdit::Save::InPlace, "Reformat Macros Done"),
        [](PresetData& working, const PresetDataId&) {
            PresetRecordCleanUp::NormaliseMacroNames(working);
            return true;
        });
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
