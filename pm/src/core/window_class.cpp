// Registered window classes: procedure, class styles and the size of each window's data.
#include "core/window_class.h"

namespace pm {

const WindowClass& ClassTable::add(std::string name, PFNWP proc, ULONG style, ULONG data_bytes) {
    auto& slot = classes_[name];
    if (!slot)
        slot = std::make_unique<WindowClass>();
    slot->name = std::move(name);
    slot->proc = proc;
    slot->style = style;
    slot->data_bytes = data_bytes;
    return *slot;
}

const WindowClass* ClassTable::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

} // namespace pm
