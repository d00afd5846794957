#pragma once

#include "processing/StageIndex.h"

#include <QObject>
#include <functional>
#include <string>

class InteractivePreview;
class PreviewRefresher;
struct ProcessingSettingsOwner;

// The preview's side of the work: every request for a new preview, and the live preview's
// refresher, which no other run may overlap. The frame that owns the view and the form
// creates it, and hands it the settings and the way to run a request behind the progress
// dialog; it asks nobody else for anything.
//
// Threading: user-interface thread only.
class PreviewController : public QObject {
    Q_OBJECT
public:
    // Runs a request of this mode, stage and file on the worker thread behind the progress
    // dialog and returns when it has ended.
    using ModalRun =
        std::function<void(int requestMode, StageIndex stage, const std::string& filePath)>;

    // `settings` (may be null: then changed settings are run like a file) and whatever
    // `modalRun` reaches outlive the controller.
    PreviewController(const ProcessingSettingsOwner* settings, ModalRun modalRun,
                      QObject* parent = nullptr);

    // The one way the user interface asks for a new preview: after a changed setting (from
    // that setting's stage, any operation of the stage list), when a file is opened from the
    // list or the display mode changes ("File" with the file), and to empty the preview
    // ("File" with "NULL").
    // Requests that cannot change what is shown are dropped. A changed setting starts a
    // refresh in the background and returns at once, so the user can go on typing (the view
    // follows when the refresh is done). The clear request abandons any refresh, empties the
    // images, sets currentFile to "NULL" and paints the empty preview. A file runs the
    // pipeline behind the progress dialog and returns when the preview is up to date,
    // re-fitted or re-zoomed.
    void RequestPreview(InteractivePreview* view, StageIndex stage, const std::string& filePath);

    // Runs a batch (the two batch commands) over the stage images of `view`.
    void RunBatchRequest(InteractivePreview* view, int requestMode);

    // The live preview's refresher (owned).
    PreviewRefresher* Refresher() const { return refresher; }

private:
    // No refresh may touch the stage images while another run uses them.
    void StopBackgroundRefresh();

    const ProcessingSettingsOwner* settings;
    ModalRun modalRun;
    PreviewRefresher* refresher;
};
