# Fails when PROGRAM needs a library of the X Window System at run time.
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE libs RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd could not read ${PROGRAM}")
endif()
if(libs MATCHES "libX[A-Za-z0-9]*\\.so")
  message(FATAL_ERROR "${PROGRAM} needs an X library:\n${libs}")
endif()
