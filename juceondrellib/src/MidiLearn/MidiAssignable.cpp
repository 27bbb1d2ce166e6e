#include "MidiLearn/MidiAssignable.h"

#include "CException.h"

namespace Ondrel::JuceOndrelLib {

void MidiAssignable::Init(DeclarativeUI::SmartComponent* parent, DeclarativeUI::SmartComponent* owner)
{
    if (parent == nullptr)
        throw Ondrel::CException("Cannot have a parent null", __FILE__, __LINE__);
    mParent = parent;
    mOwner = owner;
}

void MidiAssignable::AttachParamController(DeclarativeUI::IParameterController* controller)
{
    mController = controller;
}

} // namespace Ondrel::JuceOndrelLib
