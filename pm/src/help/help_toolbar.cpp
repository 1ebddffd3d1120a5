// The help window's row of push buttons: made once, placed along the client's top edge at a
// size their font asks for, and kept showing which of them work and which list view is shown.
#include "help/help_window.h"
#include "pm/pmbutton.h"
#include "windraw/spaces.h"

#include <algorithm>
#include <array>

namespace pm::help {

namespace {

constexpr std::array<const char*, kButtonCount> kButtonTexts{"Contents", "Index", "Search", "Back",
                                                             "Forward"};

bool shows_view_of(const HelpWindow& w, Button b) {
    const View v = w.nav.place().view;
    return (b == Button::Contents && v == View::Contents) ||
           (b == Button::Index && v == View::Index) || (b == Button::Search && v == View::Search);
}

bool button_works(const HelpWindow& w, Button b) {
    if (b == Button::Back)
        return w.nav.can_go_back();
    if (b == Button::Forward)
        return w.nav.can_go_forward();
    return true;
}

// The sizes of the row, from the font the buttons draw their texts in.
struct RowMetrics {
    LONG gap;       // between the buttons and round the row
    LONG height;    // of a button
    LONG widest;    // the widest button that the texts want
    LONG narrowest; // the narrowest that still shows a short word
};

RowMetrics row_metrics(HWND button) {
    const WindowSpace space(button);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(space.hps(), sizeof fm, &fm);
    LONG text_width = 0;
    for (const char* text : kButtonTexts) {
        POINTL box[TXTBOX_COUNT];
        GpiQueryTextBox(space.hps(), static_cast<LONG>(std::char_traits<char>::length(text)), text,
                        TXTBOX_COUNT, box);
        text_width = std::max(text_width, box[TXTBOX_CONCAT].x);
    }
    const LONG em = std::max<LONG>(1, fm.lAveCharWidth);
    return {std::max<LONG>(2, em / 2), fm.lMaxBaselineExt + fm.lMaxBaselineExt / 2,
            text_width + 2 * em, 5 * em};
}

} // namespace

HWND button_window(HWND client, Button b) {
    return WinWindowFromID(client, static_cast<USHORT>(kFirstButtonId + static_cast<int>(b)));
}

std::optional<Button> button_of(USHORT id) {
    if (id < kFirstButtonId || id >= kFirstButtonId + kButtonCount)
        return std::nullopt;
    return static_cast<Button>(id - kFirstButtonId);
}

void create_toolbar(HWND client) {
    for (int i = 0; i < kButtonCount; ++i)
        WinCreateWindow(client, WC_BUTTON, kButtonTexts[static_cast<std::size_t>(i)],
                        WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS, 0, 0, 0, 0, client,
                        HWND_TOP, static_cast<ULONG>(kFirstButtonId + i), nullptr, nullptr);
}

void layout_toolbar(HWND client, HelpWindow& w) {
    RECTL all{};
    WinQueryWindowRect(client, &all);
    const RowMetrics m = row_metrics(button_window(client, Button::Contents));
    // A narrow window narrows the buttons, down to a width that still shows a short word.
    const LONG width = std::clamp<LONG>((all.xRight - m.gap) / kButtonCount - m.gap, m.narrowest,
                                        std::max(m.narrowest, m.widest));
    w.toolbar_height = static_cast<int>(m.height + 2 * m.gap);
    for (int i = 0; i < kButtonCount; ++i)
        WinSetWindowPos(button_window(client, static_cast<Button>(i)), NULLHANDLE,
                        m.gap + i * (width + m.gap), all.yTop - m.gap - m.height, width, m.height,
                        SWP_MOVE | SWP_SIZE);
}

void update_toolbar(HWND client, const HelpWindow& w) {
    for (int i = 0; i < kButtonCount; ++i) {
        const auto b = static_cast<Button>(i);
        const HWND button = button_window(client, b);
        WinEnableWindow(button, button_works(w, b) ? TRUE : FALSE);
        // The button of the list view being shown stays pressed in.
        WinSendMsg(button, BM_SETHILITE, MPFROMLONG(shows_view_of(w, b) ? TRUE : FALSE), nullptr);
    }
}

} // namespace pm::help
