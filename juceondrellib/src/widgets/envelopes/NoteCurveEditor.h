#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/curves/FadeCounters.h"
#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "notecurveeditor": a curve over the 128 MIDI notes, edited as a multi-point envelope whose
// points live in one 384-byte record (a data parameter stored with the preset). Every edit writes
// the whole record and, when "send-to-processor" is on, the curve sampled at every note into a
// second data parameter for the engine. Played notes show as columns that fade out over an
// octave grid. Parameters: 128 note feedbacks, the record, the note table. Message thread only.
class NoteCurveEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    static constexpr int kNotes = 128;
    static constexpr int kMaxRecordPoints = 32;
    // The stored record, little-endian 32-bit fields.
    struct Record {
        std::int32_t count = 2;
        float time[kMaxRecordPoints]{};
        float level[kMaxRecordPoints]{};
        float curve[kMaxRecordPoints - 1]{};
    };
    static_assert(sizeof(Record) == 384, "the stored record is 384 bytes");

    NoteCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<DeclarativeUI::ParamId>& ids);
    ~NoteCurveEditor() override;

    static std::unique_ptr<NoteCurveEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    // --- the base's model -------------------------------------------------------------------------
    int GetModelPointCount() override { return mRecord.count; }
    float GetTime(int i) override;
    float GetLevel(int i) override;
    float GetSegmentCurve(int i) override;
    float PixelToTime(int x, int previousIndex) override;
    float PixelToLevel(int y) override;
    int TimeToPixel(int i) override;
    int LevelToPixel(int i) override;
    void SendPoint(int i) override;
    void SendPointCount() override {}
    void SendSegment(int i) override;
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                        const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void EmitPointMoved(int i) override;
    void SendPointsFrom(int first) override;
    void PaintContent(juce::Graphics& g) override;

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    virtual void OnFadeTimer();
    void timerCallback() override { OnFadeTimer(); }

    // The curve's height at every note (0 bottom, 1 top), as written to the engine.
    std::array<float, kNotes> ComputeNoteTable();
    const Record& GetRecord() const { return mRecord; }
    int GetFadeCounter(int note) const { return mFadeCounters[static_cast<std::size_t>(note)]; }
    bool IsSendingToProcessor() const { return mSendToProcessor; }

private:
    DeclarativeUI::ParamId IdAt(std::size_t position) const;
    void LoadRecord();

    Record mRecord;
    std::array<DeclarativeUI::ParamId, kNotes> mFeedbackIds{};
    FadeCounters mFadeCounters{kNotes};
    std::array<int, kNotes> mColumnHeights{};
    bool mSendToProcessor = true;
    std::vector<DeclarativeUI::ParamId> mIds;
};

} // namespace Ondrel::JuceOndrelLib
