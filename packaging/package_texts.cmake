# The texts of the package that depend on what the build carries: the description, whose first
# line is the synopsis, and the machine-readable copyright file. Both name the node programs the
# build carries, stand-ins and an operator's alike.

# Joins the items of a list as "a, b and c".
function(rezed_join_names out)
  list(LENGTH ARGN count)
  if(count LESS 2)
    set(${out} "${ARGN}" PARENT_SCOPE)
    return()
  endif()
  list(POP_BACK ARGN last)
  list(JOIN ARGN ", " text)
  set(${out} "${text} and ${last}" PARENT_SCOPE)
endfunction()

# Wraps text into lines of at most 76 characters; the first line begins with first_prefix, the
# others with next_prefix. The lines end with a line feed. The text holds no semicolon, which
# CMake takes for the separator of a list's items.
function(rezed_wrap out text first_prefix next_prefix)
  string(REGEX REPLACE "[ \n]+" ";" words "${text}")
  set(result "")
  set(line "${first_prefix}")
  set(line_empty TRUE)
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(NOT line_empty AND length GREATER 76)
      string(APPEND result "${line}\n")
      set(line "${next_prefix}${word}")
    elseif(line_empty)
      string(APPEND line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
    set(line_empty FALSE)
  endforeach()
  set(${out} "${result}${line}\n" PARENT_SCOPE)
endfunction()

# What the NAME section of manual page `page` says: "program \- what it does".
function(rezed_manual_name out_program out_purpose page)
  file(READ ${page} text)
  if(NOT text MATCHES "\n\\.SH NAME\n([^ \n]+) \\\\- ([^\n]+)\n")
    message(FATAL_ERROR "${page}: no NAME section of the form \"program \\- purpose\"")
  endif()
  set(${out_program} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${out_purpose} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# The synopsis (the purpose of the first program) and the long description: what REZED does,
# each program as its manual page names it, and whether the node programs are stand-ins or the
# operator's, by name.
function(rezed_package_description out_summary out_description manual_pages stand_ins
         operator_programs)
  rezed_wrap(text "An operator describes a packet-radio node in a plain-text parameter file.
    REZED checks every line, reports errors and warnings with their line numbers and, when
    the file holds no error, writes the node's whole 64 KB program memory as one binary
    image for the EPROM programmer, with a list file that reports the configuration. The
    programs:" "" "")
  set(summary "")
  foreach(page IN LISTS manual_pages)
    rezed_manual_name(program purpose ${page})
    if(NOT summary)
      set(summary "${purpose}")
    endif()
    # Lines that begin with a blank are shown as they stand.
    rezed_wrap(line "${program}: ${purpose}" " " "     ")
    string(APPEND text "${line}")
  endforeach()
  string(APPEND text "\n")
  if(stand_ins)
    rezed_join_names(names ${stand_ins})
  endif()
  if(operator_programs)
    rezed_join_names(own ${operator_programs})
  endif()
  if(NOT operator_programs)
    set(carried "The node programs it carries (${names}) are stand-ins without code, for
      testing only: a node programmed with its images will not run.")
  elseif(NOT stand_ins)
    set(carried "It carries the operator's own node programs ${own}, which the operator
      built into it. They are not covered by REZED's licence.")
  else()
    list(LENGTH stand_ins count)
    if(count EQUAL 1)
      set(stand_in_words "is a stand-in" "it is")
    else()
      set(stand_in_words "are stand-ins" "they are")
    endif()
    list(GET stand_in_words 0 is_stand_in)
    list(GET stand_in_words 1 it_is)
    set(carried "It carries the operator's own node programs ${own}, which the operator
      built into it. ${names} ${is_stand_in} without code, for testing only: a node programmed
      with its images will not run where ${it_is} used.")
  endif()
  rezed_wrap(line "${carried}" "" "")
  string(APPEND text "${line}")
  set(${out_summary} "${summary}" PARENT_SCOPE)
  set(${out_description} "${text}" PARENT_SCOPE)
endfunction()

# One text as a field of the copyright file: a line feed and a blank before each line, and an
# empty line as " .".
function(rezed_copyright_lines out text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${out} "\n ${text}" PARENT_SCOPE)
endfunction()

# The copyright file in the machine-readable format: REZED's own code and its stand-ins under the
# MIT licence as LICENSE states it, an operator's node programs named as the operator's.
function(rezed_copyright_text out license_file stand_ins operator_programs)
  file(READ ${license_file} license)
  # LICENSE begins with its title, a blank line, the copyright line and a blank line.
  if(NOT license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "${license_file}: not the MIT licence's text as expected")
  endif()
  set(holder "${CMAKE_MATCH_1}")
  rezed_copyright_lines(terms "${CMAKE_MATCH_2}")
  set(text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: REZED
Comment: REZED's own code is under the MIT licence (Expat). The node programs
 that the programs carry are named below, program by program.

Files: *
Copyright: ${holder}
License: Expat
")
  if(stand_ins)
    list(TRANSFORM stand_ins PREPEND "payload/")
    list(TRANSFORM stand_ins APPEND ".bin")
    list(JOIN stand_ins " " files)
    string(APPEND text "
Files: ${files}
Copyright: ${holder}
License: Expat
Comment: Stand-ins of node programs, REZED's own: they have the layout that
 REZED relies on and hold no code. A node programmed with images that carry
 them will not run.
")
  endif()
  if(operator_programs)
    list(TRANSFORM operator_programs APPEND ".bin")
    list(JOIN operator_programs " " files)
    string(APPEND text "
Files: ${files}
Copyright: The operator who built this package
License: operator-programs
 The operator's own node programs, built into the programs of this package
 from the operator's directory. They are the operator's: REZED's licence does
 not cover them, and whoever passes this package on needs the operator's leave.
")
  endif()
  string(APPEND text "
License: Expat${terms}
")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
