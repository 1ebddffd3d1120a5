// The dialogs service: the window classes of pm's own dialogs, registered when installed.
#pragma once

#include "core/service.h"

namespace pm {
class Core;
} // namespace pm

namespace pm::dialogs {

// Installed by the System before any window exists: registers the message box's icon and the
// font dialog's preview.
class DialogClasses : public Service {
public:
    explicit DialogClasses(Core& core);
};

} // namespace pm::dialogs
