# A library shows its dependents only its public headers. They are linked into a folder of
# the build tree under the library's own path (image/TwDIB.h, form/TwConfigView.h),
# and that folder is all a dependent's include path gets; the library's own source folder is
# private to it. So a dependent names the library in every include, an include of another
# library's internal header fails to compile, and the layering the tree shows is the
# layering the compiler enforces. A public header may include only public headers (its own
# library's, by name alone, or its dependencies', by their path).
#
#   quillmar_public_headers(target Header.h sub/Other.h ...)   paths relative to the folder
function(quillmar_public_headers target)
    set(public ${CMAKE_CURRENT_BINARY_DIR}/public_headers)
    file(RELATIVE_PATH library ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(REMOVE_RECURSE ${public})
    foreach(header IN LISTS ARGN)
        set(source ${CMAKE_CURRENT_SOURCE_DIR}/${header})
        if(NOT EXISTS ${source})
            message(FATAL_ERROR "${target}: no public header ${header}")
        endif()
        set(link ${public}/${library}/${header})
        get_filename_component(folder ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        # A link, not a copy: an edit of the header is seen at once.
        file(CREATE_LINK ${source} ${link} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                               INTERFACE ${public})
endfunction()
