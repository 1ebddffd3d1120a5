// The profiles a program reaches by handle: the user profile and the files it opens itself.
#pragma once

#include "core/result.h"
#include "core/service.h"
#include "pm/pmshl.h"
#include "profile/profile_file.h"

#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

// Names passed as PM passes them: nullopt for a NULL name.
using OptionalName = std::optional<std::string_view>;

class Profiles : public Service {
public:
    // `diagnostics` receives the one line about a profile that reads as empty because it is
    // damaged or unreadable. The user profile's place is looked up when it is first used.
    explicit Profiles(std::ostream& diagnostics = std::cerr);
    // Handles point at the files; they are this object's, so it is neither copied nor moved.
    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;

    // A value, or with `app` nullopt the list of applications, with `key` nullopt the list of
    // the application's keys (PMERR_NOT_FOUND for what does not exist).
    Result<std::string> query(HINI ini, OptionalName app, OptionalName key);
    // Stores `value`; `value` nullopt deletes the key, `key` nullopt the application.
    Status write(HINI ini, OptionalName app, OptionalName key,
                 std::optional<std::string_view> value);

    Result<HINI> open(std::string path);
    // A change still held for the file is written first.
    Status close(HINI ini);

    // Holds are nested. While one is held, writes change the profiles at once but reach their
    // files only when the last hold is released, each file in one replacement: the window
    // system holds writes for the handling of one message, so that the settings a program
    // saves together are never found half old, half new. A held write that fails when it is
    // released is reported on the diagnostics; its call had already succeeded.
    void hold_writes();
    void release_writes();

private:
    static constexpr HINI kOpenedTag = 0x1E000000;

    // The file behind a handle, or nullptr.
    ProfileFile* file(HINI ini);

    std::ostream& diagnostics_;
    std::shared_ptr<ProfileFile> user_;                   // made on first use
    std::map<HINI, std::shared_ptr<ProfileFile>> opened_; // a file may have several handles
    HINI next_ = kOpenedTag | 1;
    int holds_ = 0;
};

} // namespace pm
