# Runs TOOL --help in an empty scratch folder and passes when it exits with code 0 after writing its usage
# to standard output, and leaves the folder empty (no file named after the option).
set(scratch "${SCRATCH}")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
execute_process(COMMAND ${TOOL} --help WORKING_DIRECTORY "${scratch}" RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "expected exit code 0, got '${code}'\n${out}${err}")
endif()
if(NOT out MATCHES "^usage: ")
    message(FATAL_ERROR "expected the usage on standard output, got:\n${out}${err}")
endif()
file(GLOB left "${scratch}/*")
if(left)
    message(FATAL_ERROR "--help left files behind: ${left}")
endif()
file(REMOVE_RECURSE "${scratch}")
