#pragma once

#include "FormGroup.h"

// The Export group: where a result goes (over its source or into a folder, under which name,
// what becomes of a file already there, replaced files to the Trash) and how it is saved
// (format, quality, compressions, metadata). None of it changes the preview, so nothing here
// asks for a refresh.
//
// The special controls: the export mode pair, the folder with its chooser, the name pattern
// and the one Quality field, which edits the quality of the format chosen. The rest are
// plain controls of their rows.
//
// Threading: user-interface thread.
class ExportGroup : public FormGroup {
    Q_DECLARE_TR_FUNCTIONS(TwConfigView)
public:
    ExportGroup(TwConfigView& view, QWidget* parent);

protected:
    void ShowOwnSettings() override;
    void ApplyOwnRules() override;

private:
    void DescribeControls();
    void OnExportMode();
    void OnChooseFolder();
    // A typed pattern; `finished`: the user left the edit, so an unfinished one is refused.
    void OnNamePatternEdited(bool finished);
    void OnQualityEdit();
    // The row of the quality the Quality field shows: the chosen format's.
    const Row& ChosenQuality() const;
};
