# The quiet report and the JSON lines of small sessions. Each JSON line is
# parsed (by Python's json module when PYTHON is given, and by CMake's own
# parser), then checked field by field against a table:
#   RECORD | MEMBER PATH (words) | VALUE
#   cmake -DWINE_RUN=... -DHOST=... -DSOURCE=tests/cli [-DPYTHON=python3] -P report_forms.cmake
cmake_minimum_required(VERSION 3.25)
set(failing ${SOURCE}/one_failure.session)
set(stopping ${SOURCE}/stops.session)
set(missing ${SOURCE}/no_such.session)
set(problems "")

function(run_host out err code)
  execute_process(COMMAND ${WINE_RUN} ${HOST} --plugins test_plugins ${ARGN}
                  OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE c)
  set(${out} "${o}" PARENT_SCOPE)
  set(${err} "${e}" PARENT_SCOPE)
  set(${code} "${c}" PARENT_SCOPE)
endfunction()

macro(problem text)
  string(APPEND problems "${text}\n")
endmacro()

# --quiet: the closing line alone on standard output; the failure on standard error.
run_host(out err code --quiet --script ${failing})
set(closing "session ended: 1 expectation(s) failed: ${failing}:4\n")
set(failure "FAILED ${failing}:4: expected selection Sphere01, found Box01\n")
if(NOT code EQUAL 1 OR NOT out STREQUAL closing OR NOT err STREQUAL failure)
  problem("--quiet: exit ${code}, expected 1; standard output:\n${out}expected:\n${closing}"
          "standard error:\n${err}expected:\n${failure}")
endif()

# NAME | SCRIPT | EXIT | RECORDS | then the table of the records' members
set(one_failure_checks
  "0|type|start" "0|script|${failing}" "0|plugins 0 file|test_utility.dlu" "0|refused|[]"
  "0|scene|the built-in default" "0|nodes|5"
  "1|type|action" "1|line|2" "1|text|expect count 5 nodes" "1|action|expect count" "1|outcome|held"
  "1|report 0|ok"
  "2|line|3" "2|action|select" "2|outcome|done"
  "3|line|4" "3|action|expect selected" "3|outcome|failed" "3|expected|selection Sphere01" "3|found|Box01"
  "3|report 0|FAILED ${failing}:4: expected selection Sphere01, found Box01"
  "4|line|5" "4|action|echo" "4|report 0|a \"quoted\" word" "4|text|echo \"a \\\"quoted\\\" word\""
  # A line break in what a line tells is escaped: every report line is one line.
  "5|line|6" "5|report 0|two\\nlines"
  "6|type|end" "6|exit|1" "6|failed 0|${failing}:4"
  "6|summary|session ended: 1 expectation(s) failed: ${failing}:4")
set(stops_checks
  "0|type|start" "1|line|2" "1|outcome|held"
  "2|line|3" "2|outcome|stopped"
  "2|error|${stopping}:3: expected the name of a node of the scene, found 'NoSuchNode'"
  "3|type|end" "3|exit|2" "3|error|${stopping}:3: expected the name of a node of the scene, found 'NoSuchNode'")
set(no_script_checks
  "0|type|start" "1|type|end" "1|exit|2" "1|error|${missing}: cannot open the script")
set(runs
  "one_failure|${failing}|1|7"
  "stops|${stopping}|2|4"
  "no_script|${missing}|2|2")

foreach(run IN LISTS runs)
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 name)
  list(GET fields 1 script)
  list(GET fields 2 exit)
  list(GET fields 3 count)
  run_host(out err code --report json --script ${script})
  set(context "--report json ${name}")
  if(NOT code EQUAL exit)
    problem("${context}: exit ${code}, expected ${exit}")
  endif()
  if(PYTHON)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/report_${name}.jsonl "${out}")
    execute_process(COMMAND ${PYTHON} -c
                    "import json, sys\nfor line in open(sys.argv[1], encoding='ascii'):\n  json.loads(line)"
                    ${CMAKE_CURRENT_BINARY_DIR}/report_${name}.jsonl RESULT_VARIABLE bad ERROR_VARIABLE why)
    if(bad)
      problem("${context}: Python's json module refuses the report:\n${why}")
    endif()
  endif()
  string(REPLACE ";" "\\;" escaped "${out}")
  string(REPLACE "\n" ";" records "${escaped}")
  list(FILTER records EXCLUDE REGEX "^$")
  list(LENGTH records got)
  if(NOT got EQUAL count)
    problem("${context}: ${got} records, expected ${count}")
  endif()
  foreach(check IN LISTS ${name}_checks)
    string(FIND "${check}" "|" first)
    string(SUBSTRING "${check}" 0 ${first} index)
    math(EXPR rest "${first} + 1")
    string(SUBSTRING "${check}" ${rest} -1 check)
    string(FIND "${check}" "|" second)
    string(SUBSTRING "${check}" 0 ${second} path)
    math(EXPR rest "${second} + 1")
    string(SUBSTRING "${check}" ${rest} -1 wanted)
    if(index GREATER_EQUAL got)
      problem("${context}: no record ${index} for ${path}")
      continue()
    endif()
    list(GET records ${index} record)
    separate_arguments(path)
    string(JSON value ERROR_VARIABLE why GET "${record}" ${path})
    if(why)
      problem("${context}: record ${index}, ${path}: ${why}\n  ${record}")
    elseif(NOT value STREQUAL wanted)
      problem("${context}: record ${index}, ${path} is '${value}', expected '${wanted}'\n  ${record}")
    endif()
  endforeach()
  if(problems AND NOT reported_${name})
    set(reported_${name} TRUE)
    string(APPEND problems "--- standard output of ${context} ---\n${out}--- standard error ---\n${err}\n")
  endif()
endforeach()

# JSON strings carry the script's UTF-8 as \u escapes, and a byte that is
# not UTF-8 as \u00XX of that byte.
run_host(out err code --report json --script ${SOURCE}/text.session)
foreach(wanted [=["report":["caf\u00e9 \u4e2d \ud83d\ude00"]]=] [=["report":["bad \u00ff byte"]]=])
  string(FIND "${out}" "${wanted}" at)
  if(at EQUAL -1)
    problem("--report json of text.session lacks ${wanted}:\n${out}")
  endif()
endforeach()
string(REGEX MATCH "[^\n]*caf[^\n]*" record "${out}")
string(JSON said ERROR_VARIABLE why GET "${record}" report 0)
if(NOT said STREQUAL "café 中 😀")
  problem("--report json of text.session: '${said}' read back, expected 'café 中 😀' ${why}")
endif()

# The report is buffered, yet what it said before a failure comes out before
# the failure's line on standard error.
# One pipe for both streams, so that the order read is the order written.
execute_process(COMMAND sh -c "\"$0\" \"$1\" --plugins test_plugins --script \"$2\" 2>&1" ${WINE_RUN} ${HOST} ${failing}
                OUTPUT_VARIABLE merged RESULT_VARIABLE code)
string(FIND "${merged}" "> expect selected Sphere01" said_at)
string(FIND "${merged}" "\nFAILED " failed_at)
if(said_at EQUAL -1 OR failed_at LESS said_at)
  problem("the failure on standard error came before the report's lines that led to it:\n${merged}")
endif()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
