# Run by ctest (layers_<folder>): an include of a header of each folder in FOLDERS must fail to
# compile with the include path the build gives the layer (INCLUDES, its own view and whatever
# its links bring), and fail because the header is not found, not for anything else.
# Arguments: COMPILER, LAYER, INCLUDES and FOLDERS (';' written as '|'), SOURCE_DIR (src/),
# WORK (a scratch folder).
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" folders "${FOLDERS}")
set(flags)
foreach(dir ${includes})
    list(APPEND flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK})
set(leaks)
foreach(folder ${folders})
    file(GLOB headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h)
    list(GET headers 0 header)
    set(probe ${WORK}/${LAYER}_sees_${folder}.cpp)
    file(WRITE ${probe} "#include \"${header}\"\n")
    execute_process(COMMAND ${COMPILER} -fsyntax-only ${flags} ${probe}
        RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
    # GCC: "settings/Settings.h: No such file or directory"; clang: "'settings/Settings.h' file
    # not found".
    string(REGEX MATCH "${header}'?:? (No such file|file not found)" missing "${errors}")
    if(result EQUAL 0 OR NOT missing)
        list(APPEND leaks "${header}")
    endif()
endforeach()
list(LENGTH folders checked)
if(leaks)
    string(REPLACE ";" ", " leaks "${leaks}")
    message(FATAL_ERROR "${LAYER} can include what it does not see: ${leaks}")
endif()
message(STATUS "${LAYER}: none of ${checked} folders it does not see can be included")
