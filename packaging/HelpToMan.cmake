# Writes a manual page (roff) from a program's --help text, so that the page never drifts
# from the options the program really takes.
#
#   cmake -DPROGRAM=path/to/quillmar-batch -DNAME=quillmar-batch -DVERSION=1.0
#         -DSUMMARY="one line" -DOUTPUT=quillmar-batch.1 -P HelpToMan.cmake
#
# The help text is read as sections: a line at the left margin in capitals ("NAME",
# "EXIT STATUS") starts a section, the indented lines below it are its text. Section
# texts are kept line for line (their columns line up options and values). A help text
# without a NAME section gets one from SUMMARY, and its text goes under DESCRIPTION.
cmake_policy(VERSION 3.25)

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${result}")
endif()

# roff: backslashes first, then minus signs (as hyphen-minus), then a leading dot or quote
# (which would start a request).
function(roff_escape text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    if(text MATCHES "^[.']")
        string(PREPEND text "\\&")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" title)
# CMake takes SOURCE_DATE_EPOCH into account here, for reproducible packages.
string(TIMESTAMP today "%Y-%m-%d" UTC)

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(section "")
set(nameLine "")
set(body "")
set(plain FALSE)
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Z][A-Z ]*[A-Z])$")
        set(section "${CMAKE_MATCH_1}")
        if(NOT section STREQUAL "NAME")
            string(APPEND body ".fi\n.SH ${section}\n.nf\n")
        endif()
        continue()
    endif()
    # Text under a heading is indented by four; a help text without headings stays as is.
    if(NOT section STREQUAL "" AND NOT plain AND line MATCHES "^    (.*)$")
        set(line "${CMAKE_MATCH_1}")
    endif()
    roff_escape("${line}" escaped)
    if(section STREQUAL "NAME")
        if(nameLine STREQUAL "" AND NOT line STREQUAL "")
            set(nameLine "${escaped}")
        endif()
        continue()
    endif()
    if(section STREQUAL "")
        if(line STREQUAL "")
            continue()
        endif()
        set(section "DESCRIPTION")
        set(plain TRUE)
        string(APPEND body ".fi\n.SH DESCRIPTION\n.nf\n")
    endif()
    string(APPEND body "${escaped}\n")
endforeach()
if(nameLine STREQUAL "")
    roff_escape("${NAME} - ${SUMMARY}" nameLine)
endif()
# The first ".fi" closes nothing: drop it.
string(REGEX REPLACE "^\\.fi\n" "" body "${body}")
file(WRITE "${OUTPUT}"
    ".TH ${title} 1 \"${today}\" \"${NAME} ${VERSION}\" \"User Commands\"\n"
    ".SH NAME\n${nameLine}\n${body}.fi\n")
