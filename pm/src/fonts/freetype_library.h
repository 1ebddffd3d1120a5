// The FreeType library instance that every outline face of one FontRegistry is opened from.
#pragma once

#include <memory>

struct FT_LibraryRec_;

namespace pm::fonts {

class FreeTypeLibrary {
public:
    // nullptr inside when FreeType cannot start (out of memory): then every face fails to
    // open and fonts fall back to the built-in bitmap font.
    FreeTypeLibrary();
    // Its faces refer to the library handle: neither copied nor moved.
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_LibraryRec_* get() const { return library_.get(); }

private:
    struct Deleter {
        void operator()(FT_LibraryRec_* library) const;
    };
    std::unique_ptr<FT_LibraryRec_, Deleter> library_;
};

} // namespace pm::fonts
