// The help window's navigation: places with Back and Forward, targets and focus, type-ahead and
// search.
#include "help/help_navigator.h"

#include "base/utf8.h"

namespace pm::help {

namespace {

void add_links(const Panel& panel, std::vector<Target>& out) {
    for (const Block& block : panel.blocks)
        for (const Span& span : block.spans)
            if (span.style == Span::Style::Link)
                out.push_back({span.target, 0, span.text});
}

// An entry whose panel the library lacks gets an empty title, not dropped, so target indices still
// match the contents entries.
std::string title_of(const HelpLibrary& library, PanelId id) {
    const Panel* p = library.find(id);
    return p ? p->title : std::string{};
}

} // namespace

bool HelpNavigator::go(Place place) {
    // Refused before anything changes. This check also lets rebuild_targets dereference find()
    // without a test of its own.
    if (place.view == View::Panel && !library_.find(place.panel))
        return false;
    // A list place compares by both fields, so a stray panel id would make the same list look like
    // a new place and add a Back entry.
    if (place.view != View::Panel)
        place.panel = 0;
    // place_ starts as Contents, so without this flag a first go to Contents would count as no
    // move and leave the targets unbuilt.
    if (!started_) {
        started_ = true;
        enter(place);
        return true;
    }
    if (place == place_)
        return true;
    back_.push_back(place_);
    forward_.clear();
    enter(place);
    return true;
}

bool HelpNavigator::back() {
    return step(back_, forward_);
}

bool HelpNavigator::forward() {
    return step(forward_, back_);
}

// With Back holding A, B and the window at C, a step back puts C on Forward, enters B and leaves A
// on Back.
bool HelpNavigator::step(std::vector<Place>& from, std::vector<Place>& to) {
    if (from.empty())
        return false;
    to.push_back(place_);
    const Place next = from.back();
    from.pop_back();
    enter(next);
    return true;
}

void HelpNavigator::enter(Place place) {
    place_ = place;
    prefix_.clear();
    rebuild_targets();
    // A list view starts on its first line, so Enter opens something at once; a panel starts
    // with no link focused, so Enter does not leave it by accident.
    focus_ = place_.view != View::Panel && !targets_.empty() ? 0 : -1;
}

void HelpNavigator::rebuild_targets() {
    targets_.clear();
    switch (place_.view) {
    case View::Panel: add_links(*library_.find(place_.panel), targets_); break;
    case View::Contents:
        for (const ContentsEntry& e : library_.contents)
            targets_.push_back({e.panel, e.depth, title_of(library_, e.panel)});
        break;
    case View::Index:
        for (const IndexEntry& e : library_.index)
            targets_.push_back({e.panel, 0, e.term});
        break;
    case View::Search:
        for (const PanelId id : search_panels(library_, query_))
            targets_.push_back({id, 0, title_of(library_, id)});
        break;
    }
}

void HelpNavigator::move_focus(int step) {
    const int n = static_cast<int>(targets_.size());
    if (n == 0)
        return;
    // Adding n before the second remainder keeps a backward step non-negative: with 3 targets,
    // focus 0 and step -1 give (-1 + 3) % 3 = 2.
    if (focus_ < 0)
        focus_ = step > 0 ? 0 : n - 1;
    else
        focus_ = ((focus_ + step) % n + n) % n;
}

void HelpNavigator::set_focus(int index) {
    if (index >= -1 && index < static_cast<int>(targets_.size()))
        focus_ = index;
}

bool HelpNavigator::follow_focus() {
    if (focus_ < 0)
        return false;
    return go({View::Panel, targets_[static_cast<std::size_t>(focus_)].panel});
}

bool HelpNavigator::set_prefix(std::string_view utf8_prefix) {
    if (!utf8_prefix.empty()) {
        const std::size_t i = index_match(library_.index, utf8_prefix);
        if (i == library_.index.size())
            return false;
        // The index entry's position serves as the target index, which holds in the index view
        // because rebuild_targets makes one target per entry in the same order.
        focus_ = static_cast<int>(i);
    }
    prefix_ = utf8_prefix;
    return true;
}

void HelpNavigator::set_query(std::string_view utf8_text) {
    // The new query must be stored first, since rebuild_targets searches with query_. The old
    // focus may lie beyond the new results, so it restarts at the first.
    query_ = utf8_text;
    rebuild_targets();
    focus_ = targets_.empty() ? -1 : 0;
}

} // namespace pm::help
