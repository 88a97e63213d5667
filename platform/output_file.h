// The EPROM image, the list file and the programs rezed-inspect extracts must never be left half
// written, and an output name must never be turned against the operator. A name is resolved
// first, following a symbolic link only where the kernel would follow it for this user in a
// sticky, world-writable directory such as /tmp (the protection of fs.protected_symlinks); the
// directory found is held open, so nothing can be swapped in between. A regular file (or a name
// not yet taken) is then written into an unnamed file in that directory, flushed to disk and only
// then given the name; where the file system has no unnamed files, a named temporary takes its
// place, removed again if the run is ended by a signal. Anything else (a device such as /dev/null)
// is written in place.
#pragma once

#include "platform/file_calls.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace rezed {

// An output of the run: the name as the operator gave it (shown in the messages) and the path it
// resolves to on this system.
struct OutputTarget {
    std::string name;
    std::string path;
};

// A descriptor, closed through the file seam when it goes.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    // Closes now; false when the close failed.
    bool close();

  private:
    int fd_ = -1;
};

// Where an output goes: its directory, held open for reading, and the name in it.
struct OutputPlace {
    Descriptor directory;
    struct stat directory_status;
    std::string name;
    // What stands at the name (a link already followed); nullopt when the name is free.
    std::optional<struct stat> existing;
};

// Whether two statuses are of one file.
bool same_file(const struct stat& a, const struct stat& b);

// Whether file stands at place's name.
bool place_holds(const OutputPlace& place, const struct stat& file);

// Whether two places end at one file: one name in one directory, or one file under two names.
bool places_meet(const OutputPlace& a, const OutputPlace& b);

// Whether place lies directly in /dev, where nothing but the devices belongs: no regular file is
// ever created or replaced there (a mistyped or unplugged device must not become a file).
bool place_is_in_dev(const OutputPlace& place);

// What resolving does with a directory of the path that is missing.
enum class MissingDirectories { refuse, make };

// Resolves path for writing; nullopt when a directory of it is missing (unless missing says to
// make it: then it is made where it is missing, one at a time, each entered as it was made), when
// it would follow a link that the kernel's protection refuses, or when a link there leads nowhere.
std::optional<OutputPlace>
resolve_output_place(const std::string& path,
                     MissingDirectories missing = MissingDirectories::refuse);

// Makes a file-size limit show as a failed write (EFBIG), which the writer cleans up after, and a
// closed standard error as a dropped message, instead of a signal that ends the run mid-file.
void ignore_output_signals();

// Whether the file seam may use unnamed files; a test turns them off to walk the named path.
void allow_unnamed_files(bool allowed);

// How a file takes its name.
enum class Placing { replace, never_replace };

class OutputFile {
  public:
    // Opens a file for place; nullopt when it cannot be written (the target stays as it was). A
    // file that is replaced keeps its permissions; a new one gets those of a plainly created file
    // (0666 less the umask).
    static std::optional<OutputFile> open(const OutputPlace& place);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Unless placed, removes the new file: the target stays as it was.
    ~OutputFile();

    // Writes all of bytes; false when any of them could not be written.
    bool write(std::span<const std::uint8_t> bytes);
    // Flushes the whole file to disk; false on any failure (a failed write before included), after
    // which the new file is gone.
    bool complete();
    // Gives the completed file its name; false on failure, after which the target is as it was
    // (unless in_place() tells that only the last close failed).
    bool place(Placing placing);
    // Whether the new file stands at its name.
    bool in_place() const { return in_place_; }
    // A named temporary that could not be removed after a failure, as a path to show.
    const std::optional<std::string>& stranded_temporary() const { return stranded_; }

  private:
    OutputFile(const OutputPlace& place, Descriptor file, std::string temporary_name);
    // Writes into the existing target itself, which is no regular file (a device, a pipe).
    static std::optional<OutputFile> open_in_place(const OutputPlace& place);
    // Makes an unnamed file, or a named temporary where there are none, in the place's directory.
    static std::optional<OutputFile> open_beside(const OutputPlace& place, mode_t mode);
    // Links the unnamed file to a fresh temporary name; false on failure.
    bool link_to_temporary();
    bool place_unnamed(Placing placing);
    bool place_named(Placing placing);
    // Closes the file and removes the temporary name, if there is one.
    void discard();
    void remove_temporary();

    const OutputPlace* place_;
    Descriptor file_;
    std::string temporary_name_; // a name in the directory; empty when none is taken
    bool unnamed_ = false;       // written into a file without a name
    bool written_in_place_ = false;
    bool failed_ = false;
    bool in_place_ = false;
    int guard_slot_ = -1; // where an ending signal finds the temporary name
    std::optional<std::string> stranded_;
};

// A new directory that takes a place's name whole or not at all: made beside it under a
// temporary name, filled, synced, and only then renamed to the name in one step. An ending
// signal or a failure before that removes the directory and every file placed in it.
class OutputDirectory {
  public:
    // Makes the new directory for place, whose name must be free or an empty directory (which
    // the new one replaces, keeping its permissions, and its owner for root); nullopt when it is
    // anything else, lies directly in /dev, or the directory cannot be made.
    static std::optional<OutputDirectory> open(const OutputPlace& place);

    OutputDirectory(OutputDirectory&& other) noexcept;
    OutputDirectory& operator=(OutputDirectory&&) = delete;
    OutputDirectory(const OutputDirectory&) = delete;
    OutputDirectory& operator=(const OutputDirectory&) = delete;
    // Unless placed, removes the new directory and what was placed in it.
    ~OutputDirectory();

    // The place of a new file called name in the new directory, for an OutputFile that is placed
    // with Placing::never_replace; it stays valid while the directory lives, and the file is
    // removed with the directory. nullptr when the directory cannot be opened again.
    const OutputPlace* file_place(const std::string& name);
    // Syncs the new directory and gives it place's name; false on failure, after which nothing of
    // it remains. The place's directory is synced by the caller (sync_directories).
    bool place();
    // Takes a placed directory away again, with every file in it, and makes the empty directory
    // it replaced anew; false when some of it stays.
    bool remove_placed();

  private:
    OutputDirectory(const OutputPlace& place, std::string temporary_name, Descriptor inside);
    // Removes every noted file and the directory under the name it has now.
    bool remove_all(const char* name);

    const OutputPlace* place_;
    std::string temporary_name_;
    Descriptor inside_; // the new directory itself, whatever its name
    struct stat inside_status_ {};
    std::vector<std::unique_ptr<OutputPlace>> file_places_;
    std::vector<std::string> placed_files_;
    std::vector<int> guard_slots_;
    bool placed_ = false;
};

// Removes a file that place() put at place's name, for writers that must leave all or nothing.
bool remove_placed(const OutputPlace& place);

// Syncs each distinct directory of places once, so that the new names are on disk too; false
// when one fails (a file system that cannot sync a directory at all counts as done).
bool sync_directories(const std::vector<const OutputPlace*>& places);

} // namespace rezed
