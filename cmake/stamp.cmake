# Stamping rezed: the build-time tool stamp_program (tools/) writes the check value into the
# linked executable, so that the program passes its own damage check at start-up.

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
