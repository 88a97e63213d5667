/*
 * Makes a uniquely named directory, gives tests simple file operations inside it, and deletes the
 * whole tree on destruction. path_ stays empty when the directory could not be made, and the
 * destructor then removes nothing.
 */
#include "tests/support/scratch_dir.h"
#include "tests/support/test_texts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace rezed {

ScratchDir::ScratchDir() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
    pattern += "/rezed-test-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

ScratchDir::~ScratchDir() {
    if (!path_.empty()) {
        // With an error_code, remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

bool ScratchDir::write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the file only at close, so the stream's state is tested after it.
    out.close();
    return static_cast<bool>(out);
}

bool ScratchDir::make_dir(const std::string& name) const {
    return mkdir(file(name).c_str(), 0777) == 0;
}

std::optional<std::string> ScratchDir::read_file(const std::string& name) const {
    return test::read_file_text(file(name));
}

std::vector<std::string> ScratchDir::list() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace rezed
