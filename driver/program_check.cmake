# The damage check of the program's own file, with the check value and the
# place of its stamp, which the stamping tool of tools/ shares.
add_library(rezed_program_check STATIC
  ${CMAKE_CURRENT_LIST_DIR}/program_crc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_stamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_check.cpp)
target_link_libraries(rezed_program_check PUBLIC rezed_platform)
