/*
 * Gives the states of the keyboard's browser a class apiece, so that what a button, the knob or a
 * redraw does depends on the state object in charge. A state reports its CVE3Browser id from GetId
 * and draws through Holder(). Where a class overrides both ShowButtons and RefreshButtons, the two
 * make the same call and differ in the last argument: false to show, true to refresh. A handler
 * that a class leaves out falls back to CVE3Browser::State.
 */
#pragma once

#include "Midi/Controllers/ClaveroEssential/CVE3Browser.h"

namespace Ondrel::WrapperLib {

// The essential keyboard's states; each is small, so they share this file pair.

class BrowsingPresetsState : public CVE3Browser::State {
public:
    using State::State;
    int GetId() const override { return CVE3Browser::kBrowsingPresets; }
    // previous is a pointer, so its type allows null; OnExit gets its neighbour as a reference
    // instead.
    void OnEnter(const State* previous) override;
    void OnContextButton(int index, bool pressed) override;
    void ShowButtons() override { Holder().ShowBrowseButtons(false); }
    void RefreshButtons() override { Holder().ShowBrowseButtons(true); }
};

// RefreshButtons is not overridden here, so a refresh follows the base class.
class BrowsingFiltersState : public CVE3Browser::State {
public:
    using State::State;
    int GetId() const override { return CVE3Browser::kBrowsingFilters; }
    void OnEnter(const State* previous) override;
    void OnExit(const State& next) override;
    bool OnValidateButton(bool pressed) override;
    bool OnBrowseKnob(int steps, float fraction) override;
    void OnContextButton(int index, bool pressed) override;
    void ShowButtons() override;

private:
    // Set when the filter was validated on the way out: leaving then validates nothing more.
    bool mValidated = false;
};

// Draws the same buttons as BrowsingPresetsState and AddingOrReplacingPartState, so a change to
// ShowBrowseButtons reaches all three.
class ControllingPartState : public CVE3Browser::State {
public:
    using State::State;
    int GetId() const override { return CVE3Browser::kControllingPart; }
    void OnContextButton(int index, bool pressed) override;
    void ShowButtons() override { Holder().ShowBrowseButtons(false); }
    void RefreshButtons() override { Holder().ShowBrowseButtons(true); }
};

class AddingOrReplacingPartState : public CVE3Browser::State {
public:
    using State::State;
    int GetId() const override { return CVE3Browser::kAddingOrReplacingPart; }
    void OnEnter(const State* previous) override;
    void OnExit(const State& next) override;
    void OnContextButton(int index, bool pressed) override;
    void ShowButtons() override { Holder().ShowBrowseButtons(false); }
    void RefreshButtons() override { Holder().ShowBrowseButtons(true); }
    bool IsEditingParts() const override { return true; }
};

class EditingPartsState : public CVE3Browser::State {
public:
    using State::State;
    int GetId() const override { return CVE3Browser::kEditingParts; }
    void OnEnter(const State* previous) override;
    bool OnValidateButton(bool pressed) override;
    bool OnBrowseKnob(int steps, float fraction) override;
    void OnContextButton(int index, bool pressed) override;
    void ShowButtons() override;
    bool IsEditingParts() const override { return true; }
};

class EditingPartState : public CVE3Browser::State {
public:
    enum Mode : int { kOctave = 0, kMidiChannel = 1 };
    // part: 1 or 2.
    EditingPartState(CVE3Browser& holder, int part, int mode = kOctave) : State(holder), mPart(part), mMode(mode) {}
    // Part 2 gives kEditingPart2 and any other number gives kEditingPart1. The mode is not part of
    // the id: octave and MIDI channel editing of one part look the same to code that compares ids,
    // and GetMode tells them apart.
    int GetId() const override { return mPart == 2 ? CVE3Browser::kEditingPart2 : CVE3Browser::kEditingPart1; }
    void OnEnter(const State* previous) override;
    void OnExit(const State& next) override;
    bool OnBrowseKnob(int steps, float fraction) override;
    void OnContextButton(int index, bool pressed) override;
    void ShowButtons() override { Holder().ShowPartEditButtons(mPart, mMode, false); }
    void RefreshButtons() override { Holder().ShowPartEditButtons(mPart, mMode, true); }
    bool IsEditingParts() const override { return true; }
    int GetMode() const { return mMode; }

private:
    int mPart;
    int mMode;
};

class RemovePart2State : public CVE3Browser::State {
public:
    using State::State;
    int GetId() const override { return CVE3Browser::kRemovePart2; }
    void OnEnter(const State* previous) override;
    // Returns true for press and release alike without acting, as the knob handler below does, so
    // neither control confirms or cancels the removal.
    bool OnValidateButton(bool pressed) override { return true; }
    bool OnBrowseKnob(int steps, float fraction) override { return true; }
    void OnContextButton(int index, bool pressed) override;
    void ShowButtons() override;
};

} // namespace Ondrel::WrapperLib
