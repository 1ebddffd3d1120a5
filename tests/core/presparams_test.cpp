// Presentation parameters: inheritance through owner or parent, QPF_NOINHERIT, the attribute
// found, and WM_PRESPARAMCHANGED to the window and to the windows that inherit the value.
#include "fixture.h"

#include <cstring>

using namespace coretest;

namespace {

// Stores fonts and colours on windows and reads them back, directly and through inheritance. The
// helpers set a value or query a font. The tests build small trees of parents and owners around
// them, then compare the value found, the attribute it was found under, or the WM_PRESPARAMCHANGED
// messages a change sends down the tree. The tests of those messages set up earlier values before
// recording starts, so that only the change under test is logged.
class PresParams : public CoreTest {
protected:
    // The length passed includes the closing zero, so "8.Helv" is stored as 7 bytes. The cast is
    // needed only because the call takes a pointer to non-const data.
    void set_font(HWND w, const char* v) {
        ASSERT_TRUE(WinSetPresParam(w, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(v) + 1),
                                    const_cast<char*>(v)));
    }
    void set_color(HWND w, ULONG id, ULONG rgb) {
        ASSERT_TRUE(WinSetPresParam(w, id, sizeof rgb, &rgb));
    }
    // The value found for w (empty when none) and the attribute it was found under.
    std::pair<std::string, ULONG> font(HWND w, ULONG fs = 0) {
        char buf[64] = {};
        // A miss is reported as attribute 0, so a different start value shows whether the query
        // wrote anything.
        ULONG found = 123;
        const ULONG n = WinQueryPresParam(w, PP_FONTNAMESIZE, 0, &found, sizeof buf, buf, fs);
        // n counts the closing zero, so the text is one shorter. An n of 0 must not be
        // decremented: it is unsigned and would wrap to a huge length.
        return {std::string(buf, n ? n - 1 : 0), found};
    }
};

// frame ─ client ─ view; "dialog" has the desktop as parent but the client as owner.
TEST_F(PresParams, InheritanceFollowsOwnerElseParent) {
    HWND frame = make("frame");
    HWND client = make("client", frame);
    HWND view = make("view", client);
    // With the desktop as parent, the frame's font can reach this window only through its owner.
    HWND dialog = make("dialog", HWND_DESKTOP, WS_VISIBLE, {0, 0, 10, 10}, client);
    set_font(frame, "8.Helv");
    struct Case {
        HWND w;
        ULONG fs;
        std::string value;
    } cases[] = {
        {frame, 0, "8.Helv"},      {client, 0, "8.Helv"}, // from its parent
        {view, 0, "8.Helv"},                              // two levels up
        {dialog, 0, "8.Helv"}, // from its owner, the client, then the client's parent
        {view, QPF_NOINHERIT, ""}, {frame, QPF_NOINHERIT, "8.Helv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(font(c.w, c.fs).first, c.value) << name_of(c.w) << " fs=" << c.fs;
    set_font(client, "12.Courier");
    EXPECT_EQ(font(view).first, "12.Courier") << "the nearest value wins";
    EXPECT_EQ(font(frame).first, "8.Helv");
}

TEST_F(PresParams, QueryReportsTheAttributeFoundAndTruncates) {
    HWND w = make("w");
    // The background is set by colour index only, not as PP_BACKGROUNDCOLOR. The second query
    // below relies on that.
    set_color(w, PP_BACKGROUNDCOLORINDEX, 15);
    set_color(w, PP_FOREGROUNDCOLOR, 0x112233);
    ULONG found = 0, value = 0;
    // id1 first: when both are there, id1 is the one found.
    EXPECT_EQ(WinQueryPresParam(w, PP_FOREGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, &found,
                                sizeof value, &value, 0),
              4u);
    EXPECT_EQ(found, PP_FOREGROUNDCOLOR);
    EXPECT_EQ(value, 0x112233u);
    // id1 is not set here, so the query falls back to id2. The caller needs the attribute found to
    // know that 15 is a colour index and not an RGB value.
    EXPECT_EQ(WinQueryPresParam(w, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, &found,
                                sizeof value, &value, 0),
              4u);
    EXPECT_EQ(found, PP_BACKGROUNDCOLORINDEX);
    EXPECT_EQ(value, 15u);
    set_font(w, "10.System Proportional");
    char small[4] = {};
    // The return value is the number of bytes copied, not the full length. The four bytes hold no
    // closing zero, so the string below must be built with an explicit length.
    EXPECT_EQ(WinQueryPresParam(w, PP_FONTNAMESIZE, 0, nullptr, sizeof small, small, 0), 4u);
    EXPECT_EQ(std::string(small, 4), "10.S");
    EXPECT_EQ(WinQueryPresParam(w, PP_BORDERCOLOR, 0, &found, sizeof value, &value, 0), 0u);
    EXPECT_EQ(found, 0u);
}

// The status line reads its own background only: a value inherited from the frame does not
// count for it when it asks with QPF_NOINHERIT.
TEST_F(PresParams, NoInheritSeesOnlyTheWindowsOwnValue) {
    HWND frame = make("frame");
    // The frame is both parent and owner, so inheritance would find the colour by either route.
    // Only the flag prevents it.
    HWND status = make("status", frame, 0, {0, 0, 10, 10}, frame);
    set_color(frame, PP_BACKGROUNDCOLOR, 0xFF0000);
    ULONG color = 15, found = 0;
    EXPECT_EQ(WinQueryPresParam(status, PP_BACKGROUNDCOLOR, 0, &found, sizeof color, &color,
                                QPF_NOINHERIT),
              0u);
    // After a miss the caller's buffer is unchanged, so a default put there beforehand survives.
    EXPECT_EQ(color, 15u);
    EXPECT_EQ(WinQueryPresParam(status, PP_BACKGROUNDCOLOR, 0, &found, sizeof color, &color, 0),
              4u);
    EXPECT_EQ(color, 0xFF0000u);
}

TEST_F(PresParams, ChangeReachesTheWindowAndOnlyTheChildrenThatInherit) {
    HWND frame = make("frame");
    HWND client = make("client", frame);
    HWND view = make("view", client);
    HWND own = make("own", frame);
    HWND under_own = make("under_own", own);
    // This is set before recording starts, so its own notification is not part of the log.
    set_font(own, "9.Tms Rmn");
    (void)view;
    (void)under_own;
    record_only({WM_PRESPARAMCHANGED});
    set_font(frame, "8.Helv");
    EXPECT_EQ(log(), (std::vector<Seen>{{"frame", WM_PRESPARAMCHANGED, PP_FONTNAMESIZE},
                                        {"client", WM_PRESPARAMCHANGED, PP_FONTNAMESIZE},
                                        {"view", WM_PRESPARAMCHANGED, PP_FONTNAMESIZE}}))
        << "own has its own value, so neither it nor its child hears of the frame's";
    clear_log();
    set_color(frame, PP_BACKGROUNDCOLOR, 1);
    // The font on own does not shield it from a colour: inheritance is decided for each attribute
    // separately.
    EXPECT_EQ(log().size(), 5u) << "all five windows inherit a colour nobody else set";
}

TEST_F(PresParams, AProcedureThatKeepsTheChangeStopsItsPropagation) {
    HWND frame = make("frame");
    HWND client = make("client", frame);
    make("view", client);
    // The handler gives a result of its own, and view then hears nothing. The message is thus
    // passed down by each window's default processing, not sent to the whole tree at once.
    on("client", WM_PRESPARAMCHANGED,
       [](HWND, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> { return MRFROMLONG(0); });
    record_only({WM_PRESPARAMCHANGED});
    set_font(frame, "8.Helv");
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"frame", WM_PRESPARAMCHANGED},
                                            {"client", WM_PRESPARAMCHANGED}}));
}

TEST_F(PresParams, RemoveFallsBackToTheInheritedValue) {
    HWND frame = make("frame");
    HWND client = make("client", frame);
    set_font(frame, "8.Helv");
    set_font(client, "12.Courier");
    record_only({WM_PRESPARAMCHANGED});
    // Removing a value changes what the window shows, so it is notified just as when a value is
    // set.
    ASSERT_TRUE(WinRemovePresParam(client, PP_FONTNAMESIZE));
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"client", WM_PRESPARAMCHANGED}}));
    EXPECT_EQ(font(client).first, "8.Helv");
    // The client still sees the frame's font, but it has none of its own left. Removal looks only
    // at the window's own values.
    EXPECT_FALSE(WinRemovePresParam(client, PP_FONTNAMESIZE));
    EXPECT_EQ(WinGetLastError(hab), PMERR_PRESPARAM_NOT_FOUND);
}

TEST_F(PresParams, CreationTakesAPresParamsBlock) {
    struct {
        ULONG cb;
        ULONG id;
        ULONG len;
        // cb counts the bytes after itself: 4 for id, 4 for len and 7 for the value, 15 in all.
        // The eighth byte of the array is not counted.
        char value[8];
    } block{4 + 4 + 7, PP_FONTNAMESIZE, 7, "8.Helv"}; // the value is "8.Helv" and its zero
    HWND w =
        WinCreateWindow(HWND_DESKTOP, "Rec", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, &block);
    ASSERT_TRUE(w);
    // QPF_NOINHERIT proves that the value was stored on the window itself.
    EXPECT_EQ(font(w, QPF_NOINHERIT).first, "8.Helv");
}

TEST_F(PresParams, BadArgumentsAreRefused) {
    HWND w = make("w");
    EXPECT_FALSE(WinSetPresParam(w, PP_FONTNAMESIZE, 4, nullptr));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_PARAMETER);
    ULONG v;
    // A return of 0 can also mean that nothing was found, so the error code is what identifies a
    // refusal.
    EXPECT_EQ(WinQueryPresParam(w, PP_FONTNAMESIZE, 0, nullptr, 4, &v, QPF_ID1COLORINDEX), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_FLAG);
    EXPECT_FALSE(WinSetPresParam(0x8000'0001, PP_FONTNAMESIZE, 4, &v));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND);
}

} // namespace
