// The GPI's state: the presentation spaces and bitmaps behind their handles, and the fonts.
#pragma once

#include "gpi/handle_table.h"
#include "gpi/loaded_bitmap.h"
#include "gpi/presentation_space.h"
#include "pm/pmtypes.h"

#include <functional>

namespace pm::fonts {
class FontRegistry;
}

namespace pm::gpi {

// The drawing service owns one Gpi (a test may build its own); the API functions reach the
// current Core's through current_gpi() (gpi/drawing.h).
class Gpi {
public:
    // Where failures go for WinGetLastError; the System passes its own error store.
    using ErrorSink = std::function<void(ERRORID)>;

    explicit Gpi(fonts::FontRegistry& fonts, ErrorSink errors = {});
    ~Gpi();
    // Presentation spaces point at it: neither copied nor moved.
    Gpi(const Gpi&) = delete;
    Gpi& operator=(const Gpi&) = delete;

    fonts::FontRegistry& fonts() { return fonts_; }

    // A new presentation space over `target`; NULLHANDLE when the handle table is full.
    HPS create_space(PsTarget target);
    PresentationSpace* space(HPS hps) const { return spaces_.find(hps); }
    // False for a handle that names no presentation space.
    bool destroy_space(HPS hps);
    std::size_t live_spaces() const { return spaces_.live(); }

    HBITMAP add_bitmap(LoadedBitmap bitmap);
    LoadedBitmap* bitmap(HBITMAP hbm) const { return bitmaps_.find(hbm); }
    bool delete_bitmap(HBITMAP hbm);
    std::size_t live_bitmaps() const { return bitmaps_.live(); }

    // A failed call's reason, handed to the error sink.
    void report(ERRORID error);

private:
    fonts::FontRegistry& fonts_;
    ErrorSink errors_;
    HandleTable<PresentationSpace> spaces_{kPresentationSpaceKind};
    HandleTable<LoadedBitmap> bitmaps_{kBitmapKind};
};

} // namespace pm::gpi
