/*
 * Simulates a hanging cable as a chain of particles joined by springs, with both ends fixed. Reset
 * lays the chain out and links the neighbours, DragFreeEnd moves its last end, and Step advances
 * it to a given time through velocity and position passes. Step also fades the cable's style while
 * the finger hovers near its middle. The Physics record is shared and not owned: it must outlive
 * the rope, and its settings are read afresh in each pass, except the mass, which Reset copies
 * into the particles.
 */
#include "widgets/CableRope.h"

#include "widgets/CableStyle.h"
#include "widgets/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

CableRope::CableRope(const std::string& name, const Physics* physics, double x0, double y0, double x1, double y1)
    : mPhysics(physics), mStyle(std::make_unique<CableStyle>(name))
{
    mParticles.reserve(kParticleCount);
    Reset(x0, y0, x1, y1);
}

CableRope::~CableRope() = default;

void CableRope::Reset(double x0, double y0, double x1, double y1)
{
    mParticles.clear();
    const double mass = mPhysics->mass;
    for (int i = 0; i < kParticleCount; ++i) {
        const double t = static_cast<double>(i) / (kParticleCount - 1);
        CableParticle particle;
        particle.x = x0 + t * (x1 - x0);
        particle.y = y0 + t * (y1 - y0);
        particle.mass = mass;
        // A mass near zero gives inverse mass 0, which avoids the division and makes the particle
        // ignore all forces.
        particle.inverseMass = mass > 1e-25 ? 1.0 / mass : 0.0;
        particle.owner = this;
        mParticles.push_back(particle);
    }
    // The links point into the vector itself, so they are set only after the last push_back;
    // adding particles later could leave them dangling.
    for (size_t i = 0; i < mParticles.size(); ++i) {
        mParticles[i].previous = i > 0 ? &mParticles[i - 1] : nullptr;
        mParticles[i].next = i + 1 < mParticles.size() ? &mParticles[i + 1] : nullptr;
    }
    mParticles.front().movable = false;
    mParticles.back().movable = false;
}

void CableRope::DragFreeEnd(int x, int y)
{
    const size_t n = mParticles.size();
    if (n < 2)
        return;
    // The offset must be taken before the end is overwritten. Inner particles follow in proportion
    // to their place: with 5 particles and dx = 8 they move by 2, 4 and 6, while the first stays.
    const int dx = static_cast<int>(x - mParticles.back().x);
    const int dy = static_cast<int>(y - mParticles.back().y);
    for (size_t m = 1; m + 1 < n; ++m) {
        const double share = static_cast<double>(m) / static_cast<double>(n - 1);
        mParticles[m].x += dx * share;
        mParticles[m].y += dy * share;
    }
    mParticles.back().x = x;
    mParticles.back().y = y;
    mSpan = std::hypot(x - mParticles.front().x, y - mParticles.front().y);
}

void CableRope::Step(double nowMs)
{
    // One sub-step per 10 ms elapsed: 35 ms gives 3. The upper limit keeps a long pause from
    // causing a burst of work.
    const int subSteps = std::clamp(static_cast<int>((nowMs - mLastStepMs) * 0.1), 1, kMaxSubSteps);
    mLastStepMs = nowMs;
    mLastSubSteps = subSteps;
    if (!mPhysics->fingerActive && !mHeld)
        UpdateHoverFade(nowMs);
    for (int step = 0; step < subSteps; ++step) {
        // The second pass sees unchanged positions but the first pass's velocities, so springs and
        // gravity act twice per move; dropping one makes the cable slower to react.
        VelocityPass();
        VelocityPass();
        PositionPass();
    }
}

void CableRope::UpdateHoverFade(double nowMs)
{
    const float fx = static_cast<float>(mPhysics->fingerX);
    const float fy = static_cast<float>(mPhysics->fingerY);
    const auto distanceTo = [fx, fy](const CableParticle& p) {
        return std::hypot(static_cast<float>(p.x) - fx, static_cast<float>(p.y) - fy);
    };
    float nearest = std::numeric_limits<float>::max();
    for (const CableParticle& particle : mParticles)
        nearest = std::min(nearest, distanceTo(particle));
    const bool awayFromEnds = distanceTo(mParticles.front()) > kEndClearance &&
                              distanceTo(mParticles.back()) > kEndClearance;
    const float alpha = mStyle->getAlpha();
    // JUCE keeps the alpha in 8 bits and changes it only when that value changes.
    if (nearest < static_cast<float>(mPhysics->fingerStrength) && awayFromEnds) {
        // mLastOpaqueMs is renewed while the finger is elsewhere, so the delay counts from the
        // start of the hover.
        if (nowMs - mLastOpaqueMs >= kFadeDelayMs)
            mStyle->setAlpha(std::max(alpha - kFadeStep, kFadedAlpha));
    } else {
        mLastOpaqueMs = nowMs;
        mStyle->setAlpha(std::min(alpha + kFadeStep, kOpaqueAlpha));
    }
}

void CableRope::VelocityPass()
{
    const Physics& physics = *mPhysics;
    const double S = physics.springStrength;
    const double A = physics.airDamping;
    const double dt = physics.deltaTime;
    for (CableParticle& p : mParticles) {
        // The first and last particles have a null neighbour, so this skip must come before the
        // dereferences below.
        if (!p.movable)
            continue;
        const CableParticle& previous = *p.previous;
        const CableParticle& next = *p.next;
        // The springs have no rest length and pull towards the neighbours' midpoint: S = 2 with x
        // = 0, 3, 10 gives 2 * -3 + 2 * 7 = 8.
        double fx = S * (previous.x - p.x) + S * (next.x - p.x) - A * p.velocityX;
        double fy = S * (previous.y - p.y) + S * (next.y - p.y) - A * p.velocityY;
        fy += p.mass * physics.gravity * p.gravityFactor;
        if (physics.fingerActive) {
            const double r = physics.fingerSize *
                             std::sqrt(std::abs(previous.y - next.y) + std::abs(previous.x - next.x));
            const double dx = physics.fingerX - p.x;
            const double dy = physics.fingerY - p.y;
            const double d2 = dx * dx + dy * dy;
            if (d2 < r * r && d2 > 1e-25) {
                const double d = std::sqrt(d2);
                // The push fades linearly with distance: at d = r / 2 it is half of
                // fingerStrength. Dividing by d turns the offset below into a unit direction,
                // hence the check against a distance of zero.
                const double push = (1.0 - d / r) * physics.fingerStrength / d;
                fx += push * (p.x - physics.fingerX);
                fy += push * (p.y - physics.fingerY);
            }
        }
        p.forceX = fx;
        p.forceY = fy;
        p.velocityX += p.inverseMass * dt * fx;
        p.velocityY += p.inverseMass * dt * fy;
    }
}

void CableRope::PositionPass()
{
    const double dt = mPhysics->deltaTime;
    for (CableParticle& p : mParticles) {
        p.x += dt * p.velocityX;
        p.y += dt * p.velocityY;
        p.forceX = 0.0;
        p.forceY = 0.0;
    }
}

} // namespace Ondrel::JuceOndrelLib
