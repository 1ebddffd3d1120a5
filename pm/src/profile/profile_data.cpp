// The contents of one profile: applications, each with keys that hold byte values.
#include "profile/profile_data.h"

namespace pm {

namespace {

// Holds a profile as a sorted map of applications, each a sorted map of keys, and answers lookups,
// changes and name lists from it. put creates an application with its first key and remove drops
// it with its last, so neither leaves one without keys. Both lists are built by name_list and so
// come out in the maps' order.
template <class Map>
std::string name_list(const Map& map) {
    std::string out;
    for (const auto& [name, unused] : map) {
        out += name;
        out += '\0';
    }
    // Names "A" and "B" give the five bytes A, 0, B, 0, 0; an empty map gives a single zero.
    out += '\0';
    return out;
}

} // namespace

const std::string* ProfileData::find(std::string_view app, std::string_view key) const {
    const Keys* k = keys(app);
    if (!k)
        return nullptr;
    const auto it = k->find(key);
    return it == k->end() ? nullptr : &it->second;
}

const ProfileData::Keys* ProfileData::keys(std::string_view app) const {
    const auto it = apps_.find(app);
    return it == apps_.end() ? nullptr : &it->second;
}

void ProfileData::put(std::string_view app, std::string_view key, std::string value) {
    auto it = apps_.find(app);
    // An owned copy of the name is made just when the application is new.
    if (it == apps_.end())
        it = apps_.emplace(std::string(app), Keys{}).first;
    it->second.insert_or_assign(std::string(key), std::move(value));
}

bool ProfileData::remove(std::string_view app, std::string_view key) {
    const auto it = apps_.find(app);
    if (it == apps_.end())
        return false;
    const auto k = it->second.find(key);
    if (k == it->second.end())
        return false;
    it->second.erase(k);
    // Without this, application_list would go on naming an application that has no keys.
    if (it->second.empty())
        apps_.erase(it);
    return true;
}

bool ProfileData::remove(std::string_view app) {
    const auto it = apps_.find(app);
    if (it == apps_.end())
        return false;
    apps_.erase(it);
    return true;
}

std::string ProfileData::application_list() const {
    return name_list(apps_);
}

std::optional<std::string> ProfileData::key_list(std::string_view app) const {
    const Keys* k = keys(app);
    if (!k)
        return std::nullopt;
    return name_list(*k);
}

} // namespace pm
