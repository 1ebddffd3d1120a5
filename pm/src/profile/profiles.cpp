// The profiles a program reaches by handle: the user profile and the files it opens itself.
#include "profile/profiles.h"

#include "profile/profile_path.h"

#include <cstdlib>

namespace pm {

namespace {

// Maps handles to shared ProfileFile objects and carries queries and writes to them. query and
// write resolve the handle through file(), which makes the user profile on first use, while open
// and close manage the other handles. A write edits a copy of the file's data and hands it over:
// staged while a hold is active, replaced at once otherwise. The last release_writes commits the
// files.
const char* process_environment(const char* name) {
    return std::getenv(name);
}

// An absent name passes, since query and write give it a meaning of its own; only a present but
// empty one is an error.
Status check_name(OptionalName name, ERRORID error) {
    if (name && name->empty())
        return Error{error};
    return Status::success();
}

} // namespace

Profiles::Profiles(std::ostream& diagnostics) : diagnostics_(diagnostics) {}

ProfileFile* Profiles::file(HINI ini) {
    if (ini == HINI_USERPROFILE) {
        if (!user_)
            user_ = std::make_shared<ProfileFile>(user_profile_path(&process_environment),
                                                  diagnostics_);
        return user_.get();
    }
    const auto it = opened_.find(ini);
    return it == opened_.end() ? nullptr : it->second.get();
}

Result<std::string> Profiles::query(HINI ini, OptionalName app, OptionalName key) {
    ProfileFile* f = file(ini);
    if (!f)
        return Error{PMERR_INVALID_INI_FILE_HANDLE};
    const ProfileData& data = f->data();
    if (!app)
        return data.application_list();
    if (Status s = check_name(app, PMERR_INVALID_APP_NAME); !s)
        return Error{s.error()};
    if (!key) {
        std::optional<std::string> keys = data.key_list(*app);
        if (!keys)
            return Error{PMERR_NOT_FOUND};
        return std::move(*keys);
    }
    if (Status s = check_name(key, PMERR_INVALID_KEY); !s)
        return Error{s.error()};
    const std::string* value = data.find(*app, *key);
    if (!value)
        return Error{PMERR_NOT_FOUND};
    return *value;
}

Status Profiles::write(HINI ini, OptionalName app, OptionalName key,
                       std::optional<std::string_view> value) {
    ProfileFile* f = file(ini);
    if (!f)
        return Error{PMERR_INVALID_INI_FILE_HANDLE};
    if (!app || app->empty())
        return Error{PMERR_INVALID_APP_NAME};
    if (Status s = check_name(key, PMERR_INVALID_KEY); !s)
        return s;

    // Edits go to a copy, so the file's own data stays as it was until stage or replace takes the
    // new set.
    ProfileData next = f->data();
    bool changed = true;
    if (!key)
        changed = next.remove(*app);
    else if (!value)
        changed = next.remove(*app, *key);
    else
        next.put(*app, *key, std::string(*value));
    // Deleting what does not exist counts as success and leaves the file alone.
    if (!changed)
        return Status::success();
    if (holds_ > 0) {
        f->stage(std::move(next));
        return Status::success();
    }
    return f->replace(std::move(next));
}

Result<HINI> Profiles::open(std::string path) {
    if (path.empty())
        return Error{PMERR_INVALID_PARAMETER};
    // Handles count up from 0x1E000001. After 0x1EFFFFFF the top byte changes and open refuses, so
    // a closed handle's number is not given out again.
    if ((next_ & 0xFF000000) != kOpenedTag)
        return Error{PMERR_INSUFFICIENT_MEMORY};
    std::shared_ptr<ProfileFile> shared;
    // Handles opened on the same path text share one ProfileFile, so a change made through one is
    // seen through the others.
    for (const auto& [handle, f] : opened_)
        if (f->path() == path)
            shared = f;
    if (user_ && user_->path() == path)
        shared = user_;
    if (!shared)
        shared = std::make_shared<ProfileFile>(std::move(path), diagnostics_);
    const HINI handle = next_++;
    opened_.emplace(handle, std::move(shared));
    return handle;
}

Status Profiles::close(HINI ini) {
    const auto it = opened_.find(ini);
    if (it == opened_.end())
        return Error{PMERR_INVALID_INI_FILE_HANDLE};
    // Commits even during a hold, because erasing the last handle to a file lets go of the object
    // that carries the staged change.
    static_cast<void>(it->second->commit()); // a failure is reported on the diagnostics
    opened_.erase(it);
    return Status::success();
}

void Profiles::hold_writes() {
    ++holds_;
}

void Profiles::release_writes() {
    // An unmatched release does nothing. With two holds, the first release takes the count from 2
    // to 1 and returns; the second reaches 0 and commits.
    if (holds_ == 0 || --holds_ > 0)
        return;
    // A failure is reported on the diagnostics by the file itself.
    if (user_)
        static_cast<void>(user_->commit());
    for (const auto& [handle, f] : opened_)
        static_cast<void>(f->commit());
}

} // namespace pm
