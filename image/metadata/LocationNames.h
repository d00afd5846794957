#pragma once

#include <string>
#include <string_view>

// Which metadata says where a photo was taken, judged by the names of its fields, so that
// "Remove location" finds a position in any namespace, a drone maker's as much as EXIF's.
//
// A name says location when one of its words (split at anything but a letter and where
// camelCase starts a new word: "GPSLatitude" is GPS + Latitude, "gps_lat" is gps + lat)
//  - holds gps, latitude, longitude, altitude or location (GpsStatus, AbsoluteAltitude,
//    LocationCreated, Sublocation, Geolocation), but is not a word that merely holds those
//    letters (allocation, collocation, dislocation, relocation), or
//  - is the last word and one of the short forms lat, lon, lng, long, alt (LRFTargetLat,
//    TargetAbsAlt, the W3C geo:lat, geo:long and geo:alt). Only at the end: in front
//    ("AltTextAccessibility", "LongDescription") the same letters mean something else.
// Letter case does not matter. Not location, although their names say so: SubjectLocation
// (a point in the picture, in pixels) and ISOSpeedLatitudeyyy/zzz (the exposure latitude).
// Place names whose names do not say so (a city, a country) are known one by one: see the
// lists in the source. A place written into a caption or a keyword is not recognised.
//
// Threading: pure functions.
namespace LocationNames {

// The name of one field, without namespace: an XMP property's or structure field's local
// name, or a PNG text chunk's keyword.
bool Says(std::string_view name);

// An XMP property as exiv2 names it: the namespace prefix ("exif", "drone-dji") and the
// property's path ("GPSLatitude", "LocationCreated[1]/Iptc4xmpExt:City"). True when any
// step of the path says location, or the property is a place name of its schema
// (photoshop:City, State and Country, Iptc4xmpCore:CountryCode).
bool IsXmpLocation(std::string_view prefix, std::string_view path);

// An IPTC IIM dataset's key ("Iptc.Application2.City") that names a place.
bool IsIptcLocation(const std::string& key);

// An EXIF key outside the GPS directory that holds a place: the place names of maker notes
// ("Exif.Panasonic.City", "Exif.Samsung2.LocationName").
bool IsExifPlaceName(const std::string& key);

} // namespace LocationNames
