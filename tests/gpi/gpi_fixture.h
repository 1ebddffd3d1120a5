// Test fixture: a fresh Core with only the drawing service, and a memory presentation space
// over a small bitmap.
#pragma once

#include "core/core.h"
#include "font_files.h"
#include "fonts/face_catalog.h"
#include "fonts/font_registry.h"
#include "gfx/bitmap.h"
#include "gpi/drawing.h"
#include "gpi/window_ps.h"
#include "host/headless/headless_host.h"
#include "pixel_picture.h"
#include "pm/pmgpi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pm::gpi::testing {

using gfx::testing::Legend;
using gfx::testing::Picture;
using gfx::testing::picture;

// Fonts from the machine's configuration. Realising them is the slow part, so one registry
// serves every test of the program: it only caches fonts.
inline fonts::FontRegistry& installed_fonts() {
    static fonts::FontRegistry registry{fonts::FaceCatalog::system()};
    return registry;
}

// A Core with the drawing service alone, on the shared fonts: what the GPI calls work on. Its
// failures go to the Core's store, as the System's do.
class DrawingCore {
public:
    DrawingCore() {
        core_.install(std::make_unique<Drawing>(installed_fonts(),
                                                [this](ERRORID id) { core_.set_error(id); }));
    }
    Gpi& gpi() { return core_.service<Drawing>().gpi(); }
    // The last failure's reason, cleared.
    ERRORID take_error() { return core_.take_error(); }

private:
    Core core_{std::make_unique<HeadlessHost>()};
};

class GpiTest : public ::testing::Test {
protected:
    explicit GpiTest(Size size = {8, 6}) : bitmap_(size, 0x123456) {}
    void SetUp() override {
        hps_ = create_memory_ps(bitmap_);
        ASSERT_NE(hps_, NULLHANDLE);
    }
    void TearDown() override { destroy_ps(hps_); }

    // The last failure's reason, cleared.
    ERRORID last_error() { return core_.take_error(); }
    gfx::Rgb pixel(int x, int y_up) const { return bitmap_.pixel(x, bitmap_.height() - 1 - y_up); }

    DrawingCore core_;
    Gpi& gpi_ = core_.gpi();
    gfx::Bitmap bitmap_;
    HPS hps_ = NULLHANDLE;
};

} // namespace pm::gpi::testing
