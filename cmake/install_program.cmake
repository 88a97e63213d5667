# Installing a program as operators install tools: the executable, its manual page as Debian
# ships them (gzip -9n, the version from REZED_VERSION_TEXT), and its shell completion under its
# own name. rezed_program (cmake/program.cmake) calls rezed_install_program for every program;
# the package carries exactly the programs so installed.

find_program(REZED_GZIP gzip REQUIRED)
set(REZED_MANUAL_DIR ${PROJECT_BINARY_DIR}/manual)
set(REZED_COMPLETION_DIR ${PROJECT_BINARY_DIR}/bash-completion)
set(REZED_COMPLETION_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/bash-completion/rezed)
set(REZED_COMPLETION_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The installed copy of a stamped program is stamped again after the copy: `cmake --install
# --strip` and the package strip it first, which breaks the stamp it was built with. A copy
# installed unchanged already matches its stamp and stays as it is.
function(rezed_install_stamp target)
  set(destination "${CMAKE_INSTALL_BINDIR}")
  if(NOT IS_ABSOLUTE "${destination}")
    set(destination "\${CMAKE_INSTALL_PREFIX}/${destination}")
  endif()
  install(CODE "execute_process(
    COMMAND \"$<TARGET_FILE:stamp_program>\"
            \"\$ENV{DESTDIR}${destination}/$<TARGET_FILE_NAME:${target}>\"
    COMMAND_ERROR_IS_FATAL ANY)")
endfunction()

# The manual page `page` of target, compressed at build time as it is installed.
function(rezed_install_manual_page target page)
  get_filename_component(page ${page} ABSOLUTE)
  get_filename_component(name ${page} NAME)
  set(compressed ${REZED_MANUAL_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${page} -DOUTPUT=${compressed}
      -DVERSION_TEXT=${REZED_VERSION_TEXT} -DGZIP=${REZED_GZIP}
      -P ${PROJECT_SOURCE_DIR}/cmake/compress_file.cmake
    DEPENDS ${page} ${PROJECT_SOURCE_DIR}/cmake/compress_file.cmake
    COMMENT "Compressing the manual page ${name}"
    VERBATIM)
  file(MAKE_DIRECTORY ${REZED_MANUAL_DIR})
  # Built with the program, so that whatever builds the programs leaves the install complete.
  add_custom_target(${target}_manual_page DEPENDS ${compressed})
  add_dependencies(${target} ${target}_manual_page)
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set_property(GLOBAL APPEND PROPERTY REZED_MANUAL_PAGES ${page})
endfunction()

# The completion is one script for every program, installed as rezed's; each other program gets
# a link of its own name to it, since bash-completion looks a script up by the command typed.
function(rezed_install_completion target)
  get_filename_component(script_name ${REZED_COMPLETION_SCRIPT} NAME)
  if(target STREQUAL script_name)
    install(FILES ${REZED_COMPLETION_SCRIPT} DESTINATION ${REZED_COMPLETION_INSTALL_DIR})
    return()
  endif()
  file(MAKE_DIRECTORY ${REZED_COMPLETION_DIR})
  file(CREATE_LINK ${script_name} ${REZED_COMPLETION_DIR}/${target} SYMBOLIC)
  install(FILES ${REZED_COMPLETION_DIR}/${target} DESTINATION ${REZED_COMPLETION_INSTALL_DIR})
endfunction()

# Installs program target with its manual page (the optional second argument) and completion;
# the global properties REZED_PROGRAMS and REZED_MANUAL_PAGES list what was installed so.
function(rezed_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  get_target_property(stamped ${target} REZED_STAMPED)
  if(stamped)
    rezed_install_stamp(${target})
  endif()
  if(ARGC GREATER 1)
    rezed_install_manual_page(${target} ${ARGV1})
  endif()
  rezed_install_completion(${target})
  set_property(GLOBAL APPEND PROPERTY REZED_PROGRAMS ${target})
endfunction()
