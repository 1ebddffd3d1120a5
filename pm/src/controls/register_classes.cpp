// pm's own control classes as a service: registered in a Core's class table when installed.
#include "controls/register_classes.h"

#include "controls/button/button.h"
#include "controls/entryfield/entry_field.h"
#include "controls/frame/frame.h"
#include "controls/listbox/list_box.h"
#include "controls/scrollbar/scroll_bar.h"
#include "controls/spinbutton/spin_button.h"
#include "controls/static/static.h"
#include "core/core.h"
#include "core/window_class.h"
#include "pm/pmbutton.h"
#include "pm/pmentry.h"
#include "pm/pmframe.h"
#include "pm/pmlistbox.h"
#include "pm/pmscroll.h"
#include "pm/pmspin.h"
#include "pm/pmstatic.h"

namespace pm::controls {

StandardControls::StandardControls(Core& core) {
    ClassTable& classes = core.classes();
    // The frame redraws its border at every size and leaves its controls to draw themselves.
    classes.add(WC_FRAME, frame_proc, CS_FRAME | CS_SIZEREDRAW | CS_CLIPCHILDREN, 0);
    classes.add(WC_TITLEBAR, title_bar_proc, CS_SIZEREDRAW, 0);
    classes.add(kSysMenuButtonClass, sysmenu_button_proc, CS_SIZEREDRAW, 0);
    classes.add(kMinMaxClass, minmax_proc, CS_SIZEREDRAW, 0);
    classes.add(WC_SCROLLBAR, scroll_bar_proc, CS_SIZEREDRAW, 0);
    classes.add(WC_STATIC, static_proc, CS_SIZEREDRAW, 0);
    classes.add(WC_BUTTON, button_proc, CS_SIZEREDRAW, 0);
    classes.add(WC_ENTRYFIELD, entry_field_proc, CS_SIZEREDRAW, 0);
    classes.add(WC_SPINBUTTON, spin_button_proc, CS_SIZEREDRAW, 0);
    classes.add(WC_LISTBOX, list_box_proc, CS_SIZEREDRAW, 0);
}

} // namespace pm::controls
