// Whether each program that the build carries is the shipped stand-in. The generated
// source of each program defines its flag next to its array, from the same file.
#pragma once

namespace rezed::stand_in_marks {

// True when the carried SoloImage is the stand-in.
extern const bool SoloImage;
// True when the carried NormalImage is the stand-in.
extern const bool NormalImage;
// True when the carried Ax25CardProgram is the stand-in.
extern const bool Ax25CardProgram;
// True when the carried TerminalCardProgram is the stand-in.
extern const bool TerminalCardProgram;

} // namespace rezed::stand_in_marks
