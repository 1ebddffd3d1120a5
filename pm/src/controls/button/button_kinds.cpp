// The button's variants as a table indexed by primary style, and what a click does in each.
#include "controls/button/button.h"

#include "controls/control_support.h"
#include "pm/pmbutton.h"
#include "pm/pmdlgcode.h"

#include <array>
#include <vector>

namespace pm::controls {

namespace {

// Maps a button's primary style to its variant and carries out a completed click. Pointer, Space
// and BM_CLICK clicks from the window procedure all end in click_button, which reads the variant
// from the button's state: a push button posts a message to its owner and is done, while the
// others update their check if automatic and then send BN_CLICKED. Radio buttons find each other
// by walking the siblings and keeping the WS_GROUP group around the button.
constexpr ULONG kPushCode = DLGC_BUTTON | DLGC_PUSHBUTTON;
constexpr ULONG kCheckCode = DLGC_BUTTON | DLGC_CHECKBOX;
constexpr ULONG kRadioCode = DLGC_BUTTON | DLGC_RADIOBUTTON;

// Indexed by BS_PUSHBUTTON, BS_CHECKBOX, BS_AUTOCHECKBOX, BS_RADIOBUTTON, BS_AUTORADIOBUTTON.
constexpr std::array<ButtonKind, 5> kKinds{{
    {ButtonBehaviour::Push, AutoCheck::No, kPushCode, paint_push_button},
    {ButtonBehaviour::Check, AutoCheck::No, kCheckCode, paint_check_box},
    {ButtonBehaviour::Check, AutoCheck::Yes, kCheckCode, paint_check_box},
    {ButtonBehaviour::Radio, AutoCheck::No, kRadioCode, paint_radio_button},
    {ButtonBehaviour::Radio, AutoCheck::Yes, kRadioCode, paint_radio_button},
}};

ButtonState* state_of(HWND hwnd) {
    return control_state_as<ButtonState>(hwnd);
}

// hwnd and its siblings, in their order.
std::vector<HWND> siblings_of(HWND hwnd) {
    HWND first = hwnd;
    for (HWND prev = WinQueryWindow(first, QW_PREV); prev; prev = WinQueryWindow(prev, QW_PREV))
        first = prev;
    std::vector<HWND> siblings;
    for (HWND h = first; h; h = WinQueryWindow(h, QW_NEXT))
        siblings.push_back(h);
    return siblings;
}

// A sibling without a ButtonState counts as no radio button, so callers may dereference state_of
// for a window that passes.
bool is_radio(HWND hwnd) {
    const ButtonState* s = state_of(hwnd);
    return s && s->kind->behaviour == ButtonBehaviour::Radio;
}

// Clears the other radio buttons through set_check, so only those whose check really changes are
// redrawn, and none of them sends BN_CLICKED.
void check_alone_in_group(HWND hwnd) {
    for (const HWND other : group_of(siblings_of(hwnd), hwnd))
        if (is_radio(other))
            set_check(other, *state_of(other), other == hwnd ? 1 : 0);
}

// The message is posted, not sent, so the owner acts on it after the click has returned.
void push(HWND hwnd, Source source) {
    const ULONG msg = (WinQueryWindowULong(hwnd, QWL_STYLE) & BS_HELP) ? WM_HELP : WM_COMMAND;
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), msg, MPFROMSHORT(static_cast<SHORT>(id)),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, source == Source::Pointer ? TRUE : FALSE));
}

} // namespace

const ButtonKind& button_kind(ULONG style) {
    // The mask drops bits such as BS_DEFAULT and BS_HELP, which would otherwise push the index
    // past the five entries.
    const ULONG primary = style & BS_PRIMARYSTYLES;
    return primary < kKinds.size() ? kKinds[primary] : kKinds[BS_PUSHBUTTON];
}

USHORT set_check(HWND hwnd, ButtonState& s, USHORT check) {
    const USHORT old = s.check;
    // Any nonzero value becomes 1, so setting 2 on a checked button changes nothing and causes no
    // redraw.
    s.check = check ? 1 : 0;
    if (old != s.check)
        WinInvalidateRect(hwnd, nullptr, FALSE);
    return old;
}

LONG checked_index_in_group(HWND hwnd) {
    LONG index = 0;
    for (const HWND other : group_of(siblings_of(hwnd), hwnd)) {
        if (!is_radio(other))
            continue;
        if (state_of(other)->check)
            return index;
        // Only radio buttons are counted: in a group of a text, an unchecked radio button and a
        // checked one, the result is 1.
        ++index;
    }
    return -1;
}

void click_button(HWND hwnd, Source source) {
    ButtonState* s = state_of(hwnd);
    if (!s)
        return;
    switch (s->kind->behaviour) {
    case ButtonBehaviour::Push: push(hwnd, source); return;
    case ButtonBehaviour::Check:
        if (s->kind->auto_check == AutoCheck::Yes)
            set_check(hwnd, *s, s->check ? 0 : 1);
        break;
    case ButtonBehaviour::Radio:
        if (s->kind->auto_check == AutoCheck::Yes)
            check_alone_in_group(hwnd);
        break;
    }
    // This comes last: the owner already sees the new check, and s may be dangling once the call
    // returns.
    notify_owner(hwnd, BN_CLICKED);
}

} // namespace pm::controls
