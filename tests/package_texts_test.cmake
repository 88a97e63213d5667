# The package's texts that depend on what a build carries: the description and the copyright
# file, for a build with the stand-ins, with the operator's programs and with some of each.
# Run by CTest as `cmake -DSOURCE_DIR=... -DWORK_DIR=... -P package_texts_test.cmake`.
include(${SOURCE_DIR}/packaging/package_texts.cmake)

function(expect_equal label actual expected)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${label}\n--- made:\n${actual}\n--- expected:\n${expected}")
  endif()
endfunction()

# Two programs with their manual pages, the second one's purpose long enough to be wrapped.
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/rezed.1 ".TH REZED 1 \"2026\" \"REZED 0\" \"User Commands\"
.SH NAME
rezed \\- configuration compiler for the node
.SH SYNOPSIS
")
file(WRITE ${WORK_DIR}/rezed-net.1 ".TH REZED-NET 1 \"2026\" \"REZED 0\" \"User Commands\"
.SH NAME
rezed-net \\- check the nodes of a packet-radio network against each other, every link
.SH SYNOPSIS
")
set(pages ${WORK_DIR}/rezed.1 ${WORK_DIR}/rezed-net.1)
set(all SoloImage NormalImage Ax25CardProgram TerminalCardProgram)

# The part before the node programs, the same in every case: lines of at most 76 characters, each
# program as a line shown as it stands (a leading blank), a long one continued under its text.
set(common "An operator describes a packet-radio node in a plain-text parameter file.
REZED checks every line, reports errors and warnings with their line numbers
and, when the file holds no error, writes the node's whole 64 KB program
memory as one binary image for the EPROM programmer, with a list file that
reports the configuration. The programs:
 rezed: configuration compiler for the node
 rezed-net: check the nodes of a packet-radio network against each other,
     every link

")

rezed_package_description(summary text "${pages}" "${all}" "")
expect_equal("synopsis" "${summary}" "configuration compiler for the node")
expect_equal("description with the stand-ins" "${text}" "${common}\
The node programs it carries (SoloImage, NormalImage, Ax25CardProgram and
TerminalCardProgram) are stand-ins without code, for testing only: a node
programmed with its images will not run.
")

rezed_package_description(summary text "${pages}" "" "${all}")
expect_equal("description with the operator's programs" "${text}" "${common}\
It carries the operator's own node programs SoloImage, NormalImage,
Ax25CardProgram and TerminalCardProgram, which the operator built into it.
They are not covered by REZED's licence.
")

rezed_package_description(summary text "${pages}" "SoloImage" "NormalImage;Ax25CardProgram;TerminalCardProgram")
expect_equal("description with some of each" "${text}" "${common}\
It carries the operator's own node programs NormalImage, Ax25CardProgram and
TerminalCardProgram, which the operator built into it. SoloImage is a
stand-in without code, for testing only: a node programmed with its images
will not run where it is used.
")

# The copyright file: REZED's own paragraphs, the operator's, and the licence's text from
# LICENSE, each of its lines behind a blank and each empty line as " .".
set(head "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: REZED
Comment: REZED's own code is under the MIT licence (Expat). The node programs
 that the programs carry are named below, program by program.

Files: *
Copyright: 2026 The REZED developers
License: Expat
")
set(stand_in_paragraph "
Files: payload/SoloImage.bin
Copyright: 2026 The REZED developers
License: Expat
Comment: Stand-ins of node programs, REZED's own: they have the layout that
 REZED relies on and hold no code. A node programmed with images that carry
 them will not run.
")
set(operator_paragraph "
Files: NormalImage.bin Ax25CardProgram.bin
Copyright: The operator who built this package
License: operator-programs
 The operator's own node programs, built into the programs of this package
 from the operator's directory. They are the operator's: REZED's licence does
 not cover them, and whoever passes this package on needs the operator's leave.
")
set(terms_start "
License: Expat
 Permission is hereby granted, free of charge, to any person obtaining a copy
")
set(terms_end " furnished to do so, subject to the following conditions:
 .
 The above copyright notice and this permission notice shall be included in all
")

rezed_copyright_text(copyright ${SOURCE_DIR}/LICENSE "SoloImage" "NormalImage;Ax25CardProgram")
string(FIND "${copyright}" "${terms_start}" at)
string(SUBSTRING "${copyright}" 0 ${at} paragraphs)
expect_equal("copyright paragraphs" "${paragraphs}"
  "${head}${stand_in_paragraph}${operator_paragraph}")
string(FIND "${copyright}" "${terms_end}" end_at)
if(end_at LESS 0 OR NOT copyright MATCHES " SOFTWARE.\n$")
  message(SEND_ERROR "copyright: the licence's text is not as LICENSE has it:\n${copyright}")
endif()

rezed_copyright_text(copyright ${SOURCE_DIR}/LICENSE "${all}" "")
if(copyright MATCHES "operator")
  message(SEND_ERROR "copyright of a build with the stand-ins names an operator:\n${copyright}")
endif()
