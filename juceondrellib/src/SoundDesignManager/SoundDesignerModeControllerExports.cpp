// The export tab's tasks of the controller: each hands over to its class.
#include "SoundDesignManager/SoundDesignerModeController.h"

#include "PathUtils.h"
#include "Preset/IPresetManager.h"
#include "SoundDesignManager/InAppPackExport.h"
#include "SoundDesignManager/PackTextExports.h"
#include "SoundDesignManager/ParameterCsvExport.h"
#include "SoundDesignManager/PresetImports.h"
#include "SoundDesignManager/PresetSampleCheck.h"
#include "SoundDesignManager/RecommendationData.h"
#include "SoundDesignManager/StoreSheetExport.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

std::string SoundDesignerModeController::ExportFolderPreference() const
{
    std::string folder;
    if (!mPresetManager.GetSlotText(kExportFolderKey, folder, 0))
        PathUtils::GetSpecialFolder(3, folder);
    return folder;
}

void SoundDesignerModeController::ResolveExportFolder() { mExportFolder = ExportFolderPreference(); }

void SoundDesignerModeController::ExportPresetsToCsv() { PackTextExports(*this).ExportPresetsToCsv(); }

void SoundDesignerModeController::ExportParamsToCsv(const std::string& path, bool difference)
{
    ParameterCsvExport(*this, difference).Run(path);
}

void SoundDesignerModeController::ExportComments() { PackTextExports(*this).ExportComments(); }

void SoundDesignerModeController::ExportArtists() { PackTextExports(*this).ExportArtists(); }

void SoundDesignerModeController::ExportSpellIssues() { PackTextExports(*this).ExportSpellIssues(); }

void SoundDesignerModeController::ImportAsDefault()
{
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
