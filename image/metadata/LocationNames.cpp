#include "LocationNames.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace LocationNames {

namespace {

// A word that holds one of these says location,
constexpr std::string_view kTerms[] = {"gps", "latitude", "longitude", "altitude", "location"};
// except these, where the letters of "location" are part of another word.
constexpr std::string_view kOtherWords[] = {"allocation", "collocation", "dislocation",
                                            "relocation"};
// These only as the last word of a name.
constexpr std::string_view kTrailingShortForms[] = {"lat", "lon", "lng", "long", "alt"};
// Names that say location and mean something else (compared without regard to case).
constexpr std::string_view kNotLocation[] = {"subjectlocation", "isospeedlatitudeyyy",
                                             "isospeedlatitudezzz"};

// XMP place names whose names do not say so: the schema's prefix as exiv2 gives it and the
// property.
struct XmpPlace {
    std::string_view prefix;
    std::string_view property;
};
constexpr XmpPlace kXmpPlaceNames[] = {
    {"photoshop", "City"},
    {"photoshop", "State"},
    {"photoshop", "Country"},
    {"iptc", "CountryCode"}, // Iptc4xmpCore; its Location says so itself
};

constexpr std::string_view kIptcPlaceNames[] = {
    "Iptc.Application2.City",          "Iptc.Application2.SubLocation",
    "Iptc.Application2.ProvinceState", "Iptc.Application2.CountryCode",
    "Iptc.Application2.CountryName",   "Iptc.Application2.LocationCode",
    "Iptc.Application2.LocationName",
};

// The camera's record of where it was (the place names Panasonic and Samsung cameras look
// up from their GPS); not the world-time settings (home town, destination), which say where
// the clock was set for.
constexpr std::string_view kExifPlaceNames[] = {
    "Exif.Panasonic.Location",    "Exif.Panasonic.Country",
    "Exif.Panasonic.State",       "Exif.Panasonic.City",
    "Exif.Panasonic.City2",       "Exif.Panasonic.Landmark",
    "Exif.Samsung2.LocationName", "Exif.Samsung2.LocalLocationName",
};

bool IsLetter(char c) {
    return std::isalpha(uint8_t(c)) != 0;
}
bool IsUpper(char c) {
    return std::isupper(uint8_t(c)) != 0;
}
bool IsLower(char c) {
    return std::islower(uint8_t(c)) != 0;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = char(std::tolower(uint8_t(c)));
    }
    return lower;
}

// The words of a name, in lower case.
std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    auto finish = [&] {
        if (!word.empty()) {
            words.push_back(Lower(word));
            word.clear();
        }
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (!IsLetter(c)) {
            finish();
            continue;
        }
        if (!word.empty() && IsUpper(c)) {
            const char before = word.back();
            const bool nextLower = i + 1 < name.size() && IsLower(name[i + 1]);
            // "gpsLatitude": a capital after a small letter; "GPSLatitude": the last capital
            // of a run that a small letter follows.
            if (IsLower(before) || (IsUpper(before) && nextLower)) {
                finish();
            }
        }
        word += c;
    }
    finish();
    return words;
}

// One step of an XMP path without its namespace, array index or qualifier mark:
// "Iptc4xmpExt:City" of "LocationCreated[1]/Iptc4xmpExt:City".
std::string_view LocalName(std::string_view step) {
    const size_t index = step.find('[');
    if (index != std::string_view::npos) {
        step = step.substr(0, index);
    }
    if (!step.empty() && step.front() == '?') {
        step.remove_prefix(1);
    }
    const size_t colon = step.rfind(':');
    return colon == std::string_view::npos ? step : step.substr(colon + 1);
}

} // namespace

bool Says(std::string_view name) {
    const std::string lower = Lower(name);
    if (std::find(std::begin(kNotLocation), std::end(kNotLocation), lower) !=
        std::end(kNotLocation)) {
        return false;
    }
    const std::vector<std::string> words = Words(name);
    for (const std::string& word : words) {
        if (std::find(std::begin(kOtherWords), std::end(kOtherWords), word) !=
            std::end(kOtherWords)) {
            continue;
        }
        for (const std::string_view term : kTerms) {
            if (word.find(term) != std::string::npos) {
                return true;
            }
        }
    }
    return !words.empty() &&
           std::find(std::begin(kTrailingShortForms), std::end(kTrailingShortForms),
                     words.back()) != std::end(kTrailingShortForms);
}

bool IsXmpLocation(std::string_view prefix, std::string_view path) {
    const std::string_view top = LocalName(path.substr(0, path.find('/')));
    for (const XmpPlace& place : kXmpPlaceNames) {
        if (prefix == place.prefix && top == place.property) {
            return true;
        }
    }
    while (!path.empty()) {
        const size_t slash = path.find('/');
        if (Says(LocalName(path.substr(0, slash)))) {
            return true;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return false;
}

bool IsIptcLocation(const std::string& key) {
    return std::find(std::begin(kIptcPlaceNames), std::end(kIptcPlaceNames), key) !=
           std::end(kIptcPlaceNames);
}

bool IsExifPlaceName(const std::string& key) {
    return std::find(std::begin(kExifPlaceNames), std::end(kExifPlaceNames), key) !=
           std::end(kExifPlaceNames);
}

} // namespace LocationNames
