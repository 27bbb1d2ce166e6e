#pragma once

#include "SampleBrowser/SampleBrowserList.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The sample column of the first-generation sample browser (tag
// "samplelist"): the accepted sample files of one bank folder, sorted
// byte-wise and shown without extension, optionally after an extra entry
// whose selection clears the sample; separator lines between the rows.
// Reports to its owner. Message thread only.
class SampleList : public SampleBrowserList {
public:
    class Owner {
    public:
        virtual void OnMoveToBankList() = 0;
        virtual void OnSampleSelected(const std::string& name, bool clear) = 0;
        virtual void OnSampleDeleted(const std::string& name) = 0;
        virtual void OnCloseRequested(const std::string& name) = 0;

    protected:
        ~Owner() = default;
    };

    SampleList(const std::string& name, double itemHeight, std::vector<std::string> extensions);

    static std::unique_ptr<SampleList> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                              DeclarativeUI::SShared& shared);

    void SetOwner(Owner* owner) { mOwner = owner; }
    void SetAdditionalItemName(const std::string& name) { mAdditionalItemName = name; }
    const std::vector<std::string>& GetAcceptedExtensions() const { return mExtensions; }
    double GetItemHeight() const { return mItemHeight; }

    void SelectItem(SampleBrowserItem* item) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;

protected:
    int LayoutItems() override;
    void FillItems(bool isProtected, bool addAdditional) override;
    void DeleteItem(const std::string& name) override;
    std::string GetDeleteConfirmationText(const std::string& name) override;

private:
    double mItemHeight;
    Owner* mOwner = nullptr;
    std::string mAdditionalItemName;
    std::vector<std::string> mExtensions;
};

} // namespace Ondrel::JuceOndrelLib
