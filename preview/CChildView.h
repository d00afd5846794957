#pragma once

#include "InteractivePreview.h"
#include "image/TwTool.h"
#include "processing/PreviewSampler.h"
#include "processing/StageIndex.h"
#include "processing/ViewMapping.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <memory>

// The preview: shows displayImage centred on light grey at the scale zoomFactor, with
// scroll bars when the scaled picture is larger than the window, and lets the user drag
// it. It owns the stage images the pipeline works on (StageCache), and handles the four
// zoom commands and the two display mode commands.
//
// While a changed setting is being worked out in the background, the view shows the
// screen's pixels of the coming result (a sample, exact at those pixels) and then the result
// itself; every paint picks each screen pixel's image pixel the same way, so the two agree
// (zoomed out with smoothing on, the result then shows the average under each screen pixel).
//
// Threading: everything runs on the user-interface thread except FitAndRepaint, which the
// batch calls on the worker thread and which is carried out on the user-interface thread.
// displayImage is read only under imageLock. A paint that cannot take the lock because a
// batch's pipeline is running shows the previous frame again and retries shortly, so the
// user-interface thread never waits for a whole run.
class CChildView : public QAbstractScrollArea, public InteractivePreview {
    Q_OBJECT
public:
    explicit CChildView(QWidget* parent = nullptr);

    TwTool tool;
    float zoomFactor = 1.0f;
    QPoint lastMousePoint;
    bool fitToView = false;
    // Zoomed out, each screen pixel shows the average of the image pixels under it rather
    // than one of them, so fine detail is not drawn as false patterns; zoomed in, pixels
    // stay sharp blocks either way.
    bool smoothZoomedOut = true;
    // "Fit new photos": a photo opened (not the same one shown again) starts fitted; off, it
    // keeps the zoom as it is.
    bool fitNewPhotos = true;

    // Offers a command to the view: true when the view handles it.
    bool OnCommand(int id);
    // The check mark of a command the view handles; false when it is not the view's.
    bool UpdateCommand(int id, bool* checked) const;

    bool SetZoom(float z) override;
    bool IsFitToView() const override { return fitToView; }
    bool FitsNewPhotos() const override { return fitNewPhotos; }
    float CurrentZoom() const override { return zoomFactor; }
    void OnZoomIn();
    void OnZoomOut();
    void OnActualSize();
    void OnFitView() override;
    void OnPreviewProcessed();
    void OnViewOriginal();
    void FitAndRepaint() override;

    void ResetScrolling() override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    double DevicePixelRatio() const override;
    int ScrollX() const override;
    int ScrollY() const override;
    void ShowCleared() override;

    // Tells assistive technology which photo is shown now (or that none is): the accessible
    // name and description follow currentFile and the shown size, announced when they change.
    void AnnounceShownFile();

    // The live preview's results, wired by the frame to its refresher.
    void OnSampleReady(uint64_t generation, std::shared_ptr<const PreviewSampler::Sample> sample);
    void OnRefreshFinished(uint64_t generation);
    void OnRefreshAbandoned(uint64_t generation);
    bool ShowsSample() const { return sample != nullptr; }
    // The refresh whose result (or sample) the last paint showed; 0 before any.
    uint64_t ShownGeneration() const { return sample ? sampleGeneration : displayGeneration; }

signals:
    // A frame has been put on screen (for measuring how fast the preview follows input).
    void framePainted(uint64_t generation);
    // The zoom factor may have changed (a command, a fit, a batch's file).
    void zoomChanged();
    // The shown image has gone.
    void cleared();

public:
    // The fit factor for the current image and client size.
    float FitFactor();

    // What a paint computes, exposed for tests.
    struct Layout {
        int zoomedWidth, zoomedHeight;
        int offsetX, offsetY;
        QRect target;     // in the client area
        QRect sourceRect; // left, right, top (lower edge) and bottom (upper edge), bottom-origin
    };
    Layout ComputeLayout(int imageWidth, int imageHeight, int scrollX, int scrollY) const;

signals:
    // A command the view asks for through the frame's routing, so that the check marks
    // follow (Ctrl + mouse wheel: Zoom in / Zoom out).
    void CommandRequested(int id);
    // The display mode has changed: the frame asks for the preview of the file shown, as
    // this mode shows it.
    void previewRequested(StageIndex stage, const std::string& filePath);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SetScrollSizes(int totalWidth, int totalHeight);
    void RepaintNow();
    // The image size under imageLock.
    QSize DisplaySize();
    // The size of what is shown: the sample's result while one is up, else displayImage.
    QSize ShownSize();
    void FollowShownSize();
    ViewMapping::Params MappingFor(int imageWidth, int imageHeight) const;
    // Background, frame and picture; `picture` fills the target area's rows.
    void DrawFrame(QImage* buffer, const ViewMapping::Layout& layout, bool picture,
                   const std::function<void(int y, uint32_t* out)>& pictureRow);
    void DrawDisplayImage(QImage* buffer);
    void DrawAveraged(QImage* buffer);
    void DrawSample(QImage* buffer);
    // The back buffer: the client's size in device pixels.
    void NewBackBuffer();

    QImage backBuffer;
    QSize scrollTotal; // the total size of the scrolled area, as last set
    bool paintPending = false;
    std::shared_ptr<const PreviewSampler::Sample> sample;
    uint64_t sampleGeneration = 0;
    uint64_t displayGeneration = 0;
    int ctrlWheelRemainder = 0; // wheel angle not yet turned into a zoom step
};
