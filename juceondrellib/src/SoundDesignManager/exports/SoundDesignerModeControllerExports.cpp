// The export tab's tasks of the controller: each hands over to its class.
#include "SoundDesignManager/window/SoundDesignerModeController.h"

#include "files/PathUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "InAppPackExport.h"
#include "PackTextExports.h"
#include "ParameterCsvExport.h"
#include "PresetImports.h"
#include "SoundDesignManager/validation/PresetSampleCheck.h"
#include "SoundDesignManager/validation/RecommendationData.h"
#include "StoreSheetExport.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The stored slot text wins. Only when GetSlotText reports failure is the folder filled from the
// special folder numbered 3.
std::string SoundDesignerModeController::ExportFolderPreference() const
{
    std::string folder;
    if (!mPresetManager.GetSlotText(kExportFolderKey, folder, 0))
        PathUtils::GetSpecialFolder(3, folder);
    return folder;
}

// TabExport calls this when it is built and again before the save dialog of a parameter export, so
// mExportFolder is overwritten with the preference at both moments.
void SoundDesignerModeController::ResolveExportFolder() { mExportFolder = ExportFolderPreference(); }

void SoundDesignerModeController::ExportPresetsToCsv() { PackTextExports(*this).ExportPresetsToCsv(); }

// The mode is fixed when the exporter is built and the path is passed to Run, so one call writes
// one kind of table.
void SoundDesignerModeController::ExportParamsToCsv(const std::string& path, bool difference)
{
    ParameterCsvExport(*this, difference).Run(path);
}

void SoundDesignerModeController::ExportComments() { PackTextExports(*this).ExportComments(); }

void SoundDesignerModeController::ExportArtists() { PackTextExports(*this).ExportArtists(); }

void SoundDesignerModeController::ExportSpellIssues() { PackTextExports(*this).ExportSpellIssues(); }

void SoundDesignerModeController::ImportAsDefault()
{
    // PresetImports keeps only a reference to the check, so the check has to be a named local that
    // outlives the import running on the next line.
    const PresetSampleCheck check;
    PresetImports(*this, check).ImportAsDefault();
}

void SoundDesignerModeController::ImportAsFactory()
{
    const PresetSampleCheck check;
    PresetImports(*this, check).ImportAsFactory();
}

void SoundDesignerModeController::ImportComments()
{
    // The constructor of PresetImports requires a check for any import, so one is built here as
    // well.
    const PresetSampleCheck check;
    PresetImports(*this, check).ImportComments();
}

bool SoundDesignerModeController::GenerateRecommendationData(const std::string& folder)
{
    return RecommendationData(*this).Generate(folder);
}

void SoundDesignerModeController::ExportPackToInAppFormat() { InAppPackExport(*this).Run(); }

void SoundDesignerModeController::ExportPackToYaml() { StoreSheetExport(*this).Run(); }

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
