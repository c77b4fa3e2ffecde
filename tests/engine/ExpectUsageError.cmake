# Runs TOOL with ARGS and passes when it exits with code 2 after one error line ("<tool name>: ...") on
# standard error.
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2)
    message(FATAL_ERROR "expected exit code 2, got '${code}'\n${out}${err}")
endif()
get_filename_component(name "${TOOL}" NAME_WE)
string(REGEX MATCHALL "${name}: " lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one error line, got:\n${err}")
endif()
