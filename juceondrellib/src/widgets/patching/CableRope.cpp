#include "widgets/patching/CableRope.h"

#include "widgets/patching/CableStyle.h"
#include "widgets/patching/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {
// Above the rounding of the squared reach against the root's square.
constexpr double kReachSlack = 1.000001;
} // namespace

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
        particle.inverseMass = mass > 1e-25 ? 1.0 / mass : 0.0;
        particle.owner = this;
        mParticles.push_back(particle);
    }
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
    const int subSteps = std::clamp(static_cast<int>((nowMs - mLastStepMs) * 0.1), 1, kMaxSubSteps);
    mLastStepMs = nowMs;
    mLastSubSteps = subSteps;
    mFadeSettled = true;
    if (!mPhysics->fingerActive && !mHeld)
        UpdateHoverFade(nowMs);
    mLastMotion = 0.0;
    for (int step = 0; step < subSteps; ++step)
        mLastMotion += SubStep();
}

bool CableRope::IsOutOfReachFromOutside(const juce::Rectangle<double>& area) const
{
    const Physics& physics = *mPhysics;
    // One pixel for the rounding of the finger, one for the pointer's pixel.
    constexpr double kMargin = 2.0;
    for (size_t i = 0; i < mParticles.size(); ++i) {
        const CableParticle& p = mParticles[i];
        double reach = 0.0;
        if (!physics.fingerActive) {
            reach = physics.fingerStrength; // the hover fade's radius, ends included
        } else if (p.movable && i > 0 && i + 1 < mParticles.size()) {
            const CableParticle& previous = mParticles[i - 1];
            const CableParticle& next = mParticles[i + 1];
            const double span = std::abs(previous.y - next.y) + std::abs(previous.x - next.x);
            reach = physics.fingerSize * std::sqrt(span * kReachSlack);
        } else {
            continue; // the finger moves no fixed end
        }
        const double toEdge = std::min({p.x - area.getX(), area.getRight() - p.x, p.y - area.getY(),
                                        area.getBottom() - p.y});
        if (toEdge <= reach + kMargin)
            return false;
    }
    return true;
}

void CableRope::UpdateHoverFade(double nowMs)
{
    const float fx = static_cast<float>(mPhysics->fingerX);
    const float fy = static_cast<float>(mPhysics->fingerY);
    // Squared distances: no root per particle.
    const auto distance2To = [fx, fy](const CableParticle& p) {
        const float dx = static_cast<float>(p.x) - fx, dy = static_cast<float>(p.y) - fy;
        return dx * dx + dy * dy;
    };
    float nearest2 = std::numeric_limits<float>::max();
    for (const CableParticle& particle : mParticles)
        nearest2 = std::min(nearest2, distance2To(particle));
    const float clearance2 = static_cast<float>(kEndClearance * kEndClearance);
    const bool awayFromEnds =
        distance2To(mParticles.front()) > clearance2 && distance2To(mParticles.back()) > clearance2;
    const float strength = static_cast<float>(mPhysics->fingerStrength);
    const float alpha = mStyle->getAlpha();
    // JUCE keeps the alpha in 8 bits and changes it only when that value changes.
    const bool hovered = nearest2 < strength * strength && awayFromEnds;
    if (hovered) {
        if (nowMs - mLastOpaqueMs >= kFadeDelayMs)
            mStyle->setAlpha(std::max(alpha - kFadeStep, kFadedAlpha));
    } else {
        mLastOpaqueMs = nowMs;
        mStyle->setAlpha(std::min(alpha + kFadeStep, kOpaqueAlpha));
    }
    // Settled once the 8-bit alpha is the end the fade heads for.
    const int target = juce::roundToInt((hovered ? kFadedAlpha : kOpaqueAlpha) * 255.0f);
    mFadeSettled = juce::roundToInt(mStyle->getAlpha() * 255.0f) == target;
}

double CableRope::SubStep()
{
    const Physics& physics = *mPhysics;
    const double S = physics.springStrength;
    const double A = physics.airDamping;
    const double dt = physics.deltaTime;
    const bool finger = physics.fingerActive;
    const double fingerX = physics.fingerX, fingerY = physics.fingerY;
    const double fingerSize2 = physics.fingerSize * physics.fingerSize;
    const double gravity = physics.gravity;
    // Two velocity passes, then one position pass. Positions do not move
    // between the velocity passes, so the spring, gravity and finger forces
    // are computed once and only the air damping is taken again; the sums
    // keep the order of a full pass, so the results are the same to the bit.
    // Reset chains each particle to its neighbours in the array.
    CableParticle* const particles = mParticles.data();
    const size_t count = mParticles.size();
    for (size_t i = 1; i + 1 < count; ++i) {
        CableParticle& p = particles[i];
        if (!p.movable)
            continue;
        const CableParticle& previous = particles[i - 1];
        const CableParticle& next = particles[i + 1];
        const double springX = S * (previous.x - p.x) + S * (next.x - p.x);
        const double springY = S * (previous.y - p.y) + S * (next.y - p.y);
        const double weight = p.mass * gravity * p.gravityFactor;
        double pushX = 0.0, pushY = 0.0;
        bool pushed = false;
        if (finger) {
            const double span = std::abs(previous.y - next.y) + std::abs(previous.x - next.x);
            const double dx = fingerX - p.x;
            const double dy = fingerY - p.y;
            const double d2 = dx * dx + dy * dy;
            // The squared reach needs no root and rejects the many particles
            // far from the finger; the exact test follows for the near ones.
            const double r = d2 < fingerSize2 * span * kReachSlack ? physics.fingerSize * std::sqrt(span) : 0.0;
            if (d2 < r * r && d2 > 1e-25) {
                const double d = std::sqrt(d2);
                const double push = (1.0 - d / r) * physics.fingerStrength / d;
                pushX = push * (p.x - fingerX);
                pushY = push * (p.y - fingerY);
                pushed = true;
            }
        }
        const double k = p.inverseMass * dt;
        for (int pass = 0; pass < 2; ++pass) {
            double fx = springX - A * p.velocityX;
            double fy = springY - A * p.velocityY;
            fy += weight;
            if (pushed) {
                fx += pushX;
                fy += pushY;
            }
            p.velocityX += k * fx;
            p.velocityY += k * fy;
        }
    }
    double motion = 0.0;
    for (CableParticle& p : mParticles) {
        const double dx = dt * p.velocityX, dy = dt * p.velocityY;
        p.x += dx;
        p.y += dy;
        motion = std::max(motion, std::abs(dx) + std::abs(dy));
    }
    return motion;
}

} // namespace Ondrel::JuceOndrelLib
