# The version (from the project() call, the only place it is written) and the build
# settings, as one generated header behind the interface target quillmar_build_info.

set(QUILLMAR_HOME_PAGE "https://tarnwell.example/Quillmar/index.html"
    CACHE STRING "The product's home page, opened by Help > Online")
set(QUILLMAR_APP_ID "example.tarnwell.quillmar" CACHE STRING
    "The desktop application id (the maker's domain reversed, then the program): the name of the desktop entry and the metainfo")
set(QUILLMAR_MAKER_NOTICE
    "Copyright © 2026 TARNWELL\\nFree software under the GNU GPL, version 2 or later"
    CACHE STRING "The maker's notice on the splash window: two lines, separated by \\n")

# As C string literals: quotes and backslashes other than the line separator escaped.
function(quillmar_c_string out value)
    string(REPLACE "\\n" "\n" value "${value}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
quillmar_c_string(QUILLMAR_HOME_PAGE_C "${QUILLMAR_HOME_PAGE}")
quillmar_c_string(QUILLMAR_MAKER_NOTICE_C "${QUILLMAR_MAKER_NOTICE}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/QuillmarBuildInfo.h.in
    ${CMAKE_BINARY_DIR}/generated/QuillmarBuildInfo.h @ONLY)
add_library(quillmar_build_info INTERFACE)
target_include_directories(quillmar_build_info INTERFACE ${CMAKE_BINARY_DIR}/generated)
