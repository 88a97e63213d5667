#include "platform/output_file.h"

#include "platform/ending_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace rezed {

namespace {

// The mode a file gets from a plain create, before the umask.
constexpr mode_t kPlainCreateMode = 0666;
// A replacement takes the old file's permissions, never its set-user-ID, set-group-ID or sticky
// bit: a root run must not leave a root-owned program that runs as root.
constexpr mode_t kPermissionBits = 0777;
// As many links as the kernel follows in one name before it gives up (ELOOP).
constexpr int kMaxLinksFollowed = 40;
constexpr int kTemporaryNameTries = 100;
constexpr char kTemporaryPrefix[] = ".rezed-";

bool unnamed_files_allowed = true;

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

int open_at(int directory, const char* name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = file_calls().open(directory, name, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// ---- Resolving a name

// The kernel, with fs.protected_symlinks on, follows a link in a sticky, world-writable directory
// only for the link's owner or the directory's owner: another user's link planted in /tmp must
// not send an output somewhere else.
bool may_follow(const struct stat& directory, const struct stat& link) {
    const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == directory.st_uid;
}

void push_components_front(std::deque<std::string>& pending, const std::string& path) {
    std::deque<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string component = path.substr(start, end - start);
        if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }
    pending.insert(pending.begin(), components.begin(), components.end());
}

std::optional<std::string> read_link(int directory, const std::string& name) {
    std::array<char, 4096> target;
    const ssize_t length = readlinkat(directory, name.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
        return std::nullopt;
    }
    return std::string(target.data(), static_cast<std::size_t>(length));
}

// The directory being walked. It is opened for reading where the operator may read it, as the
// output's own directory always must be (to be synced), so that the place can keep it as it is;
// a directory that may only be searched is held by a descriptor that only names it.
struct WalkedDirectory {
    Descriptor fd;
    struct stat status;
    bool readable;
};

std::optional<WalkedDirectory> enter(int from, const char* name) {
    constexpr int kWalkFlags = O_DIRECTORY | O_NOFOLLOW;
    WalkedDirectory next{Descriptor(open_at(from, name, O_RDONLY | kWalkFlags)), {}, true};
    if (!next.fd.is_open() && errno == EACCES) {
        next = WalkedDirectory{Descriptor(open_at(from, name, O_PATH | kWalkFlags)), {}, false};
    }
    if (!next.fd.is_open() || fstat(next.fd.get(), &next.status) != 0) {
        return std::nullopt;
    }
    return next;
}

// The place in the walked directory, held open for reading so that it can be synced.
std::optional<OutputPlace> place_in(WalkedDirectory& directory, std::string name,
                                    std::optional<struct stat> existing) {
    if (directory.readable) {
        return OutputPlace{std::move(directory.fd), directory.status, std::move(name), existing};
    }
    OutputPlace place{Descriptor(open_at(directory.fd.get(), ".", O_RDONLY | O_DIRECTORY)),
                      {},
                      std::move(name),
                      existing};
    if (!place.directory.is_open() || fstat(place.directory.get(), &place.directory_status) != 0) {
        return std::nullopt;
    }
    return place;
}

// ---- Named temporaries and the signals that would strand them

// An operator who interrupts the run, a timer, a user signal or a fault that ends it must not
// leave a stray temporary beside the target: the handler removes each name that is pending
// (unlinkat is safe in a handler), the latest first, so that the files inside a new directory go
// before the directory itself, and then ends the process as the signal would.
struct PendingName {
    volatile sig_atomic_t directory = -1; // -1: the slot is free
    int flags = 0;                        // AT_REMOVEDIR for a directory
    char name[64] = {};
};
constexpr int kPendingSlots = 8;
PendingName pending_names[kPendingSlots];

extern "C" void remove_temporary_and_reraise(int signal_number) {
    // Files first, then the directories that held them.
    for (const int flags : {0, AT_REMOVEDIR}) {
        for (int slot = kPendingSlots - 1; slot >= 0; --slot) {
            if (pending_names[slot].directory >= 0 && pending_names[slot].flags == flags) {
                unlinkat(pending_names[slot].directory, pending_names[slot].name, flags);
            }
        }
    }
    // Installed with SA_RESETHAND, so this ends the process as the signal would.
    raise(signal_number);
}

// Whether the handlers are in place: they stay for the rest of the run, since with no temporary
// pending they only end the process as the signal would have.
bool temporaries_guarded = false;

// Makes name in directory a temporary that an ending signal removes; the slot it took, or -1
// when every slot is taken (the name is then only removed by the run itself).
int guard_temporary(int directory, const std::string& name, int flags = 0) {
    if (!temporaries_guarded) {
        temporaries_guarded = true;
        for (const int signal_number : ending_signals()) {
            struct sigaction previous {};
            install_unless_ignored(signal_number, remove_temporary_and_reraise, SA_RESETHAND,
                                   previous);
        }
    }
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        if (pending_names[slot].directory < 0 && name.size() < sizeof pending_names[slot].name) {
            std::memcpy(pending_names[slot].name, name.c_str(), name.size() + 1);
            pending_names[slot].flags = flags;
            pending_names[slot].directory = directory;
            return slot;
        }
    }
    return -1;
}

// The temporary of slot is gone or renamed: an ending signal has nothing to remove there.
void release_temporary(int slot) {
    if (slot >= 0) {
        pending_names[slot].directory = -1;
    }
}

std::string fresh_temporary_name() {
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::array<unsigned char, 6> noise{};
    if (getrandom(noise.data(), noise.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(noise.size())) {
        const auto seed = static_cast<unsigned long>(std::clock()) ^
                          static_cast<unsigned long>(getpid()) ^
                          static_cast<unsigned long>(std::time(nullptr));
        for (std::size_t i = 0; i < noise.size(); ++i) {
            noise[i] = static_cast<unsigned char>(seed >> (5 * i));
        }
    }
    std::string name = kTemporaryPrefix;
    for (const unsigned char byte : noise) {
        name += kLetters[byte % (sizeof kLetters - 1)];
    }
    return name;
}

// The path of name in directory, for a message.
std::string shown_path(int directory, const std::string& name) {
    const std::optional<std::string> where =
        read_link(AT_FDCWD, "/proc/self/fd/" + std::to_string(directory));
    return where ? *where + "/" + name : name;
}

// Gives the unnamed file open as fd the name in directory. A recent kernel links the descriptor
// itself for the process that opened it (an older one only with CAP_DAC_READ_SEARCH), which
// costs it less than looking up /proc/self/fd/N; where it refuses that (ENOENT, or EPERM under
// a filter), the file is linked through that path instead.
int link_unnamed(int fd, int directory, const char* name) {
    if (file_calls().link(fd, "", directory, name, AT_EMPTY_PATH) == 0) {
        return 0;
    }
    if (errno != ENOENT && errno != EPERM) {
        return -1;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return file_calls().link(AT_FDCWD, path.c_str(), directory, name, AT_SYMLINK_FOLLOW);
}

} // namespace

// ---- Descriptor

Descriptor::Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Descriptor::~Descriptor() {
    close();
}

bool Descriptor::close() {
    if (fd_ < 0) {
        return true;
    }
    // A close interrupted by a signal has released the descriptor all the same on Linux.
    const int result = file_calls().close(std::exchange(fd_, -1));
    return result == 0 || errno == EINTR;
}

// ---- Comparing

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool place_holds(const OutputPlace& place, const struct stat& file) {
    return place.existing && same_file(*place.existing, file);
}

bool places_meet(const OutputPlace& a, const OutputPlace& b) {
    if (a.existing && b.existing) {
        return same_file(*a.existing, *b.existing);
    }
    return same_file(a.directory_status, b.directory_status) && a.name == b.name;
}

bool place_is_in_dev(const OutputPlace& place) {
    struct stat dev;
    return stat("/dev", &dev) == 0 && same_file(dev, place.directory_status);
}

// ---- Resolving

std::optional<OutputPlace> resolve_output_place(const std::string& path,
                                                MissingDirectories missing) {
    if (path.empty() || path.back() == '/') {
        return std::nullopt;
    }
    std::optional<WalkedDirectory> directory = enter(AT_FDCWD, path.front() == '/' ? "/" : ".");
    std::deque<std::string> pending;
    push_components_front(pending, path);
    int links_followed = 0;
    while (directory && !pending.empty()) {
        const std::string component = std::move(pending.front());
        pending.pop_front();
        const bool last = pending.empty();
        if (component == "..") {
            if (last) {
                return std::nullopt;
            }
            directory = enter(directory->fd.get(), "..");
            continue;
        }
        struct stat status;
        int found = fstatat(directory->fd.get(), component.c_str(), &status, AT_SYMLINK_NOFOLLOW);
        if (found != 0 && errno == ENOENT && last) {
            return place_in(*directory, component, std::nullopt);
        }
        // A missing directory is made in the directory held, and looked at again: what stands
        // there then (also one that came meanwhile) is walked by the same rules.
        if (found != 0 && errno == ENOENT && missing == MissingDirectories::make &&
            (file_calls().make_directory(directory->fd.get(), component.c_str(), 0777) == 0 ||
             errno == EEXIST)) {
            found = fstatat(directory->fd.get(), component.c_str(), &status, AT_SYMLINK_NOFOLLOW);
        }
        if (found != 0) {
            return std::nullopt;
        }
        if (S_ISLNK(status.st_mode)) {
            const std::optional<std::string> target = read_link(directory->fd.get(), component);
            if (!may_follow(directory->status, status) || ++links_followed > kMaxLinksFollowed ||
                !target || target->empty()) {
                return std::nullopt;
            }
            // A link that leads nowhere names no file that could be written safely.
            struct stat followed;
            if (last && fstatat(directory->fd.get(), component.c_str(), &followed, 0) != 0) {
                return std::nullopt;
            }
            if (target->front() == '/') {
                directory = enter(AT_FDCWD, "/");
            }
            push_components_front(pending, *target);
            continue;
        }
        if (last) {
            return place_in(*directory, component, status);
        }
        directory =
            S_ISDIR(status.st_mode) ? enter(directory->fd.get(), component.c_str()) : std::nullopt;
    }
    return std::nullopt;
}

void ignore_output_signals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

void allow_unnamed_files(bool allowed) {
    unnamed_files_allowed = allowed;
}

// ---- OutputFile

std::optional<OutputFile> OutputFile::open(const OutputPlace& place) {
    const bool regular_or_new = !place.existing || S_ISREG(place.existing->st_mode);
    if (regular_or_new && place_is_in_dev(place)) {
        errno = EPERM;
        return std::nullopt;
    }
    if (!place.existing) {
        return open_beside(place, kPlainCreateMode & ~current_umask());
    }
    if (S_ISDIR(place.existing->st_mode)) {
        errno = EISDIR;
        return std::nullopt;
    }
    if (!S_ISREG(place.existing->st_mode)) {
        return open_in_place(place);
    }
    // The rename would replace a file the operator may not write; a plain create would have
    // been refused, so this is refused too.
    if (faccessat(place.directory.get(), place.name.c_str(), W_OK, AT_EACCESS) != 0) {
        return std::nullopt;
    }
    std::optional<OutputFile> file = open_beside(place, place.existing->st_mode & kPermissionBits);
    // Root replacing another user's file leaves it that user's, as writing into it would have;
    // anyone else's new file is their own.
    if (file && geteuid() == 0 &&
        fchown(file->file_.get(), place.existing->st_uid, place.existing->st_gid) != 0) {
        return std::nullopt;
    }
    return file;
}

std::optional<OutputFile> OutputFile::open_in_place(const OutputPlace& place) {
    Descriptor fd(open_at(place.directory.get(), place.name.c_str(),
                          O_WRONLY | O_TRUNC | O_NOCTTY | O_NOFOLLOW));
    if (!fd.is_open()) {
        return std::nullopt;
    }
    OutputFile file(place, std::move(fd), std::string());
    file.written_in_place_ = true;
    return file;
}

std::optional<OutputFile> OutputFile::open_beside(const OutputPlace& place, mode_t mode) {
    const int directory = place.directory.get();
    if (unnamed_files_allowed) {
        Descriptor fd(open_at(directory, ".", O_TMPFILE | O_WRONLY, mode));
        if (fd.is_open()) {
            OutputFile file(place, std::move(fd), std::string());
            file.unnamed_ = true;
            // The mode of the file it replaces, whatever the umask says.
            if (fchmod(file.file_.get(), mode) != 0) {
                return std::nullopt;
            }
            return file;
        }
        // Only a file system without unnamed files falls back to a named temporary.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return std::nullopt;
        }
    }
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string name = fresh_temporary_name();
        // No ending signal may come between the create and the guard.
        const EndingSignalsHeld held;
        Descriptor fd(open_at(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
        if (!fd.is_open()) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        OutputFile file(place, std::move(fd), name);
        file.guard_slot_ = guard_temporary(directory, name);
        // The temporary is created 0600; the operator's file must not end up so.
        if (fchmod(file.file_.get(), mode) != 0) {
            return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

OutputFile::OutputFile(const OutputPlace& place, Descriptor file, std::string temporary_name)
    : place_(&place), file_(std::move(file)), temporary_name_(std::move(temporary_name)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : place_(other.place_), file_(std::move(other.file_)),
      temporary_name_(std::exchange(other.temporary_name_, std::string())),
      unnamed_(other.unnamed_), written_in_place_(other.written_in_place_), failed_(other.failed_),
      in_place_(other.in_place_), guard_slot_(std::exchange(other.guard_slot_, -1)),
      stranded_(other.stranded_) {}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::remove_temporary() {
    if (temporary_name_.empty()) {
        return;
    }
    const EndingSignalsHeld held;
    if (file_calls().unlink(place_->directory.get(), temporary_name_.c_str(), 0) != 0 &&
        errno != ENOENT) {
        stranded_ = shown_path(place_->directory.get(), temporary_name_);
    }
    temporary_name_.clear();
    release_temporary(std::exchange(guard_slot_, -1));
}

void OutputFile::discard() {
    file_.close();
    remove_temporary();
}

bool OutputFile::write(std::span<const std::uint8_t> bytes) {
    failed_ = failed_ || !write_all(file_.get(), bytes);
    return !failed_;
}

bool OutputFile::complete() {
    if (failed_ || !file_.is_open()) {
        failed_ = true;
        discard();
        return false;
    }
    if (written_in_place_) {
        return true;
    }
    // A named temporary is closed before it takes the name, so that a failed close keeps the
    // old file; an unnamed one can only be named while it is open.
    if (file_calls().sync(file_.get()) != 0 || (!unnamed_ && !file_.close())) {
        failed_ = true;
        discard();
        return false;
    }
    return true;
}

bool OutputFile::place(Placing placing) {
    if (failed_) {
        discard();
        return false;
    }
    if (written_in_place_) {
        in_place_ = file_.close();
        return in_place_;
    }
    const bool placed = unnamed_ ? place_unnamed(placing) : place_named(placing);
    if (!placed) {
        failed_ = true;
        discard();
        return false;
    }
    in_place_ = true;
    // Data and name are in place; a close that fails now loses nothing that fsync did not keep,
    // but it is reported all the same.
    return file_.close();
}

bool OutputFile::link_to_temporary() {
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string name = fresh_temporary_name();
        const EndingSignalsHeld held;
        if (link_unnamed(file_.get(), place_->directory.get(), name.c_str()) == 0) {
            temporary_name_ = name;
            guard_slot_ = guard_temporary(place_->directory.get(), name);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool OutputFile::place_unnamed(Placing placing) {
    const int directory = place_->directory.get();
    const char* name = place_->name.c_str();
    // A free name takes the file at once, and no name of ours can be stranded. A name taken when
    // it was resolved is not tried: the link would only fail, and the rename below replaces it
    // as well when it has gone since.
    if (!place_->existing || placing == Placing::never_replace) {
        if (link_unnamed(file_.get(), directory, name) == 0) {
            return true;
        }
        if (errno != EEXIST || placing == Placing::never_replace) {
            return false;
        }
    }
    // The name is taken: the file gets a temporary name only for the moment of the rename.
    return link_to_temporary() && place_named(placing);
}

bool OutputFile::place_named(Placing placing) {
    const int directory = place_->directory.get();
    const char* name = place_->name.c_str();
    if (placing == Placing::never_replace) {
        // A second name that fails where the name is taken, then the temporary one removed.
        if (file_calls().link(directory, temporary_name_.c_str(), directory, name, 0) != 0) {
            return false;
        }
        remove_temporary();
        return true;
    }
    const EndingSignalsHeld held;
    if (file_calls().rename(directory, temporary_name_.c_str(), directory, name) != 0) {
        return false;
    }
    temporary_name_.clear();
    release_temporary(std::exchange(guard_slot_, -1));
    return true;
}

// ---- OutputDirectory

namespace {

// Whether the directory at place holds no entry but "." and "..": read through the seam's
// descriptor, so that a failure to look counts as not empty.
bool directory_is_empty(const OutputPlace& place) {
    Descriptor fd(
        open_at(place.directory.get(), place.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    if (!fd.is_open()) {
        return false;
    }
    alignas(8) char entries[4096];
    const long length = syscall(SYS_getdents64, fd.get(), entries, sizeof entries);
    if (length < 0) {
        return false;
    }
    for (long at = 0; at < length;) {
        const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            return false;
        }
        at += entry->d_reclen;
    }
    return true;
}

} // namespace

std::optional<OutputDirectory> OutputDirectory::open(const OutputPlace& place) {
    if (place_is_in_dev(place)) {
        errno = EPERM;
        return std::nullopt;
    }
    mode_t mode = kPlainCreateMode | 0111;
    mode &= ~current_umask();
    if (place.existing) {
        if (!S_ISDIR(place.existing->st_mode) || !directory_is_empty(place)) {
            errno = EEXIST;
            return std::nullopt;
        }
        mode = place.existing->st_mode & kPermissionBits;
    }
    const int parent = place.directory.get();
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string name = fresh_temporary_name();
        const EndingSignalsHeld held;
        if (file_calls().make_directory(parent, name.c_str(), 0700) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        const int slot = guard_temporary(parent, name, AT_REMOVEDIR);
        OutputDirectory directory(
            place, name,
            Descriptor(open_at(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW)));
        directory.guard_slots_.push_back(slot);
        const int inside = directory.inside_.get();
        // Made 0700 so that nobody looks in before it is complete; then as mkdir would have made
        // it, or as the empty directory it replaces was.
        if (!directory.inside_.is_open() || fstat(inside, &directory.inside_status_) != 0 ||
            fchmod(inside, mode) != 0 ||
            (place.existing && geteuid() == 0 &&
             fchown(inside, place.existing->st_uid, place.existing->st_gid) != 0)) {
            return std::nullopt;
        }
        return directory;
    }
    return std::nullopt;
}

OutputDirectory::OutputDirectory(const OutputPlace& place, std::string temporary_name,
                                 Descriptor inside)
    : place_(&place), temporary_name_(std::move(temporary_name)), inside_(std::move(inside)) {}

OutputDirectory::OutputDirectory(OutputDirectory&& other) noexcept
    : place_(other.place_), temporary_name_(std::exchange(other.temporary_name_, std::string())),
      inside_(std::move(other.inside_)), inside_status_(other.inside_status_),
      file_places_(std::move(other.file_places_)), placed_files_(std::move(other.placed_files_)),
      guard_slots_(std::move(other.guard_slots_)), placed_(std::exchange(other.placed_, true)) {}

OutputDirectory::~OutputDirectory() {
    if (!placed_ && !temporary_name_.empty()) {
        const EndingSignalsHeld held;
        remove_all(temporary_name_.c_str());
    }
}

const OutputPlace* OutputDirectory::file_place(const std::string& name) {
    auto place = std::make_unique<OutputPlace>(
        OutputPlace{Descriptor(open_at(inside_.get(), ".", O_RDONLY | O_DIRECTORY)), inside_status_,
                    name, std::nullopt});
    if (!place->directory.is_open()) {
        return nullptr;
    }
    // Removed with the directory from now on, whenever the file takes the name: an ending signal
    // between its link and anything after must not strand it.
    const EndingSignalsHeld held;
    placed_files_.push_back(name);
    guard_slots_.push_back(guard_temporary(inside_.get(), name));
    file_places_.push_back(std::move(place));
    return file_places_.back().get();
}

bool OutputDirectory::place() {
    const EndingSignalsHeld held;
    if ((file_calls().directory_sync(inside_.get()) != 0 && errno != EINVAL) ||
        file_calls().rename(place_->directory.get(), temporary_name_.c_str(),
                            place_->directory.get(), place_->name.c_str()) != 0) {
        return false; // the destructor removes it
    }
    placed_ = true;
    for (const int slot : guard_slots_) {
        release_temporary(slot);
    }
    guard_slots_.clear();
    return true;
}

bool OutputDirectory::remove_placed() {
    const EndingSignalsHeld held;
    if (!remove_all(place_->name.c_str())) {
        return false;
    }
    if (!place_->existing) {
        return true;
    }
    // The empty directory that the new one replaced stands again as it was.
    const int parent = place_->directory.get();
    const char* name = place_->name.c_str();
    return file_calls().make_directory(parent, name, 0700) == 0 &&
           fchmodat(parent, name, place_->existing->st_mode & kPermissionBits, 0) == 0 &&
           (geteuid() != 0 || fchownat(parent, name, place_->existing->st_uid,
                                       place_->existing->st_gid, AT_SYMLINK_NOFOLLOW) == 0);
}

bool OutputDirectory::remove_all(const char* name) {
    bool removed = true;
    for (const std::string& file : placed_files_) {
        if (file_calls().unlink(inside_.get(), file.c_str(), 0) != 0 && errno != ENOENT) {
            removed = false;
        }
    }
    placed_files_.clear();
    if (file_calls().unlink(place_->directory.get(), name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
        removed = false;
    }
    for (const int slot : guard_slots_) {
        release_temporary(slot);
    }
    guard_slots_.clear();
    return removed;
}

bool remove_placed(const OutputPlace& place) {
    return file_calls().unlink(place.directory.get(), place.name.c_str(), 0) == 0;
}

bool sync_directories(const std::vector<const OutputPlace*>& places) {
    bool synced = true;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const struct stat& status = places[i]->directory_status;
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j) {
            seen = seen || (places[j]->directory_status.st_dev == status.st_dev &&
                            places[j]->directory_status.st_ino == status.st_ino);
        }
        if (!seen && file_calls().directory_sync(places[i]->directory.get()) != 0 &&
            errno != EINVAL) {
            synced = false;
        }
    }
    return synced;
}

} // namespace rezed
