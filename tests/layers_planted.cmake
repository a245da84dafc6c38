# Proves that layers_check.cmake fails where it must: plants a fault in a copy
# of the project's folders under WORK, never in the source, runs the check on
# the copy and expects it to fail, naming the planted file and its line (or,
# for a planted link, the folder and both sides). Run as:
#   cmake -DSOURCE_DIR=... -DLINKS=... -DCHECK=layers_check.cmake -DWORK=<dir>
#         -DFILE=<path in the project> -DTEXT=<line to append> -P layers_planted.cmake
#   ... -DLINK=<target>=<folder> -DEXPECT=<text the failure names>
# LINE_EXPECT keeps EXPECT for a planted file, with @LINE@ for the planted line.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
foreach(root host winkit sdkkit plugin simhost bench fuzz tests cmake)
  file(COPY "${SOURCE_DIR}/${root}" DESTINATION "${WORK}")
endforeach()
file(COPY "${LINKS}" DESTINATION "${WORK}/layers")
set(links "${WORK}/layers/links.cmake")

if(FILE)
  set(planted "${WORK}/${FILE}")
  set(before "")
  if(EXISTS "${planted}")
    file(READ "${planted}" before)
    if(before AND NOT before MATCHES "\n$")
      string(APPEND before "\n")
    endif()
  endif()
  string(REGEX MATCHALL "\n" breaks "${before}")
  list(LENGTH breaks line)
  math(EXPR line "${line} + 1")
  file(WRITE "${planted}" "${before}${TEXT}\n")
  if(LINE_EXPECT)
    string(REPLACE "@LINE@" "${line}" EXPECT "${EXPECT}")
  else()
    set(EXPECT "${FILE}:${line}: ")
  endif()
endif()
if(LINK)
  string(REPLACE "=" ";" link "${LINK}")
  list(GET link 0 target)
  list(GET link 1 folder)
  file(APPEND "${links}" "list(APPEND link_sees_${target} ${folder})\n")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK} -DLINKS=${links} -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${WORK}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed with a planted fault (${FILE}${LINK}):\n${out}${err}")
endif()
string(FIND "${out}${err}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the check failed without naming \"${EXPECT}\":\n${out}${err}")
endif()
message(STATUS "the check fails on the planted fault, naming ${EXPECT}")
