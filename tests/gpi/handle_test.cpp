// Handle checks on every call: bad, stale and foreign handles fail with PMERR_INVALID_HPS.
#include "gpi_fixture.h"

#include <functional>

namespace pm::gpi::testing {
namespace {

// The name serves the failure message. The lambda knows which value its API returns on failure,
// since these differ (zero, GPI_ERROR, CLR_ERROR, FM_ERROR and so on), so one loop can try calls
// of different signatures.
struct Call {
    const char* name;
    // Calls the API with `hps` and says whether it returned its failure value.
    std::function<bool(HPS)> failed;
};

// Well-formed arguments, so that the handle is what a call must object to. At namespace scope the
// lambdas need no capture.
const POINTL kPoint{1, 1};
const RECTL kRect{0, 0, 2, 2};

// A new call that takes an HPS needs a row here, since the handle test covers what this table
// lists and nothing else.
std::vector<Call> every_call() {
    // Static because the lambda that reads it runs after this function has returned.
    static const LONG kTable[] = {1, 0x010101};
    return {
        {"GpiCreateLogColorTable",
         [](HPS h) { return !GpiCreateLogColorTable(h, 0, LCOLF_INDRGB, 0, 2, kTable); }},
        {"GpiSetColor", [](HPS h) { return !GpiSetColor(h, CLR_RED); }},
        {"GpiQueryColor", [](HPS h) { return GpiQueryColor(h) == CLR_ERROR; }},
        {"GpiSetBackColor", [](HPS h) { return !GpiSetBackColor(h, CLR_RED); }},
        {"GpiQueryBackColor", [](HPS h) { return GpiQueryBackColor(h) == CLR_ERROR; }},
        {"GpiSetMix", [](HPS h) { return !GpiSetMix(h, FM_XOR); }},
        {"GpiQueryMix", [](HPS h) { return GpiQueryMix(h) == FM_ERROR; }},
        {"GpiSetBackMix", [](HPS h) { return !GpiSetBackMix(h, BM_OVERPAINT); }},
        {"GpiQueryBackMix", [](HPS h) { return GpiQueryBackMix(h) == BM_ERROR; }},
        {"GpiMove", [](HPS h) { return !GpiMove(h, &kPoint); }},
        {"GpiQueryCurrentPosition",
         [](HPS h) {
             POINTL p;
             return !GpiQueryCurrentPosition(h, &p);
         }},
        {"GpiLine", [](HPS h) { return GpiLine(h, &kPoint) == GPI_ERROR; }},
        {"GpiPolyLine", [](HPS h) { return GpiPolyLine(h, 1, &kPoint) == GPI_ERROR; }},
        {"GpiBox", [](HPS h) { return GpiBox(h, DRO_FILL, &kPoint, 0, 0) == GPI_ERROR; }},
        {"GpiSetPel", [](HPS h) { return GpiSetPel(h, &kPoint) == GPI_ERROR; }},
        {"GpiQueryPel", [](HPS h) { return GpiQueryPel(h, &kPoint) == CLR_NOINDEX; }},
        {"GpiCharStringAt", [](HPS h) { return GpiCharStringAt(h, &kPoint, 1, "x") == GPI_ERROR; }},
        {"GpiCharString", [](HPS h) { return GpiCharString(h, 1, "x") == GPI_ERROR; }},
        {"GpiQueryTextBox",
         [](HPS h) {
             POINTL box[TXTBOX_COUNT];
             return !GpiQueryTextBox(h, 1, "x", TXTBOX_COUNT, box);
         }},
        {"GpiCreateLogFont",
         [](HPS h) {
             // The record carries its right length: GpiCreateLogFont refuses a wrong one with
             // PMERR_INVALID_PARAMETER, and the test wants to see the handle's reason.
             FATTRS f{};
             f.usRecordLength = sizeof f;
             return GpiCreateLogFont(h, nullptr, 1, &f) == GPI_ERROR;
         }},
        {"GpiSetCharSet", [](HPS h) { return !GpiSetCharSet(h, LCID_DEFAULT); }},
        {"GpiQueryCharSet", [](HPS h) { return GpiQueryCharSet(h) == GPI_ALTERROR; }},
        {"GpiDeleteSetId", [](HPS h) { return !GpiDeleteSetId(h, 1); }},
        {"GpiQueryFontMetrics",
         [](HPS h) {
             FONTMETRICS m;
             return !GpiQueryFontMetrics(h, sizeof m, &m);
         }},
        {"GpiLoadBitmap",
         [](HPS h) { return GpiLoadBitmap(h, NULLHANDLE, 1, 0, 0) == NULLHANDLE; }},
        {"WinFillRect", [](HPS h) { return !WinFillRect(h, &kRect, CLR_RED); }},
        {"WinDrawText",
         [](HPS h) {
             RECTL r = kRect;
             return WinDrawText(h, 1, "x", &r, CLR_BLACK, CLR_WHITE, DT_LEFT) == 0;
         }},
        {"WinDrawBitmap",
         [](HPS h) { return !WinDrawBitmap(h, NULLHANDLE, nullptr, &kPoint, 0, 0, DBM_NORMAL); }},
    };
}

class HandleTest : public GpiTest {};

TEST_F(HandleTest, BadStaleAndForeignHandlesFailOnEveryCall) {
    const HPS stale = create_memory_ps(bitmap_);
    ASSERT_TRUE(destroy_ps(stale));
    const HPS reused = create_memory_ps(bitmap_); // takes the stale handle's slot
    // If the slot gave out the same handle value again, `stale` would name a live space and the
    // checks on it would be meaningless.
    ASSERT_NE(reused, stale);
    const HPS bad[] = {NULLHANDLE, 1, 0xFFFFFFFF, stale, 0x80010000 /* a window handle */};
    for (const Call& call : every_call())
        for (const HPS h : bad) {
            EXPECT_TRUE(call.failed(h)) << call.name << " with " << std::hex << h;
            // Reading the reason clears it, so each pair of call and handle must record its own
            // failure and cannot pass on the one before.
            EXPECT_EQ(last_error(), PMERR_INVALID_HPS) << call.name << " with " << std::hex << h;
        }
    // The fixture filled the bitmap with this colour, and `reused` is a live space on the same
    // bitmap, so a call that mistook the stale handle for it would leave pixels here.
    EXPECT_EQ(bitmap_, gfx::Bitmap(bitmap_.size(), 0x123456)) << "nothing was drawn";
    EXPECT_TRUE(destroy_ps(reused));
    EXPECT_FALSE(destroy_ps(reused));
    // Three spaces were made and two destroyed; the one left is the fixture's own, which TearDown
    // destroys.
    EXPECT_EQ(gpi_.live_spaces(), 1u);
}

TEST_F(HandleTest, NullPointersAreBadParameters) {
    // The handle is good in each call, so the reason must come from the argument. The list also
    // holds a negative length, -1 for GpiCharString, which is refused in the same way.
    const std::function<bool()> calls[] = {
        [&] { return !GpiMove(hps_, nullptr); },
        [&] { return !GpiQueryCurrentPosition(hps_, nullptr); },
        [&] { return GpiLine(hps_, nullptr) == GPI_ERROR; },
        [&] { return GpiBox(hps_, DRO_FILL, nullptr, 0, 0) == GPI_ERROR; },
        [&] { return GpiSetPel(hps_, nullptr) == GPI_ERROR; },
        [&] { return GpiQueryPel(hps_, nullptr) == CLR_NOINDEX; },
        [&] { return GpiCharStringAt(hps_, nullptr, 1, "x") == GPI_ERROR; },
        [&] { return GpiCharStringAt(hps_, &kPoint, 3, nullptr) == GPI_ERROR; },
        [&] { return GpiCharString(hps_, -1, "x") == GPI_ERROR; },
        [&] { return !GpiQueryTextBox(hps_, 1, "x", TXTBOX_COUNT, nullptr); },
        [&] { return GpiCreateLogFont(hps_, nullptr, 1, nullptr) == GPI_ERROR; },
        [&] { return !GpiQueryFontMetrics(hps_, 10, nullptr); },
        [&] { return !WinFillRect(hps_, nullptr, CLR_RED); },
        [&] { return WinDrawText(hps_, 1, "x", nullptr, CLR_BLACK, CLR_WHITE, 0) == 0; },
        [&] { return !WinDrawBitmap(hps_, NULLHANDLE, nullptr, &kPoint, 0, 0, 0); },
    };
    // The lambdas carry no names, so the position in the list tells which one failed: call 3 is
    // GpiBox.
    int i = 0;
    for (const auto& call : calls) {
        EXPECT_TRUE(call()) << "call " << i;
        EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER) << "call " << i;
        ++i;
    }
}

TEST(NoGpi, CallsFailWithoutACore) {
    // A plain TEST, because the fixture would build a Core. One still alive from another test
    // would change what the calls below do, so the test stops here.
    ASSERT_EQ(Core::current(), nullptr);
    gfx::Bitmap bitmap({2, 2});
    EXPECT_EQ(create_memory_ps(bitmap), NULLHANDLE);
    EXPECT_FALSE(destroy_ps(1));
    EXPECT_FALSE(GpiSetColor(1, CLR_RED));
    const RECTL r{0, 0, 2, 2};
    EXPECT_FALSE(WinFillRect(1, &r, CLR_RED));
    EXPECT_FALSE(GpiDeleteBitmap(1));
}

// The calls work on the current Core's GPI: a Gpi built beside it serves none of them.
TEST(GpiInstallation, CallsReachTheCurrentCoresGpiOnly) {
    DrawingCore core;
    // Built after the Core, so being the newest Gpi must not make it the one the calls use.
    Gpi bystander(installed_fonts());
    gfx::Bitmap bitmap({2, 2});
    const HPS hps = create_memory_ps(bitmap);
    ASSERT_NE(hps, NULLHANDLE);
    EXPECT_EQ(core.gpi().live_spaces(), 1u);
    EXPECT_EQ(bystander.live_spaces(), 0u);
    EXPECT_TRUE(destroy_ps(hps));
}

// The sink the drawing service was built with is the one place a failure goes.
TEST(GpiErrors, FailuresReachTheErrorSinkOnly) {
    // Declared before the Core, whose service holds a lambda that refers to it: locals are
    // destroyed in reverse order, so the list outlives the sink.
    std::vector<ERRORID> seen;
    Core core(std::make_unique<HeadlessHost>());
    core.install(
        std::make_unique<Drawing>(installed_fonts(), [&](ERRORID e) { seen.push_back(e); }));
    EXPECT_FALSE(GpiSetColor(NULLHANDLE, CLR_RED));
    gfx::Bitmap bitmap({2, 2});
    const HPS hps = create_memory_ps(bitmap);
    EXPECT_FALSE(GpiSetColor(hps, 99));
    EXPECT_EQ(seen, (std::vector<ERRORID>{PMERR_INVALID_HPS, PMERR_INVALID_COLOR}));
    // This sink keeps the reasons to itself, unlike the one in DrawingCore, which calls set_error,
    // so the Core's own store stays empty.
    EXPECT_EQ(core.take_error(), PMERR_OK);
    destroy_ps(hps);
}

} // namespace
} // namespace pm::gpi::testing
