#pragma once

namespace Ondrel::JuceOndrelLib::TutoEditor {

// A view of the tutorial editor: told after every change of the edited
// tutorial, it rebuilds itself from the controller. Observers are not owned
// and never deleted through this interface.
class TutoCompObserver {
public:
    virtual void Update() = 0;

protected:
    ~TutoCompObserver() = default;
};

} // namespace Ondrel::JuceOndrelLib::TutoEditor
