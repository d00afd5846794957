#include "Presets.h"

#include "SettingsText.h"
#include "text/TextCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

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
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.config";
    }
    return base + "/quillmar/presets";
}

bool ValidName(const std::string& name, std::string* problem) {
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
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
        const std::string file = entry.path().filename().string();
        const size_t suffix = std::string(kSuffix).size();
        if (entry.is_regular_file(error) && file.size() > suffix &&
            file.compare(file.size() - suffix, suffix, kSuffix) == 0) {
            const std::string name = file.substr(0, file.size() - suffix);
            if (ValidName(name, nullptr)) {
                names.push_back(name);
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Load(const std::string& name, ProcessingSettings* settings, std::string* problem,
          bool* partly) {
    if (partly != nullptr) {
        *partly = false;
    }
    if (!ValidName(name, problem)) {
        return false;
    }
    std::ifstream file(PathOf(name), std::ios::binary);
    if (!file) {
        if (problem != nullptr) {
            *problem =
                FillText(TrText("Presets", "no preset named \"%1\" in %2"), {name, Folder()});
        }
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string trouble;
    if (!SettingsText::Read(text.str(), settings, &trouble)) {
        if (problem != nullptr) {
            *problem = FillText(TrText("Presets", "preset \"%1\": %2"), {name, trouble});
        }
        if (partly != nullptr) {
            *partly = true;
        }
        return false;
    }
    return true;
}

bool Save(const std::string& name, const ProcessingSettings& settings, std::string* problem) {
    if (!ValidName(name, problem)) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(Folder(), error);
    const std::string path = PathOf(name);
    const std::string temporary = path + ".new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << "# Quillmar preset \"" << name << "\"\n" << SettingsText::Write(settings);
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            if (problem != nullptr) {
                *problem = FillText(TrText("Presets", "cannot write %1"), {path});
            }
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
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
    if (std::remove(PathOf(name).c_str()) != 0) {
        if (problem != nullptr) {
            *problem = FillText(TrText("Presets", "no preset named \"%1\""), {name});
        }
        return false;
    }
    return true;
}

} // namespace Presets
