// Reading a profile file whole, and replacing it so that no moment leaves a broken file.
#include "profile/profile_io.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace pm {

namespace {

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, reporting what close says (a delayed write error shows up here).
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::string parent_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p with private folders: a profile is the user's own.
bool make_folders(const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) {
        errno = ENOTDIR;
        return S_ISDIR(st.st_mode);
    }
    const std::string parent = parent_of(folder);
    if (parent != folder && !make_folders(parent))
        return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        errno = 0;
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// errno after a failed step; a step that failed without saying why (a short write) is EIO.
int last_error() {
    return errno != 0 ? errno : EIO;
}

// Gives the new file the old one's permissions, then its bytes, flushed to the disk.
bool fill(const Fd& fd, const std::string& old_path, std::string_view bytes) {
    struct stat old;
    if (::stat(old_path.c_str(), &old) == 0 && fchmod(fd.get(), old.st_mode & 07777) != 0)
        return false;
    return write_all(fd.get(), bytes) && fsync(fd.get()) == 0;
}

// The temporary name of a write by this process: the process id in it tells the next writer
// whether a leftover one belongs to a writer that is gone.
constexpr std::string_view kTemporaryMark = ".tmp-";

std::string temporary_name(const std::string& path) {
    return path + std::string(kTemporaryMark) + std::to_string(getpid());
}

std::string file_name_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the temporary files that writers of `path` killed between writing and renaming left
// behind: those whose process no longer exists. A live writer's file is left alone.
void remove_stale_temporaries(const std::string& folder, const std::string& path) {
    const std::string prefix = file_name_of(path) + std::string(kTemporaryMark);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        const std::string_view digits = name.substr(prefix.size());
        pid_t writer = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), writer);
        if (ec != std::errc{} || end != digits.data() + digits.size() || writer <= 0)
            continue;
        if (writer != getpid() && ::kill(writer, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Writes the new contents into a file that has no name until it is whole (O_TMPFILE), then
// gives it the temporary name: a writer killed while writing leaves nothing behind. Returns
// the errno of the failing step, 0 on success.
int write_unnamed(const std::string& folder, const std::string& temp, const std::string& path,
                  std::string_view bytes) {
    Fd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!fd.valid() || !fill(fd, path, bytes))
        return last_error();
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0 ||
        !fd.close())
        return last_error();
    return 0;
}

// For file systems without unnamed files: the temporary name from the start.
int write_named(const std::string& temp, const std::string& path, std::string_view bytes) {
    Fd fd(::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
    if (!fd.valid() || !fill(fd, path, bytes) || !fd.close())
        return last_error();
    return 0;
}

// Puts the whole new file at its temporary name, unnamed where the file system allows.
int write_temporary(const std::string& folder, const std::string& temp, const std::string& path,
                    std::string_view bytes) {
    if (write_unnamed(folder, temp, path, bytes) == 0)
        return 0;
    ::unlink(temp.c_str());
    return write_named(temp, path, bytes);
}

} // namespace

FileRead read_whole_file(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return {
            errno == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Failed, {}, errno};
    FileRead result{FileRead::Outcome::Read, {}, 0};
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {FileRead::Outcome::Failed, {}, errno};
        if (n == 0)
            return result;
        result.bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

FileWrite replace_file_atomically(const std::string& path, std::string_view bytes) {
    const std::string folder = parent_of(path);
    if (!make_folders(folder))
        return {last_error()};
    remove_stale_temporaries(folder, path);

    const std::string temp = temporary_name(path);
    // A leftover of an earlier process that had this process's id.
    ::unlink(temp.c_str());
    int error = write_temporary(folder, temp, path, bytes);
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0)
        error = last_error();
    if (error != 0) {
        ::unlink(temp.c_str());
        return {error};
    }
    if (Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.valid())
        fsync(dir.get());
    return {};
}

} // namespace pm
