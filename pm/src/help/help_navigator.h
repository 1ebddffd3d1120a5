// What the help window shows and how the user moves through it, without any drawing: the view,
// Back and Forward, the focused target, the index type-ahead and the search.
#pragma once

#include "help/help_library.h"

#include <string>
#include <vector>

namespace pm::help {

enum class View : std::uint8_t { Panel, Contents, Index, Search };

// Where the window is: a view, and for the panel view the panel.
struct Place {
    View view = View::Contents;
    PanelId panel = 0;

    bool operator==(const Place&) const = default;
};

// Something Tab reaches and Enter follows: a link of the panel, or a line of a list view.
struct Target {
    PanelId panel = 0;
    int depth = 0;     // the contents line's level (0 elsewhere)
    std::string label; // what a list line shows
};

class HelpNavigator {
public:
    explicit HelpNavigator(const HelpLibrary& library) : library_(library) {}

    const Place& place() const { return place_; }
    // Goes to a place; the one left goes on the Back list and Forward is forgotten. Going to
    // where the window already is changes nothing. A panel the library lacks is refused.
    bool go(Place place);
    bool can_go_back() const { return !back_.empty(); }
    bool can_go_forward() const { return !forward_.empty(); }
    bool back();
    bool forward();

    // The targets of the current view, in Tab order.
    const std::vector<Target>& targets() const { return targets_; }
    // The focused target's index, or -1 for none.
    int focus() const { return focus_; }
    // Tab (+1) and Shift+Tab (-1): the next target round the view; from none, the first or
    // the last.
    void move_focus(int step);
    void set_focus(int index);
    // Enter: goes to the focused target's panel; false when nothing is focused.
    bool follow_focus();

    // The index view's type-ahead: a prefix selects the first term that starts with it; one
    // that no term starts with is refused (false) and the prefix stays as it was. An empty
    // prefix is taken and leaves the focus where it is.
    const std::string& prefix() const { return prefix_; }
    bool set_prefix(std::string_view utf8_prefix);

    // The search view's query, kept when the view is left; the results follow every change,
    // case-blind over all panels.
    const std::string& query() const { return query_; }
    void set_query(std::string_view utf8_text);

private:
    void enter(Place place);
    // Back or Forward: the last place of `from` becomes the current one, which goes on `to`.
    bool step(std::vector<Place>& from, std::vector<Place>& to);
    void rebuild_targets();

    const HelpLibrary& library_;
    bool started_ = false; // the first go() has no place to leave
    Place place_;
    std::vector<Place> back_;
    std::vector<Place> forward_;
    std::vector<Target> targets_;
    int focus_ = -1;
    std::string prefix_;
    std::string query_;
};

} // namespace pm::help
