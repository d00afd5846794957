# Checks the catalogues in translations/ against the sources, without touching them:
#  - lupdate, run as the build's update_translations runs it but on copies, changes nothing
#    (the template and every language hold exactly the texts the sources mark);
#  - every language translates every text (no unfinished or empty translation);
#  - the desktop entry and the metainfo carry each language's name and summary.
# cmake -DLUPDATE=... -DSOURCE_DIR=... -DWORK_DIR=... "-DLANGUAGES=de;fr"
#       "-DFOLDERS=app;..." "-DOPTIONS=..." -P CheckCatalogues.cmake
set(failures "")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(names quillmar.ts)
foreach(language IN LISTS LANGUAGES)
    list(APPEND names quillmar_${language}.ts)
endforeach()
set(copies)
foreach(name IN LISTS names)
    if(NOT EXISTS ${SOURCE_DIR}/translations/${name})
        string(APPEND failures "translations/${name} is missing\n")
        continue()
    endif()
    file(COPY ${SOURCE_DIR}/translations/${name} DESTINATION ${WORK_DIR})
    list(APPEND copies ${WORK_DIR}/${name})
endforeach()

execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${FOLDERS} -ts ${copies}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    string(APPEND failures "lupdate failed:\n${out}\n")
endif()
foreach(name IN LISTS names)
    if(NOT EXISTS ${WORK_DIR}/${name})
        continue()
    endif()
    file(READ ${SOURCE_DIR}/translations/${name} committed)
    file(READ ${WORK_DIR}/${name} current)
    if(NOT committed STREQUAL current)
        execute_process(COMMAND diff -u ${SOURCE_DIR}/translations/${name} ${WORK_DIR}/${name}
            OUTPUT_VARIABLE difference)
        string(APPEND failures
            "translations/${name} is not current with the sources "
            "(cmake --build <build> --target update_translations):\n${difference}\n")
    endif()
endforeach()

# Every message of each language, as lupdate wrote it, is translated.
foreach(language IN LISTS LANGUAGES)
    set(path ${WORK_DIR}/quillmar_${language}.ts)
    if(NOT EXISTS ${path})
        continue()
    endif()
    file(READ ${path} catalogue)
    # A ";" (as in "&amp;") would split CMake's lists.
    string(REPLACE ";" "<semicolon>" catalogue "${catalogue}")
    string(REGEX MATCHALL
           "<message[^>]*>[^<]*<source>[^<]*</source>[^<]*<translation[^>]*>[^<]*</translation>"
           messages "${catalogue}")
    set(untranslated "")
    foreach(message IN LISTS messages)
        string(REGEX MATCH "<source>([^<]*)</source>" ignored "${message}")
        set(source "${CMAKE_MATCH_1}")
        string(REGEX MATCH "<translation([^>]*)>([^<]*)</translation>" ignored "${message}")
        if(NOT CMAKE_MATCH_1 STREQUAL "" OR CMAKE_MATCH_2 STREQUAL "")
            string(REPLACE "<semicolon>" ";" source "${source}")
            string(APPEND untranslated "    ${source}\n")
        endif()
    endforeach()
    string(REGEX MATCHALL "<translation[^>]*type=\"[^\"]*\"" marked "${catalogue}")
    list(LENGTH messages count)
    if(count EQUAL 0)
        string(APPEND failures "quillmar_${language}.ts holds no messages\n")
    endif()
    if(NOT untranslated STREQUAL "" OR marked)
        string(APPEND failures "quillmar_${language}.ts: texts without a finished translation:\n${untranslated}")
    endif()
endforeach()

# The desktop's own files name the program in each language.
file(READ ${SOURCE_DIR}/app/resources/quillmar.desktop.in desktop)
file(READ ${SOURCE_DIR}/packaging/quillmar.metainfo.xml.in metainfo)
foreach(language IN LISTS LANGUAGES)
    foreach(key Name GenericName Comment Keywords)
        if(NOT desktop MATCHES "\n${key}\\[${language}\\]=[^\n]+")
            string(APPEND failures "quillmar.desktop.in has no ${key}[${language}]\n")
        endif()
    endforeach()
    if(NOT metainfo MATCHES "<summary xml:lang=\"${language}\">[^<]+</summary>")
        string(APPEND failures "quillmar.metainfo.xml.in has no summary in ${language}\n")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
if(NOT failures STREQUAL "")
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "The catalogues are current and complete: ${names}")
