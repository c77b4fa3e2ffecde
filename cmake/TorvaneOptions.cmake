# Compiler warnings and sanitizers shared by every target of the project.

add_library(torvane_options INTERFACE)
add_library(Torvane::options ALIAS torvane_options)

target_compile_options(torvane_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
    -Wimplicit-fallthrough -Wnull-dereference)
if(TORVANE_WERROR)
    target_compile_options(torvane_options INTERFACE -Werror)
endif()

if(TORVANE_SANITIZE)
    # Line tables are all a sanitizer report needs; full debug info would make these builds several
    # gigabytes larger on disk and slower to link.
    target_compile_options(torvane_options INTERFACE
        -fsanitize=${TORVANE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all -g1)
    target_link_options(torvane_options INTERFACE -fsanitize=${TORVANE_SANITIZE})
endif()

# Adds every immediate sub-folder of DIR that holds a CMakeLists.txt, in name order.
function(torvane_add_subdirectories dir)
    set(base "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    if(EXISTS "${base}/CMakeLists.txt")
        add_subdirectory("${dir}")
        return()
    endif()
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${base}" "${base}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${base}/${child}" AND EXISTS "${base}/${child}/CMakeLists.txt")
            add_subdirectory("${dir}/${child}")
        endif()
    endforeach()
endfunction()

# Adds every immediate sub-folder of the current folder that holds a CMakeLists.txt, in name order.
function(torvane_add_children)
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
            add_subdirectory("${child}")
        endif()
    endforeach()
endfunction()
