# Stamping rezed: the build-time tool stamp_program (tools/) writes the check value into the
# linked executable, so that the program passes its own damage check at start-up.

# Stamps target right after every link. Any later change to the file breaks
# the stamp, so a step that strips the file must be added before this call.
# The install stamps the installed copy again (rezed_install_program).
function(rezed_stamp target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND stamp_program $<TARGET_FILE:${target}>
    COMMENT "Stamping ${target}"
    VERBATIM)
  add_dependencies(${target} stamp_program)
  set_property(TARGET ${target} PROPERTY REZED_STAMPED ON)
endfunction()
