# The stand-in host's scene, objects, viewports, call log and scene files.
oculaport_test(scene_test scene_test.cpp viewport_test.cpp scene_file_test.cpp report_test.cpp)
target_link_libraries(scene_test PRIVATE simhost_core)
target_compile_definitions(scene_test PRIVATE FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")

# The host's core interface, panel, pick modes and modal boxes, tested with a
# small utility plug-in of its own (loaded from bin/test_plugins).
add_library(test_utility SHARED
  ${PROJECT_SOURCE_DIR}/tests/fixtures/test_utility/test_utility.cpp
  ${PROJECT_SOURCE_DIR}/tests/fixtures/test_utility/test_utility.rc
  ${PROJECT_SOURCE_DIR}/tests/fixtures/test_utility/test_utility.def)
target_link_libraries(test_utility PRIVATE hostsdk user32 shell32)
set_target_properties(test_utility PROPERTIES PREFIX "" SUFFIX ".dlu"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/test_plugins)
oculaport_test(host_test host_test.cpp)
target_include_directories(host_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/fixtures/test_utility)
target_link_libraries(host_test PRIVATE simhost_core)
add_dependencies(host_test test_utility)

# The window mode's panes, the printed panel page and the modal boxes that
# wait for a person, with the test utility.
oculaport_test(window_test window_test.cpp)
target_include_directories(window_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/fixtures/test_utility)
target_link_libraries(window_test PRIVATE simhost_core)
add_dependencies(window_test test_utility)
