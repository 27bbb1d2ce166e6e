#pragma once

#include "SampleBrowser/NewSampleList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "samplefolderexplorer": the sample column while the browser shows a user
// folder: a tree of the folder's sub-folders (first) and sample files,
// indented by depth; a folder row opens and closes below itself. The chain
// of opened folders is reopened after a refill. The arrow keys move a focus
// row (previewing files), Left and Right close and open, Return loads.
// Message thread only.
class SampleFolderExplorer : public NewSampleList {
public:
    SampleFolderExplorer(const std::string& name, DeclarativeUI::SShared& shared, const std::string& wildcard,
                         float folderItemOffsetX);

    static std::unique_ptr<SampleFolderExplorer> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);

    void FillItems(bool isProtected, bool addAdditional) override;
    void ItemSelected(NewSampleBrowserItem* item, bool notify) override;
    int LayoutItems() override;
    bool keyPressed(const juce::KeyPress& key) override;

    // Inserts the folder's sub-folders, then its sample files, from insertIndex on.
    void AddFolderContents(const std::string& folder, std::size_t insertIndex, int64_t level, bool isProtected);
    NewSampleBrowserItem& AddTreeItem(const std::string& path, std::size_t index, bool isFolder, int64_t level,
                                      bool isProtected);
    // Selects the cue row (0 without one); with notify the sample is loaded.
    void SelectCueRow(bool notify);

    int64_t GetFocusIndex() const { return mFocusIndex; }
    const std::vector<std::string>& GetOpenPath() const { return mOpenPath; }
    float GetFolderItemOffsetX() const { return mFolderItemOffsetX; }

private:
    // Runs the open and close requests of every row, in display order.
    void ApplyRequests();
    // Inserts the folder's rows below row index, marked open.
    void Expand(std::size_t index);
    // Removes every deeper row below row index, marked closed.
    void Collapse(std::size_t index);
    // The names of the path's folders below the list folder (one-character names left out).
    std::vector<std::string> OpenPathOf(const std::string& path) const;
    // Row insertions and removals move rows: the selection and the cue follow their names.
    void ReindexByNames();
    void PreviewFocusRow();

    float mFolderItemOffsetX;
    int64_t mFocusIndex = -1;
    std::vector<std::string> mOpenPath;
};

} // namespace Ondrel::JuceOndrelLib
