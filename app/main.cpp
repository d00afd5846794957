// Quillmar: prepares many photographs at once.
#include "CQuillmarApp.h"
#include "codecs/SafeFileWriter.h"

int main(int argc, char** argv) {
    // A signal that ends the program while a result is written leaves no temporary file.
    InstallTemporaryFileCleanup();
    CQuillmarApp app(argc, argv);
    if (!app.InitInstance()) {
        return 1;
    }
    const int result = app.exec();
    app.ExitInstance();
    return result;
}
