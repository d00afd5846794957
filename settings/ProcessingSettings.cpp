/*
 * Picks the default export folder: HOME when set and not empty, else the password entry's home
 * folder, else "/".
 */
#include "ProcessingSettings.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string ProcessingSettings::DefaultExportFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}
