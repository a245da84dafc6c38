# The benchmark's growth check as a test: builds the benchmark (the default
# build leaves it out), then runs it at two small sizes.
#   cmake -DBUILD_DIR=DIR -DWINE_RUN=FILE -DBENCH=FILE -DOUT=DIR -P growth_check.cmake

# The benchmark's checks run side by side and each builds its program: one
# build at a time in the folder.
file(LOCK ${BUILD_DIR}/bench_build.lock GUARD PROCESS TIMEOUT 600)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target oculaport_bench
                RESULT_VARIABLE built OUTPUT_VARIABLE build_output ERROR_VARIABLE build_output)
file(LOCK ${BUILD_DIR}/bench_build.lock RELEASE)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building oculaport_bench failed (${built}):\n${build_output}")
endif()
# Generous bounds: a quadratic cost grows 4x for twice the nodes, noise far
# less. Both sizes lie past the point where a scene outgrows the processor's
# cache (near 6,000 nodes here), which alone makes 5,000 to 10,000 grow 3-6x.
execute_process(COMMAND ${WINE_RUN} ${BENCH} --sizes 10000,20000 --max-growth 3.5 --out ${OUT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "oculaport_bench found an operation that grew too fast (exit ${status})")
endif()
