# Writes INPUT to OUTPUT compressed with GZIP -9n (no name, no time stamp: the same file gives the
# same bytes). With VERSION_TEXT, INPUT is a manual page whose .TH line then names that version.
set(source ${INPUT})
if(DEFINED VERSION_TEXT)
  file(READ ${INPUT} text)
  string(REGEX MATCH "^\\.TH [^\n]*\"REZED [^\"]*\"" title "${text}")
  if(NOT title)
    message(FATAL_ERROR "${INPUT}: the first line must be .TH with a field \"REZED <version>\"")
  endif()
  string(REGEX REPLACE "\"REZED [^\"]*\"$" "\"REZED ${VERSION_TEXT}\"" versioned "${title}")
  string(LENGTH "${title}" title_length)
  string(SUBSTRING "${text}" ${title_length} -1 rest)
  string(REGEX REPLACE "\\.gz$" "" source ${OUTPUT})
  file(WRITE ${source} "${versioned}${rest}")
endif()
execute_process(COMMAND ${GZIP} -9n -c ${source}
  OUTPUT_FILE ${OUTPUT}
  COMMAND_ERROR_IS_FATAL ANY)
