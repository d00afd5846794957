#pragma once

#include "FrameServices.h"
#include "TwTool.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

// The preview: shows displayImage centred on light grey at the scale zoomFactor, with
// scroll bars when the scaled picture is larger than the window, and lets the user drag
// it. It owns the stage images the pipeline works on (StageCache), and handles the four
// zoom commands and the two display mode commands.
//
// Threading: everything runs on the user-interface thread except FitAndRepaint, which the
// batch calls on the worker thread and which is carried out on the user-interface thread.
// displayImage is read only under imageLock. A paint that cannot take the lock because a
// pipeline is running shows the previous frame again and retries shortly, so the
// user-interface thread never waits for a whole run.
class CChildView : public QAbstractScrollArea, public InteractivePreview {
    Q_OBJECT
public:
    explicit CChildView(QWidget* parent = nullptr);

    TwTool tool;
    float zoomFactor = 1.0f;
    QPoint lastMousePoint;
    bool fitToView = false;

    // Offers a command to the view: true when the view handles it.
    bool OnCommand(int id);
    // The check mark of a command the view handles; false when it is not the view's.
    bool UpdateCommand(int id, bool* checked) const;

    bool SetZoom(float z) override;
    bool IsFitToView() const override { return fitToView; }
    float CurrentZoom() const override { return zoomFactor; }
    void OnZoomIn();
    void OnZoomOut();
    void OnActualSize();
    void OnFitView() override;
    void OnPreviewProcessed();
    void OnViewOriginal();
    void FitAndRepaint() override;

    void ResetScrolling() override;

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
    void DrawFrame(QImage* buffer);

    QImage backBuffer;
    QSize scrollTotal; // the total size of the scrolled area, as last set
    bool paintPending = false;
    int ctrlWheelRemainder = 0; // wheel angle not yet turned into a zoom step
};
