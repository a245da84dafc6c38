# Fails when a plug-in folder includes a header of a folder above it or
# beside it: the tools may see only the SDK surface, the shell the tools and
# the resources too, and no part of the plug-in the stand-in host or the
# tests. Run as: cmake -DSOURCE_DIR=<project> -P layers_check.cmake
#
# A quoted or angled include is taken as a project header when a file of
# that name lies in one of the project's folders, with its folder ("tools/ray.h")
# or without it ("ray.h"); other names are the system's and pass.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "layers_check: SOURCE_DIR not given")
endif()

# What each plug-in folder may include, lowest first.
set(may_include_tools     tools host/include)
set(may_include_resources resources)
set(may_include_shell     shell tools resources host/include)
set(layers tools resources shell)

# Every folder whose headers a plug-in folder could reach for.
set(project_folders shell tools resources host/include host/src simhost tests)

# Every file name of those folders, as "folder|name".
set(project_files "")
foreach(folder IN LISTS project_folders)
  file(GLOB_RECURSE hits "${SOURCE_DIR}/${folder}/*")
  foreach(hit IN LISTS hits)
    get_filename_component(hit_name "${hit}" NAME)
    list(APPEND project_files "${folder}|${hit_name}")
  endforeach()
endforeach()

# The project folders that hold a file of this name, by name alone.
function(folders_holding name out)
  set(found "")
  foreach(folder IN LISTS project_folders)
    if("${folder}|${name}" IN_LIST project_files)
      list(APPEND found ${folder})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(violations "")
set(checked 0)
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp" "${SOURCE_DIR}/${layer}/*.rc")
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    # One list element a line: characters that CMake lists treat specially go first.
    file(READ "${source}" content)
    string(REGEX REPLACE "[][;\\]" "_" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      set(reached "")
      if(included MATCHES "\\.\\.")
        set(reached "a folder outside its own, by a relative path")
      elseif(included MATCHES "^(simhost|tests)/" OR included MATCHES "^simhost")
        set(reached "the stand-in host or the tests")
      elseif(included MATCHES "^([^/]+)/")
        # A header named with its folder: which project folder is that?
        set(prefix "${CMAKE_MATCH_1}")
        if(prefix STREQUAL "hostsdk")
          set(folder host/include)
        elseif(prefix MATCHES "^(shell|plugin|panel|tools|resources|simhost|host)$")
          set(folder ${prefix})
        else()
          set(folder "")
        endif()
        if(folder AND NOT folder IN_LIST may_include_${layer})
          set(reached "folder ${prefix}/")
        endif()
      else()
        # A bare name: fine when the folder itself or one it may use holds it.
        folders_holding("${included}" holders)
        set(allowed FALSE)
        foreach(holder IN LISTS holders)
          if(holder IN_LIST may_include_${layer})
            set(allowed TRUE)
          endif()
        endforeach()
        if(holders AND NOT allowed)
          list(JOIN holders ", " where)
          set(reached "a header of ${where}")
        endif()
      endif()
      if(reached)
        list(APPEND violations "${shown}:${number}: ${layer}/ includes \"${included}\", ${reached}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "layers_check: no sources found under ${SOURCE_DIR}")
endif()
if(violations)
  foreach(violation IN LISTS violations)
    message(NOTICE "${violation}")
  endforeach()
  list(LENGTH violations count)
  message(FATAL_ERROR "${count} include(s) run against the layers: tools -> SDK surface; "
                      "shell -> tools, resources, SDK surface")
endif()
message(STATUS "layers_check: ${checked} files of ${layers} include only what their layer may")
