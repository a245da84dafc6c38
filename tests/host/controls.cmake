oculaport_test(controls_test controls_test.cpp ${PROJECT_SOURCE_DIR}/tests/fixtures/controls_dialog.rc)
target_link_libraries(controls_test PRIVATE hostsdk comctl32 gdi32 user32)
