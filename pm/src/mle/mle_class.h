// The WC_MLE window class: its window procedure and its registration in a System's classes.
#pragma once

#include "pm/pmtypes.h"

namespace pm {
class ClassTable;
}

namespace pm::mle {

MRESULT EXPENTRY mle_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Registers WC_MLE; called for every new System with pm's other public classes.
void register_mle_class(ClassTable& classes);

} // namespace pm::mle
