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

// The kind of top-level window, which decides how the desktop treats its host window. pm says
// whether a window is listed in the task list (Host::window_task_list); menus and dialogs are
// a proposed addition to the host interface (SdlHost::window_role).
enum class WindowRole {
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
    WindowRole role = WindowRole::Utility; // windows start without a task-list entry
    TopLevelId owner = 0;                  // for dialogs: the window they stay above
    Picture picture;
    Picture icon;

    bool shown() const { return visibility == Visibility::Shown; }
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
