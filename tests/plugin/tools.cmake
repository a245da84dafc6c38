# Tests of the side views, the camera distance and align to view, each
# driving the built plug-in through the in-process stand-in host.
foreach(name side_views_test camera_distance_test align_test)
  oculaport_test(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE simhost_core)
  add_dependencies(${name} oculaport)
endforeach()
