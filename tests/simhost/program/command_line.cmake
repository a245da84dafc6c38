# oculahost's command line, case by case: the exit code and the first line
# of standard output and of standard error. An empty first line means the
# stream must be empty; "*" takes anything. ALSO, when given, is a regular
# expression that standard output must match. A bad argument (exit 2) is one
# line naming it and the one-line usage hint, nothing else.
#   cmake -DWINE_RUN=... -DHOST=... -DSOURCE=tests/cli -DWORK=DIR -DVERSION=1.0 -P command_line.cmake
# Fields: NAME | ARGUMENTS | STANDARD INPUT | EXIT | STDOUT | STDERR | ALSO
cmake_minimum_required(VERSION 3.25)
set(cases
  "no arguments|||2||oculahost: nothing to do: give --script FILE, --window, --list or --version|"
  "-h|-h||0|usage: oculahost [--plugins DIR] --list||"
  "--help|--help||0|usage: oculahost [--plugins DIR] --list||--report json +write the report as JSON lines"
  "--help wins over what came before|--script nowhere.session --quiet --help||0|usage: oculahost [--plugins DIR] --list||"
  "--version|--version||0|oculahost @VERSION@, taking plug-ins of version 0x2EE02100||\nplug-in oculaport.dlu: LibVersion 0x2EE02100, file version [0-9]+[.][0-9]+[.][0-9]+[.][0-9]+"
  "--version of a folder with a refused plug-in|--plugins @WORK@/refused --version||0|oculahost @VERSION@, taking plug-ins of version 0x2EE02100||\nrefused not_a_dll.dlu: "
  "unknown flag|--frob||2||oculahost: unknown argument '--frob'|"
  "unknown short flag|-q||2||oculahost: unknown argument '-q'|"
  "unknown word after a good one|--list extra||2||oculahost: unknown argument 'extra'|"
  "repeated flag|--list --list||2||oculahost: --list given twice|"
  "repeated option with a value|--script a.session --script b.session||2||oculahost: --script given twice|"
  "--json after --report json|--report json --script a.session --json||2||oculahost: --report given twice (--json is --report json)|"
  "report form unknown|--report xml --script a.session||2||oculahost: --report takes json or text, found 'xml'|"
  "--report without its form|--script a.session --report||2||oculahost: --report needs json or text|"
  "--quiet with JSON|--quiet --json --script a.session||2||oculahost: --quiet and --report json do not go together|"
  "--quiet without a script|--quiet --window||2||oculahost: --quiet goes with --script only, not with --window|"
  "--record without the window|--record r.session --script a.session||2||oculahost: --record goes with --window only|"
  "--list with a scene|--list --scene a.scene||2||oculahost: --list goes with --plugins only|"
  "--scene alone|--scene a.scene||2||oculahost: nothing to do: give --script FILE, --window, --list or --version|"
  "--script - reads standard input|--plugins test_plugins --script -|one_failure.session|1|oculahost session <stdin>|FAILED <stdin>:4: expected selection Sphere01, found Box01|\n> select Box01\n"
  "--quiet prints the closing line only|--plugins test_plugins --quiet --script -|one_failure.session|1|session ended: 1 expectation(s) failed: <stdin>:4|FAILED <stdin>:4: expected selection Sphere01, found Box01|^[^\n]*\n$"
  "--script - with nothing on standard input|--plugins test_plugins --script -||0|oculahost session <stdin>||session ended: every expectation held"
  "--list of a good folder|--plugins test_plugins --list||0|plug-in test_utility.dlu: Test utility for the host||"
  "--list of a refused plug-in|--plugins @WORK@/refused --list||1|refused not_a_dll.dlu: not a loadable DLL (not a Windows DLL)||"
  "--list of an empty folder|--plugins @WORK@/empty --list||1|no plug-ins found||"
  # The validator's options are options like the others: given twice, or where they do not belong, is a bad argument.
  "--level twice|--validate --level 1 --level 2||2||oculahost: --level given twice|"
  "--validate twice|--validate --validate||2||oculahost: --validate given twice|"
  "--plugins twice with --validate|--validate --plugins @WORK@/empty --plugins @WORK@/empty||2||oculahost: --plugins given twice|"
  "--level out of range|--validate --level 0||2||oculahost: --level needs a number from 1 to 10, found '0'|"
  "--level not a number|--validate --level five||2||oculahost: --level needs a number from 1 to 10, found 'five'|"
  "--level without its number|--validate --level||2||oculahost: --level needs a number from 1 to 10|"
  # A whole number is an optional sign and digits, nothing around them.
  "--level after a space|--validate --level ' 1'||2||oculahost: --level needs a number from 1 to 10, found ' 1'|"
  "--level before a space|--validate --level '1 '||2||oculahost: --level needs a number from 1 to 10, found '1 '|"
  "--level in hex|--validate --level 0x5||2||oculahost: --level needs a number from 1 to 10, found '0x5'|"
  "--level with a fraction|--validate --level 5.0||2||oculahost: --level needs a number from 1 to 10, found '5.0'|"
  "--level past 64 bits|--validate --level 99999999999999999999||2||oculahost: --level needs a number from 1 to 10, found '99999999999999999999'|"
  "--level without --validate|--list --level 3||2||oculahost: --level goes with --validate only|"
  "--validate with a script|--validate --script a.session||2||oculahost: --validate goes with --plugins and --level only, found --script|"
  "--validate of a missing folder|--validate --plugins @WORK@/none||2||oculahost: no plug-ins folder @WORK@/none|"
  "--help lists the validator's options|--help||0|usage: oculahost [--plugins DIR] --list||\n  --level N +with --validate: the level"
)

# A folder whose one plug-in is refused, and one with none.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/refused ${WORK}/empty)
file(WRITE ${WORK}/refused/not_a_dll.dlu "plain text, not a DLL\n")
file(WRITE ${WORK}/empty_input "")

function(first_line text out)
  string(FIND "${text}" "\n" end)
  if(end EQUAL -1)
    set(${out} "${text}" PARENT_SCOPE)
  else()
    string(SUBSTRING "${text}" 0 ${end} line)
    set(${out} "${line}" PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
foreach(case IN LISTS cases)
  string(REPLACE "@WORK@" "${WORK}" case "${case}")
  string(REPLACE "@VERSION@" "${VERSION}" case "${case}")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 arguments)
  list(GET fields 2 input)
  list(GET fields 3 exit)
  list(GET fields 4 out_wanted)
  list(GET fields 5 err_wanted)
  list(GET fields 6 also)
  string(REPLACE "\\n" "\n" also "${also}")
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  string(JOIN " " shown ${arguments})
  set(input_file ${WORK}/empty_input)
  if(input)
    set(input_file ${SOURCE}/${input})
  endif()
  execute_process(COMMAND ${WINE_RUN} ${HOST} ${arguments} INPUT_FILE ${input_file}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  first_line("${out}" out_first)
  first_line("${err}" err_first)
  set(wrong "")
  if(NOT code STREQUAL exit)
    string(APPEND wrong "  exit code ${code}, expected ${exit}\n")
  endif()
  if(out_wanted STREQUAL "" AND NOT out STREQUAL "")
    string(APPEND wrong "  standard output should be empty\n")
  elseif(NOT out_wanted STREQUAL "*" AND NOT out_first STREQUAL out_wanted)
    string(APPEND wrong "  standard output begins '${out_first}', expected '${out_wanted}'\n")
  endif()
  if(err_wanted STREQUAL "" AND NOT err STREQUAL "")
    string(APPEND wrong "  standard error should be empty\n")
  elseif(NOT err_wanted STREQUAL "*" AND NOT err_first STREQUAL err_wanted)
    string(APPEND wrong "  standard error begins '${err_first}', expected '${err_wanted}'\n")
  endif()
  if(also AND NOT out MATCHES "${also}")
    string(APPEND wrong "  standard output does not match '${also}'\n")
  endif()
  if(exit EQUAL 2 AND NOT err MATCHES "^oculahost: [^\n]+\nusage: oculahost [^\n]+\n$")
    string(APPEND wrong "  a bad argument should give one line and the usage hint on standard error\n")
  endif()
  if(wrong)
    string(APPEND problems "${name} (oculahost ${shown}):\n${wrong}"
                           "  --- standard output ---\n${out}  --- standard error ---\n${err}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
