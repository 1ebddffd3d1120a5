// Starts sway headless as an unprivileged user and waits for its clipboard protocol.
#include "sway_server.h"

#include "wayland/wayland_connection.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace corvane::test {

namespace {

// sway is up in well under a second here; a loaded CI machine gets more.
constexpr Millis kStartTimeout{20000};

// An empty CORVANE_SWAY_USER counts as unset, so the name handed to getpwnam is never empty.
std::string sway_user() {
    const char* named = std::getenv("CORVANE_SWAY_USER");
    return named && *named ? named : "corvane-sway";
}

// The socket sway made in its runtime folder ("wayland-0" and so on, beside a ".lock").
std::optional<std::string> find_socket(const std::string& folder) {
    // With an error_code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and start() simply asks again on its next pass.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // "wayland-0" passes, "wayland-0.lock" fails on its suffix, and a plain file with a
        // fitting name fails the socket test.
        if (name.starts_with("wayland-") && !name.ends_with(".lock") && entry.is_socket(error)) {
            return entry.path().string();
        }
    }
    return std::nullopt;
}

} // namespace

// Every failure comes back as a null server with a reason. Returns before mkdtemp succeeds have
// nothing to undo; those after it remove the folder first.
SwayStart SwayServer::start() {
    const std::optional<std::string> sway = find_in_path("sway");
    if (!sway) {
        return {nullptr, "sway is not installed (Debian: apt-get install sway); the Wayland "
                         "clipboard tests need a real compositor"};
    }
    std::vector<std::string> argv;
    std::optional<passwd> user;
    // Without root, user and argv stay empty here, and the command later becomes just "sway -c
    // config".
    if (::geteuid() == 0) {
        const std::string name = sway_user();
        const passwd* found = ::getpwnam(name.c_str());
        if (!found) {
            return {nullptr, "sway refuses to run as root and there is no user " + name +
                                 " to run it as (.ci/run makes one; or set CORVANE_SWAY_USER)"};
        }
        // getpwnam returns storage that a later call may overwrite, so the entry is copied for the
        // chown calls below.
        user = *found;
        // setpriv changes the ids and then executes the rest of the line in the same process, so
        // the pid we signal and reap is sway's own. --clear-groups drops root's supplementary
        // groups.
        argv = {"setpriv", "--reuid=" + std::to_string(found->pw_uid),
                "--regid=" + std::to_string(found->pw_gid), "--clear-groups"};
    }
    // mkdtemp writes the final name into its argument, hence an array and not a literal. It makes
    // the folder with mode 0700, so another user can enter it only after the chown.
    char pattern[] = "/tmp/corvane-sway-XXXXXX";
    if (!::mkdtemp(pattern)) {
        return {nullptr, "cannot make sway's runtime folder"};
    }
    const std::string folder = pattern;
    // Xwayland is left out: these tests need the clipboard only.
    const std::string config = folder + "/config";
    // The temporary stream closes at the end of this statement, so the config is on disk before
    // sway starts.
    std::ofstream(config) << "xwayland disable\n";
    if (user && (::chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0 ||
                 ::chown(config.c_str(), user->pw_uid, user->pw_gid) != 0)) {
        std::filesystem::remove_all(folder);
        return {nullptr, "cannot give sway's runtime folder to its user"};
    }
    argv.insert(argv.end(), {*sway, "-c", config});
    SpawnOptions options;
    options.argv = std::move(argv);
    // The empty WAYLAND_DISPLAY and DISPLAY override inherited values, which would point at the
    // developer's own desktop. pixman renders in software, so no GPU is needed.
    options.env = {"XDG_RUNTIME_DIR=" + folder,
                   "HOME=" + folder,
                   "WLR_BACKENDS=headless",
                   "WLR_LIBINPUT_NO_DEVICES=1",
                   "WLR_RENDERER=pixman",
                   "WAYLAND_DISPLAY=",
                   "DISPLAY="};
    options.err = ChildStderr::Null;
    std::string error;
    std::optional<ChildProcess> process = ChildProcess::spawn(options, error);
    if (!process) {
        std::filesystem::remove_all(folder);
        return {nullptr, error};
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    std::string reason = "no socket";
    while (std::chrono::steady_clock::now() < deadline) {
        // A zero wait only polls. Once sway has exited there is no point in sitting out the
        // remaining timeout.
        if (process->wait(Millis(0))) {
            reason = "sway ended at once";
            break;
        }
        if (const std::optional<std::string> socket = find_socket(folder)) {
            // A socket file alone does not show that sway is ready, so a real connection is tried.
            // A failed attempt is repeated on the next pass, and its reason is kept for the final
            // message.
            pm::wl::WaylandOpen opened = pm::wl::WaylandConnection::open(socket->c_str());
            if (opened.connection) {
                // The constructor is private, which make_unique could not call. From here the
                // server owns the process and the folder.
                return {std::unique_ptr<SwayServer>(
                            new SwayServer(std::move(*process), folder, *socket)),
                        {}};
            }
            reason = opened.error;
        }
        std::this_thread::sleep_for(Millis(20));
    }
    // Resetting kills and reaps sway first, so it cannot write into the folder while that is being
    // removed.
    process.reset();
    std::filesystem::remove_all(folder);
    return {nullptr, "sway did not come up (" + reason + ")"};
}

std::vector<std::string> SwayServer::client_env() const {
    // socket_ is an absolute path, which libwayland uses as it stands instead of looking it up
    // below XDG_RUNTIME_DIR.
    return {"XDG_RUNTIME_DIR=" + folder_, "WAYLAND_DISPLAY=" + socket_};
}

// The runtime folder stays until the destructor runs; the wait lets the process be reaped before
// the test goes on.
void SwayServer::kill() {
    if (process_) {
        process_->terminate(SIGKILL);
        process_->wait(Millis(5000));
    }
}

SwayServer::~SwayServer() {
    if (process_) {
        process_->terminate(SIGTERM);
        // sway gets five seconds to end by itself before it is killed; the second wait reaps it.
        if (!process_->wait(Millis(5000))) {
            process_->terminate(SIGKILL);
            process_->wait(Millis(5000));
        }
        process_.reset();
    }
    std::error_code error;
    // The error_code overload reports a failed removal without throwing, as an exception leaving a
    // destructor would end the test program.
    std::filesystem::remove_all(folder_, error);
}

} // namespace corvane::test
