# The install as the package makes it: `cmake --install --strip` of the built tree into a scratch
# prefix, then every installed program runs (a stamped one passes its own check after the strip),
# its manual page is compressed as Debian wants it and names the build's version, and its
# completion is installed under its name.
# Run by CTest as `cmake -DBUILD_DIR=... -DWORK_DIR=... -DPROGRAMS=a,b -DVERSION_TEXT=...
# -P install_test.cmake`.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR} --strip
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install --strip failed: ${errors}")
endif()

string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${WORK_DIR}/bin/${program} --version
    RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT shown MATCHES "^${program} ${VERSION_TEXT}\n")
    message(SEND_ERROR "installed ${program} --version: status ${status}, ${shown}${errors}")
  endif()

  set(page ${WORK_DIR}/share/man/man1/${program}.1.gz)
  if(NOT EXISTS ${page})
    message(SEND_ERROR "no manual page ${page}")
    continue()
  endif()
  # The gzip header, RFC 1952: magic 1f 8b, method 08, flags 00 (no file name: -n), a time of
  # 00000000 (none: -n), extra flags 02 (-9), then the operating system byte.
  file(READ ${page} header LIMIT 9 HEX)
  if(NOT header STREQUAL "1f8b08000000000002")
    message(SEND_ERROR "${page} is not compressed with gzip -9n: header ${header}")
  endif()
  execute_process(COMMAND gzip -dc ${page} OUTPUT_VARIABLE text)
  if(NOT text MATCHES "^\\.TH [^\n]*\"REZED ${VERSION_TEXT}\"")
    message(SEND_ERROR "${page} does not name REZED ${VERSION_TEXT} in its .TH line")
  endif()

  set(completion ${WORK_DIR}/share/bash-completion/completions/${program})
  if(NOT EXISTS ${completion})
    message(SEND_ERROR "no completion ${completion}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
