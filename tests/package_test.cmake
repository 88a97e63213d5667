# The Debian package as CPack makes it from the built tree: its fields (section, version, the
# dependencies found from the programs), and programs that are stripped yet run, as the package
# installs them.
# Run by CTest as `cmake -DBUILD_DIR=... -DWORK_DIR=... -DPROGRAMS=a,b -DVERSION_TEXT=...
# -DREADELF=... -P package_test.cmake`.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(GLOB packages ${WORK_DIR}/rezed_*.deb)
list(LENGTH packages count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages, status ${status}: ${output}${errors}")
endif()

function(field out name)
  execute_process(COMMAND dpkg-deb --field ${packages} ${name}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
field(section Section)
if(NOT section STREQUAL "hamradio")
  message(SEND_ERROR "the package's section is \"${section}\", not hamradio")
endif()
field(version Version)
if(NOT version MATCHES "^${VERSION_TEXT}-[0-9]+$")
  message(SEND_ERROR "the package's version is \"${version}\", not ${VERSION_TEXT}-<revision>")
endif()
# Every program is linked with the C library; zlib comes with the image's CRC-32.
field(depends Depends)
foreach(library libc6 zlib1g)
  if(NOT depends MATCHES "(^|, )${library} \\(>= ")
    message(SEND_ERROR "the package does not depend on ${library}: Depends \"${depends}\"")
  endif()
endforeach()

set(root ${WORK_DIR}/root)
execute_process(COMMAND dpkg-deb --extract ${packages} ${root} COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  set(file ${root}/usr/bin/${program})
  if(NOT EXISTS ${file})
    message(SEND_ERROR "the package holds no /usr/bin/${program}")
    continue()
  endif()
  execute_process(COMMAND ${READELF} --section-headers ${file}
    OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
  if(sections MATCHES "\\.symtab|\\.debug_")
    message(SEND_ERROR "/usr/bin/${program} of the package is not stripped")
  endif()
  execute_process(COMMAND ${file} --version
    RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT shown MATCHES "^${program} ${VERSION_TEXT}\n")
    message(SEND_ERROR "/usr/bin/${program} of the package --version: status ${status}, "
      "${shown}${errors}")
  endif()
endforeach()
