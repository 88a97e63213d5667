# Every program carries the C++ runtime inside it and needs only the C library and the
# libraries made for the job (Graphviz's, zlib) from the system: the shared C++ runtime was
# most of the start of rezed-inspect and rezed-net. Reads each program's dynamic section.
# Run by CTest as `cmake -DREADELF=... -DPROGRAMS=a;b -P runtime_link_test.cmake`.
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${READELF} -d ${program}
    RESULT_VARIABLE status OUTPUT_VARIABLE dynamic ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${READELF} -d ${program}: ${errors}")
    continue()
  endif()
  if(NOT dynamic MATCHES "NEEDED[^\n]*libc\\.so")
    message(SEND_ERROR "${program}: no C library among its shared libraries:\n${dynamic}")
  endif()
  if(dynamic MATCHES "NEEDED[^\n]*(libstdc\\+\\+|libgcc_s)")
    message(SEND_ERROR "${program} loads the shared C++ runtime (${CMAKE_MATCH_1}):\n${dynamic}")
  endif()
endforeach()
