/*
 * Maps each toolbar command to two names, the desktop theme's icon name and the program's own SVG
 * resource, and builds the icon from that pair through ThemedIcon::Make. A command with no entry
 * gets an empty pair and so a null icon.
 */
#include "CommandIcons.h"

#include "ui/CommandIds.h"
#include "ui/ThemedIcon.h"

namespace CommandIcons {

Source SourceOf(int id) {
    switch (id) {
    case CommandIds::kAddFiles:
        return {"document-open", ":/quillmar/icons/actions/add-files.svg"};
    case CommandIds::kDelete:
        return {"edit-delete", ":/quillmar/icons/actions/delete-all.svg"};
    // This case and the two view cases below have an empty theme name, which CommandIcons.h
    // defines as "there is none".
    case CommandIds::kResize:
        return {"", ":/quillmar/icons/actions/resize-all.svg"};
    case CommandIds::kZoomIn:
        return {"zoom-in", ":/quillmar/icons/actions/zoom-in.svg"};
    case CommandIds::kZoomOut:
        return {"zoom-out", ":/quillmar/icons/actions/zoom-out.svg"};
    case CommandIds::kActualSize:
        return {"zoom-original", ":/quillmar/icons/actions/actual-size.svg"};
    case CommandIds::kFitView:
        return {"zoom-fit-best", ":/quillmar/icons/actions/fit-view.svg"};
    case CommandIds::kViewOriginal:
        return {"", ":/quillmar/icons/actions/view-original.svg"};
    case CommandIds::kPreviewProcessed:
        return {"", ":/quillmar/icons/actions/preview-processed.svg"};
    case CommandIds::kAbout:
        return {"help-about", ":/quillmar/icons/actions/about.svg"};
    case CommandIds::kExit:
        return {"application-exit", ":/quillmar/icons/actions/exit.svg"};
    default:
        return {"", ""};
    }
}

QIcon ForCommand(int id) {
    const Source source = SourceOf(id);
    // Only the resource is tested, so a command with a picture but no theme name still gets an
    // icon; the default case's empty resource ends here.
    if (source.resource[0] == '\0') {
        return {};
    }
    return ThemedIcon::Make(source.themeName, source.resource);
}

QIcon Application() {
    return ThemedIcon::Make("quillmar", ":/quillmar/quillmar.svg");
}

} // namespace CommandIcons
