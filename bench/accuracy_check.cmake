# The accuracy table's regression check as a test: runs the program's check,
# which prints the table and says which cell is out of bounds.
#   cmake -DWINE_RUN=FILE -DACCURACY=FILE -DOUT=DIR -P accuracy_check.cmake
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${WINE_RUN} ${ACCURACY} --check --out ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "oculaport_accuracy --check failed (exit ${status}): see the table and the FAILED lines above")
endif()
