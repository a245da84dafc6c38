# The accuracy table's regression check as a test: builds the program (the
# default build leaves it out), then runs its check, which prints the table
# and says which cell is out of bounds.
#   cmake -DBUILD_DIR=DIR -DWINE_RUN=FILE -DACCURACY=FILE -DOUT=DIR -P accuracy_check.cmake

# The benchmark's checks run side by side and each builds its program: one
# build at a time in the folder.
file(LOCK ${BUILD_DIR}/bench_build.lock GUARD PROCESS TIMEOUT 600)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target oculaport_accuracy
                RESULT_VARIABLE built OUTPUT_VARIABLE build_output ERROR_VARIABLE build_output)
file(LOCK ${BUILD_DIR}/bench_build.lock RELEASE)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building oculaport_accuracy failed (${built}):\n${build_output}")
endif()
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${WINE_RUN} ${ACCURACY} --check --out ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "oculaport_accuracy --check failed (exit ${status}): see the table and the FAILED lines above")
endif()
