# The Debian package: `cpack -G DEB` in a build folder (a Release build) makes
# quillmar_<version>_<arch>.deb with both programs and everything packaging/ installs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmar)
set(CPACK_PACKAGE_VENDOR TARNWELL)
set(CPACK_PACKAGE_CONTACT "TARNWELL <quillmar@tarnwell.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepare many photographs at once")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (libwebp, libheif with its decoders and encoders, and
# libdeflate among them), found by dpkg-shlibdeps; the browser for Help > Online; Qt's own catalogues, which
# translate the standard buttons and menus of the window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
string(REGEX REPLACE "/[^/]*$" "/" CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLMAR_HOME_PAGE}")
# The first line of the control file's description is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillmar applies the same operations to a whole queue of photographs: mirror,
turn by any angle, cut margins away and resize, by pixels or by percent, with a
live preview of one photograph. It reads JPEG, PNG, BMP, GIF, TIFF, WebP,
HEIC, HEIF and AVIF and writes all but HEIC and HEIF, overwriting each file or
writing the results into another folder; a failed write never damages the file
that was there.
.
quillmar-batch runs the same work from a terminal or a script.")
include(CPack)
