#pragma once

#include "widgets/shapes/EnvelopeShapeScreen.h"

#include <memory>

namespace Ondrel::JuceOndrelLib {

// "grainshapescreen": the envelope of a grain, one of nine shapes
// (triangle, trapezoid, raised cosine, Gaussian, windowed sinc, exponential
// rise and fall, and the two mixed attacks).
class GrainShapeScreen : public EnvelopeShapeScreen {
public:
    static constexpr std::size_t kMaxShapes = 9;
    static constexpr float kCoverAlpha = 0.29803923f;

    GrainShapeScreen(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                     std::vector<int32_t> order);

    static std::unique_ptr<GrainShapeScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    float ShapeValue(int32_t shape, float t, float x) const override;

protected:
    void UpdateMargins() override;
};

} // namespace Ondrel::JuceOndrelLib
