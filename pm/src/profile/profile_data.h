// The contents of one profile: applications, each with keys that hold byte values.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

// Application and key names are compared byte for byte, as PM compares them. Values are bytes:
// a string is stored with its terminating zero, so that its size counts it as PM's does.
class ProfileData {
public:
    using Keys = std::map<std::string, std::string, std::less<>>;
    using Applications = std::map<std::string, Keys, std::less<>>;

    const std::string* find(std::string_view app, std::string_view key) const;
    const Keys* keys(std::string_view app) const;
    const Applications& applications() const { return apps_; }

    void put(std::string_view app, std::string_view key, std::string value);
    // Whether there was something to remove. An application without keys goes with its last.
    bool remove(std::string_view app, std::string_view key);
    bool remove(std::string_view app);

    // The names of every application, or of one application's keys, as PM lists them: each
    // zero-terminated, the list ended by one more zero. nullopt for an unknown application.
    std::string application_list() const;
    std::optional<std::string> key_list(std::string_view app) const;

    bool empty() const { return apps_.empty(); }
    friend bool operator==(const ProfileData&, const ProfileData&) = default;

private:
    Applications apps_;
};

} // namespace pm
