/*
 * Builds a converter whose row index is fixed in XML and converts that row whenever an output is
 * connected. Create reads the table, then the index, and ConnectOutput relies on both being set.
 */
#include "DiscreteConstantConverter.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLNumericAttributes.h"

#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

DiscreteConstantConverter* DiscreteConstantConverter::Create(const rapidxml::xml_node<char>* node,
                                                             const std::string& name, SShared& shared)
{
    EType type = kString;
    std::vector<SChildInfo> rows;
    GetTypeAndChildrenInfo(node, name, shared, type, rows);
    // Held by a unique_ptr until the end, so a throw while "constant" is read or checked frees it.
    auto converter = std::make_unique<DiscreteConstantConverter>(name, type, rows);
    // The table has to be read first, since its row count is the limit passed here.
    const int constant = XMLUtils::GetRequiredAttribute<int>("constant", node, nullptr, shared.mNumericConstants,
                                                             static_cast<int>(rows.size()), {});
    if (constant < 0)
        throw Ondrel::CException(name + ": attribute constant must be positive.", __FILE__, __LINE__);
    converter->mConstantIndex = constant;
    return converter.release();
}

DiscreteConstantConverter::DiscreteConstantConverter(const std::string& name, EType type,
                                                     const std::vector<SChildInfo>& rows)
    : DiscreteSignalConverter(name, type, rows)
{
}

bool DiscreteConstantConverter::ConnectOutput(Slots* destination, const std::string& slotText)
{
    const bool connected = DiscreteSignalConverter::ConnectOutput(destination, slotText);
    // Comes after the connection so that the new destination can receive the value. Each further
    // call converts the row again.
    Convert(mConstantIndex);
    return connected;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
