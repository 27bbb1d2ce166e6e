/*
 * Supplies the UI builder of tool GUIs with substitute controllers and resolves parameter names
 * against the description table. Controllers made here register their binding with the table
 * entry, and rebinding moves that registration to the new id. Name lookup tries the table, then
 * the default description, and ends in an exception if neither matches.
 */
#include "basics/BasicUIBuilder.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "basics/BasicParameterController.h"
#include "basics/BasicParametersDescriptors.h"

#include <iomanip>
#include <sstream>

namespace Ondrel::JuceOndrelLib {

BasicUIBuilder::BasicUIBuilder(DeclarativeUI::SmartComponent* rootComponent, int slotIndex)
    : UIBuilder(BasicPresetManager::GetInstance(), BasicMidiAssignmentManager::GetInstance(), rootComponent,
                slotIndex)
{
}

BasicUIBuilder::~BasicUIBuilder() = default;

DeclarativeUI::IParameterController* BasicUIBuilder::CreateParameterController(int parameterId,
                                                                               DeclarativeUI::SmartComponent*,
                                                                               DeclarativeUI::IViewControlled* binding)
{
    // The pointer is not kept here, so deleting the controller, which also unregisters the
    // binding, is up to whoever receives it.
    return new BasicParameterController(static_cast<uint32_t>(parameterId), binding);
}

void BasicUIBuilder::RebindParameterController(DeclarativeUI::IParameterController* controller, int parameterId)
{
    // Controllers of another type, and null, fail the cast and are left alone.
    if (auto* basic = dynamic_cast<BasicParameterController*>(controller))
        basic->SetParamId(static_cast<uint32_t>(parameterId));
}

void BasicUIBuilder::ListParameters() const
{
    const BasicParametersDescriptors& descriptors = *BasicParametersDescriptors::GetInstance();
    const std::size_t count = descriptors.GetTable().size();
    for (std::size_t id = 0; id < count; ++id) {
        const BasicParamDescription& description = descriptors.Describe(static_cast<uint32_t>(id));
        std::ostringstream line;
        // The left alignment stays in force for the line, but setw covers just the next output,
        // hence one before each padded column.
        line << std::left << "Param: " << std::setw(20) << description.mName << " - Id:" << std::setw(6) << id
             << " - Val: " << std::setw(6) << description.mValue;
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kNotice, line.str());
    }
}

int BasicUIBuilder::GetParamIdFromName(const std::string&, const std::string& paramName, bool&)
{
    const BasicParametersDescriptors& descriptors = *BasicParametersDescriptors::GetInstance();
    // The map runs in ascending id order, so of several entries with the same name the one with
    // the lowest id is found.
    for (const auto& [id, description] : descriptors.GetTable())
        if (description.mName == paramName)
            return static_cast<int>(description.mId);
    // Asked after the table, so an entry sharing the default's name takes precedence.
    if (paramName == descriptors.GetDefault().mName)
        return static_cast<int>(descriptors.GetDefault().mId);
    const std::string message = "Param not found: " + paramName;
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, message);
    throw Ondrel::CException(message, __FILE__, __LINE__);
}

} // namespace Ondrel::JuceOndrelLib
