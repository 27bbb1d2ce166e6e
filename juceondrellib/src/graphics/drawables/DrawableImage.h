#pragma once

#include "ADrawable.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// A composite that paints an image file ("bg-image") stretched into its
// rectangle, between its background and its border, clipped to rounded
// corners when it has them.
class DrawableImage : public ADrawable {
public:
    void Paint(juce::Graphics& g) override;
    void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                           const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                           bool readBounds) override;

    // The image manager's key of the image; empty for none.
    const std::string& GetImagePath() const { return mImagePath; }
    // Shows the image the manager keeps under key (a file path loads that file); empty shows none.
    void SetImagePath(const std::string& key);

private:
    std::string mImagePath;
};

} // namespace Ondrel::JuceOndrelLib
