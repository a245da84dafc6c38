# How well a two-click point fits its clicks, worked out in double precision.
oculaport_test(pick_quality_test pick_quality_test.cpp)
target_link_libraries(pick_quality_test PRIVATE simhost_core)

# Saved pictures read back through the imaging component, and the host's
# record of a pick, with the built plug-in.
oculaport_test(picture_test picture_test.cpp)
target_link_libraries(picture_test PRIVATE simhost_core)
add_dependencies(picture_test oculaport)
