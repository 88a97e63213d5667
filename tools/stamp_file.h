// Writing the expected check value into a built executable, so that it passes
// its own damage check at start-up.
#pragma once

namespace rezed {

enum class StampOutcome { stamped, already_stamped, not_read, not_written };

// Stamps the file at path, or leaves it untouched when its stamp already matches.
StampOutcome stamp_file(const char* path);

} // namespace rezed
