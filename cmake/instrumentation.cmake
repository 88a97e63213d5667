# Checked builds of the whole tree, in a build directory of their own.
#
# REZED_SANITIZE: every library, tool, test and rezed itself with AddressSanitizer and
# UndefinedBehaviorSanitizer; the first report ends the program that made it.
# REZED_FUZZ: the same, plus libFuzzer's coverage instrumentation and the fuzz targets of fuzz/
# (clang only).
option(REZED_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(REZED_FUZZ "Build the libFuzzer targets of fuzz/ (clang only; sanitizers included)" OFF)

set(rezed_sanitizer_flags
  -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

if(REZED_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "REZED_FUZZ needs clang's libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(REZED_SANITIZE OR REZED_FUZZ)
  add_compile_options(${rezed_sanitizer_flags})
  add_link_options(${rezed_sanitizer_flags})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ takes the paths that the sanitizers' checks add for paths on which objects of the
    # standard library stay uninitialised (the std::function inside std::regex among them).
    # The plain build keeps the warning.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# What the tests of a sanitizer build, and the runs of rezed they start, are told: a report,
# a leak included, ends the program with a status that no run of rezed gives, so a test that
# looks only at the exit status still sees it.
set(REZED_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=exitcode=86:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=87"
  "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/library_leaks.supp:print_suppressions=0")
