// Where the user profile lives: $USER_INI, else the XDG configuration folder, else ~/.config.
#pragma once

#include <string>

namespace pm {

// Looks up an environment variable; nullptr when it is not set.
using EnvironmentLookup = const char* (*)(const char* name);

// $USER_INI when set and not empty; else $XDG_CONFIG_HOME/corvane/user-profile.ini when that
// is an absolute path (the XDG rule: a relative one is ignored); else
// $HOME/.config/corvane/user-profile.ini, HOME coming from the password database when the
// environment has none. Empty when there is no home at all.
std::string user_profile_path(EnvironmentLookup env);

} // namespace pm
