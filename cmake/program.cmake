# How a program of the tree is built and installed, in one place for every program.
#
# rezed_program(<target> [STAMPED] [MANUAL <page>])
#   Optimises the program and every library of the tree that it links, however deep, across their
#   files when it is linked (the list follows the links; none is kept by hand), links the C++
#   runtime into it (rezed_link_runtime), leaves out at link time the code that no call reaches,
#   and installs the program with its manual page and its shell completion
#   (cmake/install_program.cmake). STAMPED: the program checks its own file at every start, so it
#   is stamped after its link and again after its install (cmake/stamp.cmake); any step that
#   changes the linked file goes before the stamp.
#
# The checked builds (sanitizers, fuzzing) stay as they are: their runtime and their reports need
# the program as compiled.

if(NOT REZED_SANITIZE AND NOT REZED_FUZZ)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT rezed_ipo_supported LANGUAGES CXX)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" rezed_packs_relocations)
endif()

# Appends to the variable named by out the libraries of the tree that target links, directly or
# through other libraries of the tree; imported libraries and plain flags are passed over.
function(rezed_linked_libraries target out)
  set(found ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  foreach(link IN LISTS links)
    if(NOT TARGET ${link})
      continue()
    endif()
    get_target_property(imported ${link} IMPORTED)
    if(imported OR link IN_LIST found)
      continue()
    endif()
    list(APPEND found ${link})
    rezed_linked_libraries(${link} found)
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# rezed_link_runtime(<target>)
#   Links the C++ runtime into the program, with the runtime's ending message without its
#   demangler: resolving the shared runtime at every start cost about as much as a whole run's
#   own work (rezed-inspect: 2.1 ms an image, 1.25 ms with the runtime inside). The C library and
#   Graphviz's library stay shared, so that their fixes reach the programs without a rebuild. The
#   release build keeps no symbol table: rezed checks its whole file at every start, and none of
#   the programs needs one to run. Profiles take their names from a build with debug information.
function(rezed_link_runtime target)
  if(REZED_SANITIZE OR REZED_FUZZ)
    return()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc
    $<$<CONFIG:Release>:-s>)
  # The runtime's demangler is left out with the code that no call reaches: only its own ending
  # message used it (shell/terminate_message.cpp replaces it).
  target_link_libraries(${target} PRIVATE rezed_terminate_message)
endfunction()

function(rezed_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "STAMPED" "MANUAL" "")
  if(NOT REZED_SANITIZE AND NOT REZED_FUZZ)
    # A line passes through the reader, the command table, the number conversion and a handler,
    # each in a file of its own: optimised across them, a large file compiles in a twelfth fewer
    # instructions. The sources of the tests link the same libraries but stay out (g++ 12 warns
    # of copies inside its own string code that cannot happen).
    set(libraries "")
    rezed_linked_libraries(${target} libraries)
    set_property(TARGET ${target} ${libraries}
      PROPERTY INTERPROCEDURAL_OPTIMIZATION_RELEASE ${rezed_ipo_supported})
    rezed_link_runtime(${target})
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
    # The loader's fix-ups of addresses inside the file, packed where linker and C library can:
    # a smaller file and less for the loader to walk at every start.
    if(rezed_packs_relocations)
      target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
  endif()
  if(arg_STAMPED)
    # The stamp goes on last: any later change to the file would break it.
    rezed_stamp(${target})
  endif()
  rezed_install_program(${target} ${arg_MANUAL})
endfunction()
