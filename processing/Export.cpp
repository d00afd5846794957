#include "Export.h"

#include "ImageCodec.h"
#include "ImageLock.h"
#include "Pipeline.h"
#include "ProcessRequest.h"
#include "ProcessingSettings.h"
#include "ProgressState.h"
#include "StageCache.h"
#include "UserMessages.h"

std::string ExportPathFor(const ProcessingSettings& settings, const std::string& filePath) {
    if (settings.overwriteOriginal) {
        return filePath;
    }
    const size_t slash = filePath.rfind('/');
    const std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    std::string path = settings.exportFolder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path + name;
}

int ProcessAndExport(const ProcessRequest& request, PreviewView* view) {
    ProcessRequest local = PartOf(request);
    local.progressBase = request.progressBase;
    local.progressSpan = float(0.9 * request.progressSpan);

    const double B = request.progressBase;
    const double S = request.progressSpan;
    auto report = [&](double percent) {
        if (request.progressDlg != nullptr) {
            request.progressDlg->SetProgress(percent);
        }
    };

    report(B);
    if (!RunPipeline(local, view)) {
        report(B + S);
        return 0;
    }
    const std::string output = ExportPathFor(request.configView->settings, request.filePath);
    bool saved = false;
    {
        std::lock_guard lock(imageLock);
        saved = SaveImageFile(&view->displayImage, output);
    }
    if (!saved) {
        ShowUserMessage(FormatUserMessage("Export file error : %s", output));
        report(B + S);
        return 0;
    }
    report(B + S);
    return 1;
}
