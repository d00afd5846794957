// Quillmar: prepares many photographs at once.
#include "CQuillmarApp.h"

int main(int argc, char** argv) {
    CQuillmarApp app(argc, argv);
    if (!app.InitInstance()) {
        return 1;
    }
    const int result = app.exec();
    app.ExitInstance();
    return result;
}
