// The button class (WC_BUTTON): its state, the table of its variants, painting and procedure.
#pragma once

#include "core/control_state.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

namespace pm::controls {

struct ButtonState;

enum class ButtonBehaviour { Push, Check, Radio };
enum class AutoCheck { No, Yes };
enum class Source { Keyboard, Pointer };

// One variant of the button, chosen by the primary style (BS_PUSHBUTTON, BS_CHECKBOX...).
struct ButtonKind {
    ButtonBehaviour behaviour;
    AutoCheck auto_check; // a click sets the check itself
    ULONG dialog_code;    // WM_QUERYDLGCODE's answer (DLGC_DEFAULT added for BS_DEFAULT)
    void (*paint)(HWND hwnd, HPS hps, const ButtonState& s);
};

// The variant of a style; an unknown primary style is a push button.
const ButtonKind& button_kind(ULONG style);

// The state of one button, kept in its window record. Its style bits are read from the
// window whenever needed, since BM_SETDEFAULT and WinSetWindowBits change them.
struct ButtonState : ControlState {
    const ButtonKind* kind = nullptr; // from the primary style at creation
    USHORT check = 0;                 // check boxes and radio buttons: 0 or 1
    bool hilite = false;              // shown pushed in
    bool pointer_down = false;        // button 1 went down on it and is still down
    bool space_down = false;          // the Space key went down on it and is still down
    bool focused = false;             // it has the keyboard focus (the focus rectangle)
};

MRESULT EXPENTRY button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// What a completed click does: a push button's command or help, a check box's or radio
// button's check (for the auto styles) and BN_CLICKED. The owner may destroy the button
// meanwhile.
void click_button(HWND hwnd, Source source);

// Sets a check box's or radio button's check and redraws it; returns the old state.
USHORT set_check(HWND hwnd, ButtonState& s, USHORT check);
// Radio buttons: the 0-based index of the checked radio button of hwnd's group, or -1.
LONG checked_index_in_group(HWND hwnd);

void paint_push_button(HWND hwnd, HPS hps, const ButtonState& s);
void paint_check_box(HWND hwnd, HPS hps, const ButtonState& s);
void paint_radio_button(HWND hwnd, HPS hps, const ButtonState& s);

} // namespace pm::controls
