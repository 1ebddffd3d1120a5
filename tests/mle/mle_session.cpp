// The edit control's test fixture.
#include "mle_session.h"

#include "gfx/png_file.h"

#include "mle/view.h"

namespace pm::mle::testing {

namespace {

// Gives each test a fresh owner window with one edit control in it and keeps a log of what the
// owner is told. The owner's window procedure appends to a single static log, which the
// constructor and load() empty after their own set-up, so a test finds only what its own actions
// caused. Positions start in the control's coordinates, y up, and are mapped to the desktop for
// input or to the owner's pixel rows for reading back.
constexpr PCSZ kOwnerClass = "MleOwner";

MRESULT EXPENTRY owner_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL || msg == WM_CHAR) {
        OwnerMessage m{msg, mp1, mp2};
        // The structure belongs to the sender of the notification, so it is copied while the
        // message is being handled; the logged mp2 is not to be followed later.
        if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == MLN_OVERFLOW)
            m.overflow = *static_cast<const MLEOVERFLOW*>(mp2);
        owner_log().push_back(m);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

std::vector<OwnerMessage>& owner_log() {
    static std::vector<OwnerMessage> log;
    return log;
}

std::vector<USHORT> notifications() {
    std::vector<USHORT> codes;
    for (const OwnerMessage& m : owner_log())
        if (m.msg == WM_CONTROL)
            codes.push_back(static_cast<USHORT>(SHORT2FROMMP(m.mp1)));
    return codes;
}

MleSession::MleSession(ULONG style) {
    owner_log().clear();
    WinRegisterClass(hab_, kOwnerClass, owner_proc, CS_SIZEREDRAW, 0);
    owner_ = WinCreateWindow(HWND_DESKTOP, kOwnerClass, "", WS_VISIBLE, 100, 100, kWidth, kHeight,
                             NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    mle_ = WinCreateWindow(owner_, WC_MLE, "", WS_VISIBLE | style, 0, 0, kWidth, kHeight, owner_,
                           HWND_TOP, kId, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, mle_);
    pump();
    owner_log().clear();
}

MleSession::~MleSession() {
    // The control is a child of the owner and goes with it. Windows go first, then the queue that
    // serves them, then the anchor block.
    WinDestroyWindow(owner_);
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
}

void MleSession::load(const std::string& text) {
    select(0, send(MLM_QUERYTEXTLENGTH));
    send(MLM_INSERT, MPFROMP(text.c_str()));
    select(0, 0);
    pump();
    owner_log().clear();
}

std::string MleSession::text() {
    // The extra byte is room for the terminating zero, which the returned count leaves out, so the
    // resize below drops it again.
    std::string out(static_cast<std::size_t>(WinQueryWindowTextLength(mle_)) + 1, '\0');
    const LONG n = WinQueryWindowText(mle_, static_cast<LONG>(out.size()), out.data());
    out.resize(static_cast<std::size_t>(n));
    return out;
}

Point MleSession::on_screen(LONG x, LONG y) const {
    POINTL p{x, y};
    WinMapWindowPoints(mle_, HWND_DESKTOP, &p, 1);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

Point MleSession::point_of(Ipt ipt) {
    MleState& s = state();
    // The index is empty when the row is not in view, and row 0 is then used; scroll `ipt` into
    // view before asking for its point.
    const auto index = screen_index(s, s.layout.row_of(ipt));
    const RECTL area = text_area(s);
    const LONG x = static_cast<LONG>(area.xLeft + s.layout.x_of(ipt) - s.x_offset + 1);
    const LONG y = row_top(s, index.value_or(0)) - s.metrics->line_height() / 2;
    return on_screen(x, y);
}

std::uint32_t MleSession::pixel(LONG x, LONG y) const {
    POINTL p{x, y};
    WinMapWindowPoints(mle_, owner_, &p, 1);
    const HeadlessHost::Window* w = host_.window(owner_);
    // Points outside the owner window give a value with the top byte set, which equals none of the
    // 0xRRGGBB colours the tests compare with.
    if (!w || p.x < 0 || p.y < 0 || p.x >= w->width || p.y >= w->height)
        return 0xFF000000;
    // Window y runs up but the pixel rows run down: in a window 300 high, y = 0 is row 299.
    return w->pixels[static_cast<std::size_t>(w->height - 1 - p.y) *
                         static_cast<std::size_t>(w->width) +
                     static_cast<std::size_t>(p.x)];
}

bool MleSession::write_picture(const char* path) const {
    const HeadlessHost::Window* w = host_.window(owner_);
    if (!w)
        return false;
    gfx::Bitmap picture({w->width, w->height});
    for (int y = 0; y < w->height; ++y)
        for (int x = 0; x < w->width; ++x)
            picture.set_pixel(x, y, w->pixels[static_cast<std::size_t>(y * w->width + x)]);
    return gfx::write_png(picture, path) == gfx::PngStatus::Ok;
}

} // namespace pm::mle::testing
