// Registers pm's own control classes in a System's class table.
#pragma once

namespace pm {
class ClassTable;
}

namespace pm::controls {

// WC_FRAME, WC_TITLEBAR, WC_SCROLLBAR, the frame's own buttons and the standard controls
// (WC_STATIC, WC_BUTTON, WC_ENTRYFIELD, WC_SPINBUTTON, WC_LISTBOX). Called once by every new
// System, before any window exists.
void register_classes(ClassTable& classes);

} // namespace pm::controls
