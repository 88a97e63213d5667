# Read by CMake while it sets up the C++ compiler, before the flags become cache variables: the
# project's default for a Release build is -O2 (the builds with debug information use it too; at
# -O3 g++ 12 warns of overlapping copies inside its own string code that cannot happen). Only the
# default is set here: a CMAKE_CXX_FLAGS_RELEASE that a user or a distribution gives wins.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
