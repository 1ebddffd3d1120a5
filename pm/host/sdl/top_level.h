// What the SDL host knows of each top-level PM window: place, visibility, role, pixels, order.
#pragma once

#include "picture.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pm::sdl {

// The kind of SDL window a top-level PM window gets, from its role and its task-list entry.
enum class WindowKind {
    TaskListFrame, // a frame with FCF_TASKLIST: a taskbar entry with its title and icon
    Utility,       // any other top-level window: no taskbar entry
    Menu,          // a pop-up menu: above all, closed by pm when the user clicks elsewhere
    Dialog,        // kept above its owner
};

struct TopLevel {
    TopLevelId id = 0;
    Rect rect; // PM desktop coordinates
    Visibility visibility = Visibility::Hidden;
    std::string title;
    WindowRole role = WindowRole::Normal;
    TaskList task_list = TaskList::Absent; // windows start without a task-list entry
    TopLevelId owner = 0;                  // for dialogs: the window they stay above
    DesktopState state = DesktopState::Normal;
    FrameParts frame; // no title bar, no sizing border: a window the desktop does not size
    Picture picture;
    Picture icon;

    bool shown() const { return visibility == Visibility::Shown; }
    WindowKind kind() const {
        switch (role) {
        case WindowRole::Menu: return WindowKind::Menu;
        case WindowRole::Dialog:
        case WindowRole::ModalDialog: return WindowKind::Dialog;
        case WindowRole::Normal: break;
        }
        return task_list == TaskList::Listed ? WindowKind::TaskListFrame : WindowKind::Utility;
    }
};

class WindowTable {
public:
    // nullptr for an id pm never announced or already destroyed.
    TopLevel* find(TopLevelId id);
    const TopLevel* find(TopLevelId id) const;
    TopLevel& add(TopLevelId id, Rect rect);
    // Takes the record out of the table (and the order); null for an unknown id.
    std::unique_ptr<TopLevel> remove(TopLevelId id);

    void set_order(std::span<const TopLevelId> top_first, TopLevelId active);
    // Known windows, topmost first; windows pm has not placed in the order yet come last.
    std::vector<const TopLevel*> top_first() const;
    TopLevelId active() const { return active_; }

private:
    // Records are not moved once made: backends keep pointers to them during a call.
    std::map<TopLevelId, std::unique_ptr<TopLevel>> windows_;
    std::vector<TopLevelId> order_;
    TopLevelId active_ = 0;
};

} // namespace pm::sdl
