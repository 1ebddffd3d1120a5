// Test fixture: a fresh Gpi with a memory presentation space over a small bitmap.
#pragma once

#include "font_files.h"
#include "fonts/face_catalog.h"
#include "fonts/font_registry.h"
#include "gfx/bitmap.h"
#include "gpi/gpi.h"
#include "gpi/window_ps.h"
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

class GpiTest : public ::testing::Test {
protected:
    explicit GpiTest(Size size = {8, 6}) : bitmap_(size, 0x123456) {}
    void SetUp() override {
        ASSERT_EQ(Gpi::current(), &gpi_);
        hps_ = create_memory_ps(bitmap_);
        ASSERT_NE(hps_, NULLHANDLE);
    }
    void TearDown() override { destroy_ps(hps_); }

    // The last failure's reason, cleared.
    ERRORID last_error() { return gpi_.take_last_error(); }
    gfx::Rgb pixel(int x, int y_up) const { return bitmap_.pixel(x, bitmap_.height() - 1 - y_up); }

    Gpi gpi_{installed_fonts()};
    gfx::Bitmap bitmap_;
    HPS hps_ = NULLHANDLE;
};

} // namespace pm::gpi::testing
