/*
 * Each record copies its title-bar colours at construction, so later changes to the colour table
 * do not reach existing records.
 */
#include "widgets/AWindow.h"

#include "AColour.h"

namespace Ondrel::JuceOndrelLib {

AWindow::AWindowAttributes::AWindowAttributes()
    : titleBgColour(AColour::GetInstance()->GetColour("window-title-bg")),
      titleTextColour(AColour::GetInstance()->GetColour("window-title-text")),
      titleSeparatorColour(AColour::GetInstance()->GetColour("window-title-text-inactive"))
{
}

} // namespace Ondrel::JuceOndrelLib
