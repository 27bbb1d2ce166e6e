#include "widgets/MessageManager.h"

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<MessageManager> MessageManager::Create(const rapidxml::xml_node<char>* /*node*/,
                                                       const std::string& name, DeclarativeUI::SShared& /*shared*/)
{
    return std::make_unique<MessageManager>(name);
}

} // namespace Ondrel::JuceOndrelLib
