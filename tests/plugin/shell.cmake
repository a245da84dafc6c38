# Tests of the plug-in shell: its resources, and the utility and its panel
# driven through the stand-in host.
oculaport_test(shell_resources_test shell_resources_test.cpp)
add_dependencies(shell_resources_test oculaport)

oculaport_test(shell_pageless_test shell_pageless_test.cpp)
target_link_libraries(shell_pageless_test PRIVATE hostsdk)
add_dependencies(shell_pageless_test oculaport)

oculaport_test(shell_panel_test shell_panel_test.cpp)
target_link_libraries(shell_panel_test PRIVATE simhost_core comctl32)
add_dependencies(shell_panel_test oculaport)

oculaport_test(shell_about_test shell_about_test.cpp)
target_link_libraries(shell_about_test PRIVATE simhost_core)
add_dependencies(shell_about_test oculaport)
