# torvane_add_test(NAME <exe> LABEL <area> SOURCES ... [LIBS ...] [SLOW] [THREADS])
#
# Builds one GoogleTest executable and registers its cases with ctest under the area's label
# (engine, ai, platform, game). SLOW adds the label 'slow', which the default test run leaves out.
# THREADS adds the label 'threads': those suites also run in the ThreadSanitizer build.
# torvane_add_bench(NAME <exe> SOURCES ... [LIBS ...]) builds one Google Benchmark program.

include(GoogleTest)

function(torvane_add_test)
    cmake_parse_arguments(T "SLOW;THREADS" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_NAME OR NOT T_LABEL)
        message(FATAL_ERROR "torvane_add_test needs NAME and LABEL")
    endif()
    if(TORVANE_THREADED_TESTS_ONLY AND NOT T_THREADS)
        return()
    endif()
    find_package(GTest REQUIRED)
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main torvane_options)
    set(labels ${T_LABEL})
    if(T_SLOW)
        list(APPEND labels slow)
    endif()
    if(T_THREADS)
        list(APPEND labels threads)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        PROPERTIES TIMEOUT ${T_TIMEOUT}
        TEST_LIST ${T_NAME}_TESTS
        DISCOVERY_TIMEOUT 60)
    # List-valued properties do not survive test discovery, so a script included after the discovered tests
    # sets them on every case the executable reported.
    set(environment "TORVANE_ASSETS=${PROJECT_SOURCE_DIR}/assets" "TORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_properties.cmake")
    file(WRITE "${script}"
        "if(${T_NAME}_TESTS)\n"
        "  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${labels}\" ENVIRONMENT \"${environment}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

function(torvane_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${B_NAME} ${B_SOURCES})
    target_include_directories(${B_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark torvane_options)
endfunction()
