# Warnings for every target of the project.
add_compile_options(-Wall -Wextra)

# The image operations are defined to the last rounding step. A fused multiply-add or a
# reassociated sum changes bytes, so contraction is off and fast-math is never used, in
# every build type. Targets that compute pixels call quillmar_exact_float().
function(quillmar_exact_float target)
    target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

if(QUILLMAR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(QUILLMAR_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

if(QUILLMAR_FUZZ)
    # Coverage instrumentation for everything the fuzz targets call.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
