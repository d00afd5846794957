// Which field names "Remove location" takes for a place: the drone makers' and other
// namespaces' positions go, names that only look alike stay.
#include "image/metadata/LocationNames.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Each case pairs a field name with the answer LocationNames::Says must give for it, so whole
// words like "lat" and "long" count while names that only begin with them, such as "Lateral" and
// "LongDescription", do not.
struct NameCase {
    const char* name;
    bool location;
};

TEST(LocationNames, AFieldNameSaysLocationByItsWords) {
    // The spellings vary on purpose: case, a space inside the words and a snake_case prefix must
    // all be read the same way, and the empty name must not count as a location.
    const NameCase cases[] = {
        // Positions as cameras, drones and catalogues name them.
        {"GPSLatitude", true},
        {"GpsLongitude", true},
        {"gpsPosition", true},
        {"GPS Position", true},
        {"GPSVersionID", true},
        {"AbsoluteAltitude", true},
        {"RelativeAltitude", true},
        {"AltitudeType", true},
        {"Location", true},
        {"LocationShown", true},
        {"Sublocation", true},
        {"geolocation", true},
        {"LRFTargetLat", true},
        {"LRFTargetLon", true},
        {"LRFTargetAbsAlt", true},
        {"lat", true},
        {"long", true},
        {"target_lng", true},
        // Not a place.
        {"GimbalYawDegree", false},
        {"FlightPitchDegree", false},
        {"CamReverse", false},
        {"AltTextAccessibility", false},
        {"LongDescription", false},
        {"Lateral", false},
        {"MemoryAllocation", false},
        {"SubjectLocation", false},
        {"ISOSpeedLatitudeyyy", false},
        {"Title", false},
        {"CiAdrCity", false},
        {"", false},
    };
    for (const NameCase& c : cases) {
        // Streaming the name into the failure message tells which entry failed, since all cases
        // share one loop.
        EXPECT_EQ(LocationNames::Says(c.name), c.location) << c.name;
    }
}

// A property is given as its schema prefix plus a path that may hold nested steps joined by '/'
// and array indexes in brackets.
struct XmpCase {
    const char* prefix;
    const char* path;
    bool location;
};

// A plain name such as City counts only under the prefixes listed as true; the same name under an
// unlisted prefix, or inside a contact-info structure, must not.
TEST(LocationNames, AnXmpPropertyIsLocationByAnyStepOfItsPathOrAsAKnownPlaceName) {
    const XmpCase cases[] = {
        {"drone-dji", "GpsLatitude", true},
        {"iptcExt", "LocationShown", true},
        {"iptcExt", "LocationShown[1]/Iptc4xmpExt:City", true},
        {"vendor", "Target/vendor:GPSAltitude", true},
        {"vendor", "Target/vendor:Name", false},
        {"photoshop", "City", true},
        {"photoshop", "State", true},
        {"photoshop", "Country", true},
        {"iptc", "CountryCode", true},
        {"photoshop", "Instructions", false},
        {"vendor", "City", false}, // a city field of an unknown schema says nothing of where
        {"iptc", "CreatorContactInfo/Iptc4xmpCore:CiAdrCity", false},
        {"dc", "title[1]/?xml:lang", false},
        {"exif", "SubjectLocation", false},
    };
    for (const XmpCase& c : cases) {
        EXPECT_EQ(LocationNames::IsXmpLocation(c.prefix, c.path), c.location)
            << c.prefix << ":" << c.path;
    }
}

} // namespace
