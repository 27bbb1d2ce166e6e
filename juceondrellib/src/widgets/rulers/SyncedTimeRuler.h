#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/rulers/TimeRuler.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "syncedtimeruler": a time ruler whose axis counts sequencer steps and whose
// labels are musical positions (bar, bar.beat, bar.beat.subdivision). It
// keeps the time ruler's zoom, scroll, signals and slots; its grid lines run
// over the whole component, and the space available decides which levels get
// lines and labels. Resolutions (steps per bar): 32, 24, 16, 12, 8, 6, 4; any
// other gives no levels and only the band's background.
class SyncedTimeRuler : public TimeRuler {
public:
    static constexpr int kLevels = 5;

    SyncedTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int resolution, int length);
    ~SyncedTimeRuler() override;

    // The plain, the one-parameter or the parameter-list form by the element's binding.
    // Throws Ondrel::CException for a missing "ruler_height", "length", or "resolution" without a binding.
    static std::unique_ptr<SyncedTimeRuler> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    static bool IsSupportedResolution(int resolution);
    // 0 bar, 1 beat, 2..4 finer positions of step s.
    static int LevelOf(int resolution, int step);
    // "B", "B.b", "B.b.s" or empty.
    static std::string FormatPosition(int resolution, int step);

    void LayoutChildren() override;
    void PaintContent(juce::Graphics& g) override;
    void ChooseLevels();

    int GetResolution() const { return mResolution; }
    int GetLength() const { return mLength; }
    const std::array<bool, kLevels>& GetLabelLevels() const { return mLabelLevels; }
    const std::array<bool, kLevels>& GetLineLevels() const { return mLineLevels; }

protected:
    void PaintSynced(juce::Graphics& g);
    void SetResolution(int resolution) { mResolution = resolution; }
    void SetStepCount(float steps) { mMaxTime = steps; }
    void SetZoomLimit(int factor) { SetMaxZoomFactor(factor); }

private:
    int mResolution;
    int mLength;
    std::array<bool, kLevels> mLabelLevels{};
    std::array<bool, kLevels> mLineLevels{};
};

// The synced ruler whose resolution is one parameter's discrete index into 32, 24, 16, 12, 8, 6, 4
// ("length" counts steps of 32 per bar, so the axis keeps its musical length).
class SyncedTimeRulerControlled : public SyncedTimeRuler, public DeclarativeUI::IViewControlled {
public:
    static constexpr int kResolutions[7] = {32, 24, 16, 12, 8, 6, 4};

    SyncedTimeRulerControlled(const std::string& name, int rulerHeight, float defaultZoom, int length,
                              DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId paramId);
    ~SyncedTimeRulerControlled() override;
    // An index above 6 uses the last entry.
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
};

// The synced ruler over a parameter list whose first parameter switches between the synced grid
// (index not 0) and the plain numeric ruler.
class SyncableTimeRuler : public SyncedTimeRuler, public DeclarativeUI::IViewControlled {
public:
    SyncableTimeRuler(const std::string& name, int rulerHeight, float defaultZoom, int resolution, int length,
                      DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<DeclarativeUI::ParamId>& ids);
    ~SyncableTimeRuler() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void PaintContent(juce::Graphics& g) override;
    bool IsSynced() const { return mSynced; }

private:
    std::vector<DeclarativeUI::ParamId> mIds;
    bool mSynced = false;
};

} // namespace Ondrel::JuceOndrelLib
