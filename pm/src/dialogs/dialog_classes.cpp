// The dialogs service: the classes of the message box's icon and the font dialog's preview.
#include "dialogs/dialog_classes.h"

#include "core/core.h"
#include "core/window_class.h"
#include "dialogs/font_dialog/font_preview.h"
#include "dialogs/message_box/message_icon.h"
#include "pm/pmwin.h"

namespace pm::dialogs {

DialogClasses::DialogClasses(Core& core) {
    ClassTable& classes = core.classes();
    classes.add(kMessageIconClass, message_icon_proc, 0, 0);
    classes.add(kFontPreviewClass, font_preview_proc, CS_SIZEREDRAW, 0);
}

} // namespace pm::dialogs
