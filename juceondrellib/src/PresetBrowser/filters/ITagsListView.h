#pragma once

namespace Ondrel::JuceOndrelLib {

// The tag list view a TagsController drives.
class ITagsListView {
public:
    virtual ~ITagsListView() = default;
    // With `rebuild` the items are made again from the tag list; without,
    // only their state (current tag, edit mode) follows.
    virtual void RefreshTags(bool rebuild) = 0;
    // The hardware's browsing cursor: the item at index, or none.
    virtual void SetHighlightedItem(int index, bool highlighted) = 0;
};

} // namespace Ondrel::JuceOndrelLib
