// Reading a profile file whole, and replacing it so that no moment leaves a broken file.
#include "profile/profile_io.h"

#include <cerrno>
#include <cstdio>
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
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = parent_of(folder);
    if (parent != folder && !make_folders(parent))
        return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Gives the new file the old one's permissions, then its bytes, flushed to the disk and closed.
bool fill(Fd& fd, const std::string& old_path, std::string_view bytes) {
    struct stat old;
    if (::stat(old_path.c_str(), &old) == 0 && fchmod(fd.get(), old.st_mode & 07777) != 0)
        return false;
    return write_all(fd.get(), bytes) && fsync(fd.get()) == 0 && fd.close();
}

Status write_failed() {
    return Error{PMERR_INI_WRITE_FAILED};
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

Status replace_file_atomically(const std::string& path, std::string_view bytes) {
    const std::string folder = parent_of(path);
    if (!make_folders(folder))
        return write_failed();

    std::string temp = path + ".XXXXXX";
    Fd fd(mkstemp(temp.data()));
    if (!fd.valid())
        return write_failed();
    if (!fill(fd, path, bytes) || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return write_failed();
    }
    if (Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.valid())
        fsync(dir.get());
    return Status::success();
}

} // namespace pm
