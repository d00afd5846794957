#pragma once

#include <string>

// The file list as the batch sees it: items with four text columns, 0 "Name", 1 "Type",
// 2 "Status", 3 "Path". Column 3 is a file's identity.
//
// Threading: the batch calls these on the worker thread; a window implementation carries
// each call out on the user-interface thread and returns when it is done.
class BatchFileList {
public:
    static constexpr int kNameColumn = 0;
    static constexpr int kTypeColumn = 1;
    static constexpr int kStatusColumn = 2;
    static constexpr int kPathColumn = 3;

    virtual ~BatchFileList() = default;
    virtual int ItemCount() = 0;
    // The next selected item after `after` (-1 to start), or -1 when there is none.
    virtual int NextSelectedItem(int after) = 0;
    virtual std::string ItemText(int item, int column) = 0;
    virtual void SetItemText(int item, int column, const std::string& text) = 0;
    // The folder the item was added with (its subfolders are kept under the export folder),
    // or empty for a file added on its own.
    virtual std::string ItemRoot(int item) {
        (void)item;
        return {};
    }
    // Repaints the list at once.
    virtual void RepaintNow() = 0;
};
