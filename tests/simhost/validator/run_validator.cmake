# Runs oculahost --validate under Wine on one plug-ins folder and checks its
# exit code and lines. Each line of the EXPECT file must appear in the output,
# in that order; one starting "error: " must appear in standard error, and one
# starting "never: " nowhere. COPY lists files
# (FROM=TO, relative to the working folder) put into PLUGINS first, so that a
# folder of broken plug-ins is made fresh for each run. TRAILING_BACKSLASH
# gives the folder to oculahost with a backslash after it.
#   cmake -DWINE_RUN=... -DHOST=... -DPLUGINS=DIR -DLEVEL=N [-DCOPY=A=B|C=D] [-DTEXT=NAME]
#         [-DTRAILING_BACKSLASH=ON] -DEXPECT=FILE -DEXIT=N -P run_validator.cmake
if(COPY)
  file(REMOVE_RECURSE ${PLUGINS})
  file(MAKE_DIRECTORY ${PLUGINS})
  string(REPLACE "|" ";" copies "${COPY}")
  foreach(copy IN LISTS copies)
    string(REPLACE "=" ";" pair "${copy}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    configure_file(${from} ${PLUGINS}/${to} COPYONLY)
  endforeach()
endif()
if(TEXT)
  file(WRITE ${PLUGINS}/${TEXT} "this is not a library\n")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../support/expected_lines.cmake)

set(folder "${PLUGINS}")
if(TRAILING_BACKSLASH)
  string(APPEND folder "\\")
endif()
execute_process(COMMAND ${WINE_RUN} ${HOST} --validate --level ${LEVEL} --plugins "${folder}"
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE exit_code)

set(problems "")
if(NOT exit_code STREQUAL EXIT)
  string(APPEND problems "exit code ${exit_code}, expected ${EXIT}\n")
endif()
check_expected_lines(${EXPECT} "${output}" "${errors}" output problems)
if(problems)
  message(FATAL_ERROR "${problems}\n--- output ---\n${output}\n--- standard error ---\n${errors}")
endif()
