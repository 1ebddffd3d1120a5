// Where the user profile lives: $USER_INI, else the XDG configuration folder, else ~/.config.
#include "profile/profile_path.h"

#include <pwd.h>
#include <unistd.h>

namespace pm {

namespace {

// Takes the first usable source in turn, reading the environment only through the caller's lookup;
// an empty variable counts as unset.
constexpr const char* kUnderConfig = "/corvane/user-profile.ini";

std::string home_folder(EnvironmentLookup env) {
    if (const char* home = env("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

} // namespace

std::string user_profile_path(EnvironmentLookup env) {
    if (const char* ini = env("USER_INI"); ini && *ini)
        return ini;
    if (const char* config = env("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + kUnderConfig;
    const std::string home = home_folder(env);
    // Without this check an empty home would give /.config/corvane/user-profile.ini, a path at the
    // root of the file system.
    if (home.empty())
        return {};
    return home + "/.config" + kUnderConfig;
}

} // namespace pm
