# The stamping tool: writes the check value into a linked executable, so that
# the program passes its own damage check at start-up. It shares the check
# value and the stamp's place with the program through rezed_program_check.
add_library(rezed_stamp_file STATIC ${CMAKE_CURRENT_LIST_DIR}/stamp_file.cpp)
target_link_libraries(rezed_stamp_file PUBLIC rezed_program_check)

add_executable(stamp_program ${CMAKE_CURRENT_LIST_DIR}/stamp_program.cpp)
target_link_libraries(stamp_program PRIVATE rezed_stamp_file)

# Stamps target right after every link. Any later change to the file breaks
# the stamp, so a step that strips the file must be added before this call.
function(rezed_stamp target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND stamp_program $<TARGET_FILE:${target}>
    COMMENT "Stamping ${target}"
    VERBATIM)
  add_dependencies(${target} stamp_program)
endfunction()

# Installs the stamped target as built. `cmake --install --strip` would strip
# the copy and so break its stamp; the installed copy is therefore stamped
# again after the copy (and any strip). A copy installed unchanged already
# matches its stamp and stays as it is.
function(rezed_install_stamped target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(destination "${CMAKE_INSTALL_BINDIR}")
  if(NOT IS_ABSOLUTE "${destination}")
    set(destination "\${CMAKE_INSTALL_PREFIX}/${destination}")
  endif()
  install(CODE "execute_process(
    COMMAND \"$<TARGET_FILE:stamp_program>\"
            \"\$ENV{DESTDIR}${destination}/$<TARGET_FILE_NAME:${target}>\"
    COMMAND_ERROR_IS_FATAL ANY)")
endfunction()
