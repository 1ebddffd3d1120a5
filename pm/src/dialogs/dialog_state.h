// What a dialog window keeps besides its frame's state: the frame's procedure and how the
// dialog ended.
#pragma once

#include "controls/frame/frame.h"
#include "host/host.h"
#include "pm/pmdlg.h"

#include <memory>

namespace pm::dialogs {

// What one of pm's own dialogs (the font dialog) keeps while it is open.
struct DialogData {
    virtual ~DialogData() = default;
};

// A dialog is a frame: its state extends the frame's own, so the frame's code keeps working
// on it and both go with the window.
struct DialogState : controls::FrameState {
    explicit DialogState(const controls::FrameState& frame) : controls::FrameState(frame) {}

    PFNWP frame_proc = nullptr;           // the frame's procedure that WinDefDlgProc passes on to
    bool dismissed = false;               // WinDismissDlg was called
    ULONG result = DID_ERROR;             // the first dismissal's result
    WindowRole role = WindowRole::Dialog; // as the desktop knows it
    std::unique_ptr<DialogData> data;     // pm's own dialogs: their state, gone with the window
};

// The dialog state of hwnd, or nullptr when hwnd is no dialog.
DialogState* dialog_state(HWND hwnd);

template <class T>
T* dialog_data_as(HWND hwnd) {
    DialogState* s = dialog_state(hwnd);
    return s ? dynamic_cast<T*>(s->data.get()) : nullptr;
}

} // namespace pm::dialogs
