#pragma once

#include "widgets/patching/CableParticle.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class CableStyle;
struct Physics;

// One patch cable's chain of point masses joined by springs without rest
// length and pulled by gravity, so that it sags and sways between its two
// fixed ends. The pointer acts as a finger that pushes the cable aside, or,
// with the finger off, fades a hovered cable so that the panel shows through.
// Owns the component that draws it. Message thread only.
class CableRope {
public:
    static constexpr int kParticleCount = 40;
    static constexpr int kMaxSubSteps = 100;
    // Fade of a hovered cable (finger off): steps, floor and ceiling of the alpha.
    static constexpr float kFadeStep = 0.1f;
    static constexpr float kFadedAlpha = 0.2f;
    static constexpr float kOpaqueAlpha = 0.8f;
    static constexpr double kFadeDelayMs = 301.0;
    static constexpr double kEndClearance = 20.0;
    // Below this travel in a step (pixels, summed over the sub-steps) a chain is still.
    static constexpr double kRestMotion = 0.01;

    CableRope(const std::string& name, const Physics* physics, double x0, double y0, double x1, double y1);
    ~CableRope();
    CableRope(const CableRope&) = delete;
    CableRope& operator=(const CableRope&) = delete;

    // Lays the chain straight between the two ends, at rest; the ends stay fixed.
    void Reset(double x0, double y0, double x1, double y1);
    // Carries the last particle to (x, y) at once; the inner ones follow
    // linearly (particle m by d m / (n - 1), d the move in whole pixels) and
    // the span becomes the distance from the first particle.
    void DragFreeEnd(int x, int y);
    // Advances the simulation to now (milliseconds of a steady clock): one
    // sub-step per 10 ms, at least 1 and at most 100.
    void Step(double nowMs);

    const std::vector<CableParticle>& GetParticles() const { return mParticles; }
    CableStyle& GetStyle() { return *mStyle; }
    const CableStyle& GetStyle() const { return *mStyle; }

    // Set by the cable manager on the dragged rope while a mouse button is down.
    bool IsHeld() const { return mHeld; }
    void SetHeld(bool held) { mHeld = held; }
    // The span the drag records (nothing reads it).
    double GetSpan() const { return mSpan; }
    void SetSpan(double span) { mSpan = span; }
    double GetLastStepTime() const { return mLastStepMs; }
    // Carries the step clock over a pause in which the rope did not move.
    void SetLastStepTime(double nowMs) { mLastStepMs = nowMs; }
    // The farthest any particle travelled during the last Step.
    double GetLastMotion() const { return mLastMotion; }
    // Further steps with the finger where it is change nothing that shows: the
    // chain is still and a hover fade has reached its end.
    bool IsAtRest() const { return mLastMotion < kRestMotion && mFadeSettled; }
    // Whether a finger anywhere outside area (a rectangle holding the rope, in
    // its coordinates) is too far to push or fade any particle.
    bool IsOutOfReachFromOutside(const juce::Rectangle<double>& area) const;
    // Sub-steps the last Step ran.
    int GetLastSubStepCount() const { return mLastSubSteps; }

private:
    void UpdateHoverFade(double nowMs);
    // One sub-step of the chain: two velocity passes and a position pass.
    // Answers the farthest move of a particle (city-block pixels).
    double SubStep();

    const Physics* mPhysics;
    // The cable manager shows it as a child; destroying it takes it off the manager.
    std::unique_ptr<CableStyle> mStyle;
    std::vector<CableParticle> mParticles;
    double mLastStepMs = 0.0;
    double mLastOpaqueMs = 0.0;
    bool mHeld = false;
    double mSpan = 0.0;
    int mLastSubSteps = 0;
    double mLastMotion = 0.0;
    bool mFadeSettled = true;
};

} // namespace Ondrel::JuceOndrelLib
