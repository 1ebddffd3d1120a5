// How the System gets its services: one small factory file per service, chosen by the build
// (the service's own file when its library is built, a stand-in that makes none otherwise).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pm {

class AtomTable;
class MemoryManager;
class Profiles;
class Clipboard;
class Drawing;
class ClassTable;

// The deleter travels with the pointer, so the System needs no service's full type.
template <class T>
using ServicePtr = std::unique_ptr<T, void (*)(T*)>;

ServicePtr<AtomTable> make_atom_table();
ServicePtr<MemoryManager> make_memory_manager();
ServicePtr<Profiles> make_profiles();
ServicePtr<Clipboard> make_clipboard();
ServicePtr<Drawing> make_drawing();

// Registers pm's own window classes (WC_FRAME, WC_SCROLLBAR...) in a new System's table;
// registers none in a build without the controls library.
void register_control_classes(ClassTable& classes);
// Registers WC_MLE; none in a build without the edit control's library.
void register_edit_control_class(ClassTable& classes);
// Registers WC_MENU; none in a build without the menus' library.
void register_menu_classes(ClassTable& classes);

// Hands another program's clipboard change to the clipboard service; without one it is
// dropped. The one place that knows whether the service exists.
void deliver_desktop_clipboard(Clipboard* clipboard, std::optional<std::string> utf8_lf);

} // namespace pm
