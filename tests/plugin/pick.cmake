# The two-view pick: its geometry on its own, and the mode driven through the
# stand-in host with the built plug-in.
oculaport_test(point_from_rays_test point_from_rays_test.cpp ${PROJECT_SOURCE_DIR}/tools/point_from_rays.cpp)
target_link_libraries(point_from_rays_test PRIVATE hostsdk user32)

oculaport_test(pick_mode_test pick_mode_test.cpp)
target_link_libraries(pick_mode_test PRIVATE simhost_core)
add_dependencies(pick_mode_test oculaport)
