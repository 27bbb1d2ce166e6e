#pragma once

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The drawing context shared by the components and drawables of one view.
// TEMPORARY: only the GUI scale exists so far (all that the drawables read);
// the view that creates the context completes it with its OpenGL state.
class OndrelContext {
public:
    float GetScale() const { return mScale; }
    void SetScale(float scale) { mScale = scale; }

private:
    float mScale = 1.0f;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
