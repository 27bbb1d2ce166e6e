#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::TutoEditor {

// The tutorial editor's listener on the built components.
// TEMPORARY: only what the builder hands it (the shared context), until the
// tutorial editor lands.
class TutoEditorController : public DeclarativeUI::ISmartComponentListener {
public:
    virtual void SetSharedContext(DeclarativeUI::SShared& shared) = 0;
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
