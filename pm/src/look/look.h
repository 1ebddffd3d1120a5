// PM's gray 3-D look, shared by every control: the colours and the bevels, arrows and glyphs
// drawn with them through GPI.
#pragma once

#include "pm/pmtypes.h"

namespace pm::look {

// RGB values of the system colours the controls draw with.
inline constexpr LONG kFace = 0xCCCCCC;        // pale gray of buttons, borders, the frame
inline constexpr LONG kLight = 0xFFFFFF;       // the lit top-left edges of a raised part
inline constexpr LONG kShadow = 0x808080;      // the shaded bottom-right edges
inline constexpr LONG kDark = 0x000000;        // outlines and glyphs
inline constexpr LONG kShaft = 0xE8E8E8;       // the scroll bar's shaft
inline constexpr LONG kActiveTitle = 0x000080; // the active title bar, dark blue
inline constexpr LONG kActiveTitleText = 0xFFFFFF;
inline constexpr LONG kInactiveTitle = 0xCCCCCC;
inline constexpr LONG kInactiveTitleText = 0x808080;
inline constexpr LONG kDisabledGlyph = 0x808080;
inline constexpr LONG kWindow = 0xFFFFFF; // a client's and an entry field's background
inline constexpr LONG kWindowText = 0x000000;
inline constexpr LONG kHilite = 0x000080; // selected text and list items
inline constexpr LONG kHiliteText = 0xFFFFFF;
inline constexpr LONG kDisabledText = 0x808080;

enum class Relief { Raised, Sunken };
enum class Direction { Up, Down, Left, Right };

// Every drawing helper takes a presentation space in RGB mode: this puts it there.
void use_rgb(HPS hps);

// Fills r (lower-left inclusive, upper-right exclusive) with an RGB colour.
void fill(HPS hps, const RECTL& r, LONG rgb);
// A 1-pixel line from a to b, both included.
void line(HPS hps, POINTL a, POINTL b, LONG rgb);
// The outline of r one pixel inside its edges: lit top and left, shaded bottom and right for
// Raised, the other way round for Sunken.
void bevel(HPS hps, const RECTL& r, Relief relief, LONG lit = kLight, LONG shaded = kShadow);
// A push button's face: filled with kFace, a dark outline at the bottom and right, a bevel
// inside it (reversed while pressed).
void button(HPS hps, const RECTL& r, Relief relief);
// The focus rectangle: a dotted outline just inside r, every other pixel drawn.
void focus_rect(HPS hps, const RECTL& r, LONG rgb = kDark);
// A solid triangle pointing `direction`, centred in r, as big as fits its smaller side.
void arrow(HPS hps, const RECTL& r, Direction direction, LONG rgb);

// Rectangle helpers in PM's coordinates.
inline RECTL inset(const RECTL& r, LONG by) {
    return {r.xLeft + by, r.yBottom + by, r.xRight - by, r.yTop - by};
}
inline LONG width(const RECTL& r) {
    return r.xRight - r.xLeft;
}
inline LONG height(const RECTL& r) {
    return r.yTop - r.yBottom;
}

} // namespace pm::look
