# Plays one session script through oculahost.exe under Wine and checks its
# exit code and report. Each line of the EXPECT file must appear in the
# report (standard output), in that order; a line starting "error: " must
# appear in standard error instead, and one starting "never: " nowhere.
# PRODUCES names a file the run must write (removed first).
#   cmake -DWINE_RUN=... -DHOST=... [-DSCRIPT=...] [-DSCENE=...] [-DPLUGINS=...]
#         [-DARGUMENTS=A|B|...] [-DPRODUCES=FILE] -DEXPECT=... -DEXIT=N -P run_session.cmake
# EXIT=CRASH takes any exit code but a session's own (0, 1 and 2).
set(command ${WINE_RUN} ${HOST})
if(SCRIPT)
  list(APPEND command --script ${SCRIPT})
endif()
if(SCENE)
  list(APPEND command --scene ${SCENE})
endif()
if(PLUGINS)
  list(APPEND command --plugins ${PLUGINS})
endif()
if(ARGUMENTS)
  string(REPLACE "|" ";" extra "${ARGUMENTS}")
  list(APPEND command ${extra})
endif()
if(PRODUCES)
  file(REMOVE ${PRODUCES})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../../../support/expected_lines.cmake)

execute_process(COMMAND ${command} OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE exit_code)

set(problems "")
if(EXIT STREQUAL "CRASH")
  if(exit_code MATCHES "^[012]$")
    string(APPEND problems "exit code ${exit_code}, expected a crash\n")
  endif()
elseif(NOT exit_code STREQUAL EXIT)
  string(APPEND problems "exit code ${exit_code}, expected ${EXIT}\n")
endif()

if(PRODUCES AND NOT EXISTS ${PRODUCES})
  string(APPEND problems "the run wrote no ${PRODUCES}\n")
endif()

check_expected_lines(${EXPECT} "${report}" "${errors}" report problems)

if(problems)
  message(FATAL_ERROR "${problems}\n--- report ---\n${report}\n--- standard error ---\n${errors}")
endif()
