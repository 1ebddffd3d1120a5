// What a dialog window keeps besides its frame's state: the frame's procedure and how the
// dialog ended.
#pragma once

#include "frame/frame.h"
#include "pm/pmdlg.h"

namespace pm::dialogs {

// A dialog is a frame: its state extends the frame's own, so the frame's code keeps working
// on it and both go with the window.
struct DialogState : controls::FrameState {
    explicit DialogState(const controls::FrameState& frame) : controls::FrameState(frame) {}

    PFNWP frame_proc = nullptr; // the frame's procedure that WinDefDlgProc passes on to
    bool dismissed = false;     // WinDismissDlg was called
    ULONG result = DID_ERROR;   // the first dismissal's result
};

// The dialog state of hwnd, or nullptr when hwnd is no dialog.
DialogState* dialog_state(HWND hwnd);

} // namespace pm::dialogs
