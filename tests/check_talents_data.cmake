# Runs tools/gen_talents.py on a copy of itself (it writes beside the tools
# folder it lives in) and fails when calc/talents_data.h is not its output.
#   cmake -DPYTHON=... -DSOURCE=<repo> -DWORK=<scratch folder> -P check_talents_data.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tools" "${WORK}/calc")
file(COPY "${SOURCE}/tools/gen_talents.py" DESTINATION "${WORK}/tools")
execute_process(COMMAND "${PYTHON}" "${WORK}/tools/gen_talents.py" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/gen_talents.py failed (${rc})")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/calc/talents_data.h"
                        "${SOURCE}/calc/talents_data.h" RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "calc/talents_data.h is not what tools/gen_talents.py writes: "
                      "edit the script and run python3 tools/gen_talents.py")
endif()
