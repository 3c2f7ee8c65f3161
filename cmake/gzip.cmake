# Compresses IN into IN.gz the way Debian wants documents: at most, and with no time stamp,
# so that a rebuild gives the same bytes.
execute_process(COMMAND gzip -9n -c ${IN} OUTPUT_FILE ${IN}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${IN}: ${status}")
endif()
