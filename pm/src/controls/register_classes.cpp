// pm's own control classes as a service: registered in a Core's class table when installed.
#include "controls/register_classes.h"

#include "core/core.h"
#include "core/window_class.h"
#include "frame/frame.h"
#include "pm/pmframe.h"
#include "pm/pmscroll.h"
#include "scrollbar/scroll_bar.h"

namespace pm::controls {

StandardControls::StandardControls(Core& core) {
    ClassTable& classes = core.classes();
    // The frame redraws its border at every size and leaves its controls to draw themselves.
    classes.add(WC_FRAME, frame_proc, CS_FRAME | CS_SIZEREDRAW | CS_CLIPCHILDREN, 0);
    classes.add(WC_TITLEBAR, title_bar_proc, CS_SIZEREDRAW, 0);
    classes.add(kSysMenuButtonClass, sysmenu_button_proc, CS_SIZEREDRAW, 0);
    classes.add(kMinMaxClass, minmax_proc, CS_SIZEREDRAW, 0);
    classes.add(WC_SCROLLBAR, scroll_bar_proc, CS_SIZEREDRAW, 0);
}

} // namespace pm::controls
