/*
 * Keeps named presets as text files in a per-user folder. Load, Save and Remove first check the
 * name with ValidName, so PathOf never builds a path with "/" in the name or a name starting with
 * ".". Load reads the file through SettingsFile, parses it onto a copy with SettingsText and
 * refuses the copy when WouldFailEveryFile objects. Save writes SettingsText's lines to a fresh
 * temporary file and renames it over the preset. Names lists the folder's files that carry the
 * suffix.
 */
#include "Presets.h"

#include "InputValidation.h"
#include "SettingsFile.h"
#include "SettingsText.h"
#include "text/TextCatalogue.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace Presets {

namespace {

constexpr const char* kSuffix = ".preset";

std::string PathOf(const std::string& name) {
    return Folder() + "/" + name + kSuffix;
}

} // namespace

std::string Folder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // XDG_CONFIG_HOME counts only as an absolute path; with it unset or relative and HOME unset
    // too, the folder is "/.config/quillmar/presets".
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.config";
    }
    return base + "/quillmar/presets";
}

bool ValidName(const std::string& name, std::string* problem) {
    // Length is counted in bytes, not characters; every byte below 0x20 counts as a control
    // character.
    const bool control = std::any_of(name.begin(), name.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (name.empty() || name.size() > 100 || name.find('/') != std::string::npos ||
        name[0] == '.' || control) {
        if (problem != nullptr) {
            *problem = FillText(TrText("Presets", "\"%1\" cannot be a preset's name (1 to 100 "
                                                  "characters, no \"/\", not starting with \".\")"),
                                {name});
        }
        return false;
    }
    return true;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overloads, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
        const std::string file = entry.path().filename().string();
        const size_t suffix = std::string(kSuffix).size();
        if (entry.is_regular_file(error) && file.size() > suffix &&
            file.compare(file.size() - suffix, suffix, kSuffix) == 0) {
            const std::string name = file.substr(0, file.size() - suffix);
            // Files whose stem fails ValidName, such as ".x.preset", are left out of the list.
            if (ValidName(name, nullptr)) {
                names.push_back(name);
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Load(const std::string& name, ProcessingSettings* settings, std::string* problem,
          LoadNotes* notes) {
    LoadNotes found;
    // Reset first, so every early return leaves the caller's notes at their defaults.
    if (notes != nullptr) {
        *notes = found;
    }
    if (!ValidName(name, problem)) {
        return false;
    }
    std::string text;
    std::string trouble;
    switch (SettingsFile::Read(PathOf(name), &text, &trouble)) {
    case SettingsFile::Outcome::Read:
        break;
    case SettingsFile::Outcome::Missing:
        if (problem != nullptr) {
            *problem =
                FillText(TrText("Presets", "no preset named \"%1\" in %2"), {name, Folder()});
        }
        return false;
    case SettingsFile::Outcome::Refused:
        if (problem != nullptr) {
            *problem = FillText(TrText("Presets", "preset \"%1\": %2"), {name, trouble});
        }
        return false;
    }
    // Read onto a copy: a preset refused as a whole changes nothing.
    ProcessingSettings read = *settings;
    SettingsText::ReadNotes lines;
    // A false result still leaves the readable lines set in `read`, and `lines` records the line
    // on which each field was set.
    const bool whole =
        SettingsText::Read(text, &read, &trouble, SettingsText::Scope::Preset, &lines);
    const InputValidation::Refusal refusal = InputValidation::WouldFailEveryFile(read);
    if (!refusal.fields.empty()) {
        // Named at the line that set the last of the fields at fault, where the user would
        // change it.
        int line = 0;
        std::string fields;
        for (const std::string& field : refusal.fields) {
            const auto at = lines.lines.find(field);
            line = std::max(line, at == lines.lines.end() ? 0 : at->second);
            fields += (fields.empty() ? "" : ", ") + field;
        }
        if (problem != nullptr) {
            *problem = line > 0 ? FillText(TrText("Presets", "preset \"%1\", line %2: %3: %4"),
                                           {name, std::to_string(line), fields, refusal.message})
                                : FillText(TrText("Presets", "preset \"%1\": %2: %3"),
                                           {name, fields, refusal.message});
        }
        return false;
    }
    *settings = std::move(read);
    if (lines.skippedPlacement) {
        found.notice = FillText(
            TrText("Presets", "preset %1: where results go is not taken from presets"), {name});
    }
    // The settings are already applied here; the caller gets false with `partly` set and decides
    // whether to keep them.
    if (!whole) {
        found.partly = true;
        if (problem != nullptr) {
            *problem = lines.problemLine > 0
                           ? FillText(TrText("Presets", "preset \"%1\", line %2: %3"),
                                      {name, std::to_string(lines.problemLine), trouble})
                           : FillText(TrText("Presets", "preset \"%1\": %2"), {name, trouble});
        }
    }
    if (notes != nullptr) {
        *notes = std::move(found);
    }
    return whole;
}

bool Save(const std::string& name, const ProcessingSettings& settings, std::string* problem) {
    if (!ValidName(name, problem)) {
        return false;
    }
    std::error_code error;
    // A failure here is ignored; it shows up when the open below fails.
    std::filesystem::create_directories(Folder(), error);
    const std::string path = PathOf(name);
    const std::string temporary = path + ".new";
    const std::string text = "# Quillmar preset \"" + name + "\"\n" +
                             SettingsText::Write(settings, SettingsText::Scope::Preset);
    // A fresh file of our own: whatever stood at the temporary name (a left-over, a pipe
    // that would block the open, a link) is taken away first and never written through.
    ::unlink(temporary.c_str());
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool written = fd >= 0;
    // Partial writes advance `done`; an interrupted write is retried, and a write of 0 bytes or
    // any other error ends the loop as a failure.
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        written = wrote > 0;
        done += written ? size_t(wrote) : 0;
    }
    // A failing close can report data that was not written, so it also counts as a failed save.
    if (fd >= 0 && ::close(fd) != 0) {
        written = false;
    }
    // Within one folder, rename replaces an existing preset in one step, so a reader sees either
    // the old file or the complete new one. On failure the temporary file is removed only when
    // this call created it.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (fd >= 0) {
            ::unlink(temporary.c_str());
        }
        if (problem != nullptr) {
            *problem = FillText(TrText("Presets", "cannot write %1"), {path});
        }
        return false;
    }
    return true;
}

bool Remove(const std::string& name, std::string* problem) {
    if (!ValidName(name, problem)) {
        return false;
    }
    // Any failure to remove, not only a missing file, yields the same message.
    if (std::remove(PathOf(name).c_str()) != 0) {
        if (problem != nullptr) {
            *problem = FillText(TrText("Presets", "no preset named \"%1\""), {name});
        }
        return false;
    }
    return true;
}

} // namespace Presets
