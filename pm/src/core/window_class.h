// Registered window classes: procedure, class styles and the size of each window's data.
#pragma once

#include "pm/pmtypes.h"

#include <map>
#include <memory>
#include <string>

namespace pm {

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;      // CS_ bits
    ULONG data_bytes = 0; // window data bytes beyond the QWL_USER slot
};

class ClassTable {
public:
    // Registering a name again updates that class for windows created from then on, as PM
    // lets a program re-register its own classes.
    const WindowClass& add(std::string name, PFNWP proc, ULONG style, ULONG data_bytes);
    // The class of that exact name (PM's names are case-sensitive), or nullptr.
    const WindowClass* find(const std::string& name) const;

private:
    // Records are kept for the Core's life: windows point at their class.
    std::map<std::string, std::unique_ptr<WindowClass>, std::less<>> classes_;
};

} // namespace pm
