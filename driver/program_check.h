// The damage check of the program's own file, the first step of every run.
#pragma once

#include <cstdio>

namespace rezed {

enum class ProgramCheck { passed, not_opened, corrupted };

// Checks the running executable's stamp; prints the corrupted message with started_as.
ProgramCheck check_program_file(const char* started_as, std::FILE* messages);

// Checks the executable open as program, read from where it stands; never not_opened.
ProgramCheck check_program_image(std::FILE* program, const char* started_as, std::FILE* messages);

} // namespace rezed
