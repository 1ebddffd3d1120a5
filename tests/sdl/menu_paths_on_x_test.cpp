// Every menu path of the program on a real X server, worked as a user works it: the pointer
// moved and the keys pressed and released through XTEST (xdotool without a target window), with
// or without a window manager. After each path the next typed key must reach the text view.
#include "clipboard_fixture.h"
#include "corvane_process.h"
#include "x_probe.h"
#include "x_screen.h"
#include "xvfb_server.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace corvane::test {
namespace {

// A loaded machine answers a key in well under a second.
constexpr Millis kPatience{5000};
// The colour of a selected menu item or title and of an active window's title bar.
constexpr std::uint32_t kHighlight = 0x000080;

// The longest run of highlight along a row or a column of a grab: its first and last coordinate
// on the screen.
struct Lit {
    int first = 0;
    int last = -1;
    int middle() const { return (first + last) / 2; }
    friend bool operator==(const Lit&, const Lit&) = default;
};

enum class Along { Row, Column };

std::optional<Lit> highlight_run(const ScreenPart& part, Along along, int at) {
    const bool vertical = along == Along::Column;
    const XPlace& p = part.place;
    const int from = vertical ? p.y : p.x, to = vertical ? p.y + p.height : p.x + p.width;
    Lit best, now;
    bool in = false;
    for (int i = from; i < to; ++i) {
        const bool lit = (vertical ? part.at(at, i) : part.at(i, at)) == kHighlight;
        if (lit && !in)
            now.first = i;
        if (lit)
            now.last = i;
        in = lit;
        if (lit && now.last - now.first > best.last - best.first)
            best = now;
    }
    if (best.last < best.first)
        return std::nullopt;
    return best;
}

struct Point {
    int x = 0;
    int y = 0;
};

// Where things are on the screen, learnt from the program's own drawing by the keyboard: the
// highlight of the selected title or item shows where it is.
struct Layout {
    XPlace frame;
    std::vector<Point> titles;     // Clip, Edit, Options, Help
    std::vector<Point> clip_items; // Select Clipboard, Mode, Save to clipboard, Exit
    std::vector<Point> slots;      // 1 to 9, 0
    std::vector<Point> modes;      // Normal, Prepend, Insert, Append, Automatic, User update
    Point system_menu;             // the frame's system-menu button
    Point view;                    // inside the text view
    // The right half of the status line (slot, modes, changed) with slot 1 to 9, 0 current,
    // as Ctrl and the digit left it.
    std::vector<ScreenPart> slot_status;
};

// One step of a path.
struct Keys {
    std::vector<std::string> keys; // xdotool key names, each pressed and released
};
struct Click {
    std::function<Point(const Layout&)> where;
    int button = 1;
};
struct Hover {
    std::function<Point(const Layout&)> where;
};
struct MenusShown {
    std::size_t count;
};
struct SelectionMoves {}; // Down moves the selection in the deepest menu: the menu works
struct WindowShown {
    std::string title;
};
struct WindowGone {
    std::string title;
};
struct AboveMain {
    std::string title;
};
struct CloseItem {
    std::string title; // the window whose system menu's Close is chosen
};
// Another program's text on the clipboard; the view has taken it in once the status line's
// position moved.
struct Outside {
    std::string text;
};
// The clipboard comes to read what `expected` makes of what the last path saved.
struct ClipboardReads {
    std::function<std::string(const std::string& saved)> expected;
};
// The next typed key reaches the view; what Save to clipboard then puts there, when given.
struct SavedReads {
    std::function<std::string(const std::string& saved, char last_marker, char marker)> expected;
};
struct SlotShown {
    int index; // into Layout::slot_status
};
struct ClipboardStill {
    std::string text; // read once: what a step must not have changed
};
using Step =
    std::variant<Keys, Click, Hover, MenusShown, SelectionMoves, WindowShown, WindowGone, AboveMain,
                 CloseItem, Outside, ClipboardReads, SavedReads, SlotShown, ClipboardStill>;

struct Path {
    std::string name;
    std::vector<Step> steps;
    bool desktop_keys_free = true; // false: a window manager may take the keys for itself
};

Point title(const Layout& l, int i) {
    return l.titles[std::size_t(i)];
}

class MenuPathsOnX : public OnPrivateX {
protected:
    void SetUp() override {
        OnPrivateX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        screen_ = XScreen::connect(*x_);
        ASSERT_TRUE(screen_);
        ASSERT_TRUE(xclip_write(*x_, "start"));
        SpawnOptions options;
        options.argv = {CORVANE_EXE};
        options.env = {x_->display_env(), "SDL_VIDEODRIVER=x11", "CORVANE_SCALE=1",
                       "HOME=" + folder_.path().string(),
                       "USER_INI=" + folder_.file("user-profile.ini")};
        std::string error;
        std::optional<ChildProcess> spawned = ChildProcess::spawn(options, error);
        ASSERT_TRUE(spawned) << error;
        program_.emplace(std::move(*spawned));
        std::optional<XPlace> frame;
        ASSERT_TRUE(eventually(
            [&] {
                frame = screen_->shown_window(kTitle);
                return frame && xclip_read(*x_).out == "start" && title_bar_drawn(*frame) &&
                       screen_->focused_name() == kTitle;
            },
            kStartPatience))
            << "the program's window did not come up with the keyboard";
        layout_.frame = *frame;
        saved_ = "start";
    }

    // The frame's title bar is drawn (active), so the program has taken its first steps.
    bool title_bar_drawn(const XPlace& frame) {
        const std::optional<ScreenPart> column =
            screen_->grab({frame.x + frame.width / 2, frame.y, 1, 40});
        return column && highlight_run(*column, Along::Column, frame.x + frame.width / 2);
    }

    bool send(std::vector<std::string> args) { return probe_->xdotool(std::move(args)); }
    bool keys(const std::vector<std::string>& names) {
        std::vector<std::string> args{"key", "--delay", "30"};
        args.insert(args.end(), names.begin(), names.end());
        return send(std::move(args));
    }
    bool move_to(Point p) { return send({"mousemove", std::to_string(p.x), std::to_string(p.y)}); }

    std::vector<XPlace> menus() { return screen_->menus(); }
    bool menus_become(std::size_t count) {
        return eventually([&] { return menus().size() == count; }, kPatience);
    }

    // The highlighted item of the topmost menu as it is now.
    std::optional<Lit> highlighted_item() {
        const std::vector<XPlace> shown = menus();
        if (shown.empty())
            return std::nullopt;
        const XPlace& menu = shown.back();
        const std::optional<ScreenPart> column =
            screen_->grab({menu.x + 6, menu.y, 1, menu.height});
        return column ? highlight_run(*column, Along::Column, menu.x + 6) : std::nullopt;
    }

    // The highlighted item of the topmost menu, waiting for it to differ from `not_this`.
    std::optional<Lit> selected_item(std::optional<Lit> not_this = std::nullopt) {
        std::optional<Lit> run;
        eventually(
            [&] {
                run = highlighted_item();
                return run && (!not_this || !(*run == *not_this));
            },
            kPatience);
        return run;
    }

    // The items of the topmost menu from the one selected now on, by Down.
    std::vector<Point> items_by_down(std::size_t count) {
        std::vector<Point> items;
        std::optional<Lit> run = selected_item();
        for (std::size_t i = 0; run && i < count; ++i) {
            items.push_back({menus().back().x + menus().back().width / 2, run->middle()});
            if (i + 1 < count) {
                EXPECT_TRUE(keys({"Down"}));
                run = selected_item(run);
            }
        }
        EXPECT_EQ(items.size(), count);
        return items;
    }

    // The selected title of the action bar on row y.
    std::optional<Lit> selected_title(int y, std::optional<Lit> not_this = std::nullopt) {
        std::optional<Lit> run;
        const XPlace& f = layout_.frame;
        eventually(
            [&] {
                const std::optional<ScreenPart> row = screen_->grab({f.x, y, f.width, 1});
                run = row ? highlight_run(*row, Along::Row, y) : std::nullopt;
                return run && (!not_this || !(*run == *not_this));
            },
            kPatience);
        return run;
    }

    // The system-menu button of a window: left of where its active title bar's colour starts.
    std::optional<Point> system_button(const XPlace& window) {
        const int x = window.x + window.width / 2;
        const std::optional<ScreenPart> column = screen_->grab({x, window.y, 1, 40});
        const std::optional<Lit> bar =
            column ? highlight_run(*column, Along::Column, x) : std::nullopt;
        if (!bar)
            return std::nullopt;
        const std::optional<ScreenPart> row =
            screen_->grab({window.x, bar->middle(), window.width, 1});
        for (int at = window.x; row && at < window.x + window.width; ++at)
            if (row->at(at, bar->middle()) == kHighlight)
                return Point{(window.x + 4 + at) / 2, bar->middle()};
        return std::nullopt;
    }

    // The status line's position field, at its left end: its text is the cursor's line and
    // column, redrawn when the cursor moves.
    XPlace position_field() const {
        const XPlace& f = layout_.frame;
        return {f.x + 8, f.y + f.height - 22, 90, 16};
    }

    void learn_layout() {
        Layout& l = layout_;
        ASSERT_TRUE(keys({"F10", "Down"}));
        ASSERT_TRUE(menus_become(1));
        const XPlace pull_down = menus().back();
        // The selected title is the highlight just above its pull-down.
        const std::optional<ScreenPart> above =
            screen_->grab({pull_down.x + 4, pull_down.y - 30, 1, 30});
        const std::optional<Lit> bar_rows =
            above ? highlight_run(*above, Along::Column, pull_down.x + 4) : std::nullopt;
        ASSERT_TRUE(bar_rows) << "no selected title above the pull-down";
        const int bar_y = bar_rows->middle();
        std::optional<Lit> title_run = selected_title(bar_y);
        ASSERT_TRUE(title_run);
        l.titles.push_back({title_run->middle(), bar_y});
        l.clip_items = items_by_down(4);
        ASSERT_TRUE(keys({"Down", "Right"})); // round to Select Clipboard, opened
        ASSERT_TRUE(menus_become(2));
        l.slots = items_by_down(10);
        ASSERT_TRUE(keys({"Escape", "Down", "Right"})); // Mode, opened
        ASSERT_TRUE(menus_become(2));
        l.modes = items_by_down(6);
        ASSERT_TRUE(keys({"Escape", "Escape"}));
        ASSERT_TRUE(menus_become(0));
        for (int i = 1; i < 4; ++i) {
            ASSERT_TRUE(keys({"Right"}));
            title_run = selected_title(bar_y, title_run);
            ASSERT_TRUE(title_run);
            l.titles.push_back({title_run->middle(), bar_y});
        }
        ASSERT_TRUE(keys({"Escape"}));
        const std::optional<Point> button = system_button(l.frame);
        ASSERT_TRUE(button);
        l.system_menu = *button;
        l.view = {l.frame.x + l.frame.width / 2, l.frame.y + l.frame.height / 2};
        learn_slot_status();
    }

    XPlace status_right() const {
        const XPlace& f = layout_.frame;
        return {f.x + f.width / 2, f.y + f.height - 22, f.width / 2 - 8, 16};
    }

    // The status line once it has settled: the same in two grabs more than one of the
    // program's 300 ms status polls apart, and not `before`.
    std::optional<ScreenPart> settled_status(const std::optional<ScreenPart>& before) {
        std::optional<ScreenPart> now = screen_->grab(status_right());
        eventually(
            [&] {
                std::this_thread::sleep_for(Millis(350));
                std::optional<ScreenPart> next = screen_->grab(status_right());
                const bool settled = next == now && next != before;
                now = std::move(next);
                return settled;
            },
            kPatience);
        return now != before ? now : std::nullopt;
    }

    // Each slot by its accelerator: all of them are still empty, and slot 0 keeps the text.
    void learn_slot_status() {
        std::optional<ScreenPart> shown = screen_->grab(status_right());
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(keys({"ctrl+" + std::to_string((i + 1) % 10)}));
            shown = settled_status(shown);
            ASSERT_TRUE(shown) << "the status line did not show slot " << (i + 1) % 10;
            layout_.slot_status.push_back(*shown);
        }
        ASSERT_TRUE(eventually([&] { return xclip_read(*x_).out == "start"; }, kPatience));
    }

    // The next typed key reaches the text view: typed there, it is in the text that Save to
    // clipboard puts on the desktop's clipboard.
    void next_key_reaches_the_view(char marker) {
        ASSERT_TRUE(send({"type", std::string(1, marker)}));
        // Off the menus: a menu that opens under the pointer takes its position as a hover.
        ASSERT_TRUE(move_to({0, 0}));
        // Save to clipboard: its mnemonic is Select Clipboard's too, the first of the two.
        ASSERT_TRUE(keys({"alt+c", "Down", "Down", "Return"}));
        std::string text;
        EXPECT_TRUE(eventually(
            [&] {
                text = xclip_read(*x_).out;
                return text.find(marker) != std::string::npos;
            },
            kPatience))
            << "the key '" << marker << "' did not reach the view: " << text;
        saved_ = text;
    }

    void walk(const Path& path, char marker) {
        const Layout& l = layout_;
        for (const Step& step : path.steps) {
            if (const auto* k = std::get_if<Keys>(&step)) {
                ASSERT_TRUE(keys(k->keys));
            } else if (const auto* c = std::get_if<Click>(&step)) {
                const Point p = c->where(l);
                ASSERT_TRUE(move_to(p));
                ASSERT_TRUE(send({"click", std::to_string(c->button)}));
            } else if (const auto* h = std::get_if<Hover>(&step)) {
                // Real motion: from beside the point onto it, as a hand moves the pointer.
                const Point p = h->where(l);
                ASSERT_TRUE(move_to({p.x - 8, p.y}));
                ASSERT_TRUE(move_to(p));
            } else if (const auto* m = std::get_if<MenusShown>(&step)) {
                ASSERT_TRUE(menus_become(m->count)) << menus().size() << " menus on show";
            } else if (std::holds_alternative<SelectionMoves>(step)) {
                const std::optional<Lit> before = highlighted_item();
                ASSERT_TRUE(keys({"Down"}));
                ASSERT_TRUE(selected_item(before)) << "the menu took no key";
            } else if (const auto* w = std::get_if<WindowShown>(&step)) {
                ASSERT_TRUE(eventually([&] { return screen_->shown_window(w->title).has_value(); },
                                       kPatience))
                    << w->title;
            } else if (const auto* g = std::get_if<WindowGone>(&step)) {
                ASSERT_TRUE(eventually([&] { return !screen_->shown_window(g->title); }, kPatience))
                    << g->title;
            } else if (const auto* a = std::get_if<AboveMain>(&step)) {
                EXPECT_TRUE(
                    eventually([&] { return screen_->stacked_above(a->title, kTitle); }, kPatience))
                    << a->title << " is not above the main window";
            } else if (const auto* close = std::get_if<CloseItem>(&step)) {
                std::optional<Point> button;
                ASSERT_TRUE(eventually(
                    [&] {
                        const std::optional<XPlace> window = screen_->shown_window(close->title);
                        button = window ? system_button(*window) : std::nullopt;
                        return button.has_value();
                    },
                    kPatience))
                    << close->title;
                ASSERT_TRUE(move_to(*button));
                ASSERT_TRUE(send({"click", "1"}));
                ASSERT_TRUE(menus_become(1));
                ASSERT_TRUE(keys({"c"}));
            } else if (const auto* o = std::get_if<Outside>(&step)) {
                const std::optional<ScreenPart> before = screen_->grab(position_field());
                ASSERT_TRUE(before);
                ASSERT_TRUE(xclip_write(*x_, o->text));
                EXPECT_TRUE(eventually([&] { return screen_->grab(position_field()) != before; },
                                       kPatience))
                    << "the view did not take in \"" << o->text << "\"";
            } else if (const auto* slot = std::get_if<SlotShown>(&step)) {
                EXPECT_TRUE(eventually(
                    [&] {
                        return screen_->grab(status_right()) ==
                               l.slot_status[std::size_t(slot->index)];
                    },
                    kPatience))
                    << "the status line does not show the slot chosen";
            } else if (const auto* still = std::get_if<ClipboardStill>(&step)) {
                EXPECT_EQ(xclip_read(*x_).out, still->text);
            } else if (const auto* r = std::get_if<ClipboardReads>(&step)) {
                const std::string expected = r->expected(saved_);
                std::string text;
                EXPECT_TRUE(eventually(
                    [&] {
                        text = xclip_read(*x_).out;
                        return text == expected;
                    },
                    kPatience))
                    << "the clipboard reads \"" << text << "\", not \"" << expected << "\"";
            } else if (const auto* s = std::get_if<SavedReads>(&step)) {
                const std::string before = saved_;
                const char last = last_marker_;
                next_key_reaches_the_view(marker);
                if (s->expected) {
                    EXPECT_EQ(saved_, s->expected(before, last, marker));
                }
            }
        }
    }

    pm::test::TempFolder folder_;
    std::unique_ptr<XScreen> screen_;
    std::optional<ChildProcess> program_;
    Layout layout_;
    std::string saved_; // what the last path's save put on the clipboard
    char last_marker_ = 0;
};

std::function<Point(const Layout&)> at_title(int i) {
    return [i](const Layout& l) { return title(l, i); };
}
std::function<Point(const Layout&)> at_clip_item(int i) {
    return [i](const Layout& l) { return l.clip_items[std::size_t(i)]; };
}
std::function<Point(const Layout&)> at_slot(int i) {
    return [i](const Layout& l) { return l.slots[std::size_t(i)]; };
}
std::function<Point(const Layout&)> at_mode(int i) {
    return [i](const Layout& l) { return l.modes[std::size_t(i)]; };
}

// Opens the Clip menu's cascade `item` (0 Select Clipboard, 1 Mode) in one of four ways.
enum class Open { Hover, Click, Right, Mnemonic };
std::vector<Step> open_cascade(int item, Open how) {
    const std::string mnemonic = item == 0 ? "s" : "m";
    switch (how) {
    case Open::Hover:
        return {Click{at_title(0)}, MenusShown{1}, Hover{at_clip_item(item)}, MenusShown{2}};
    case Open::Click:
        return {Click{at_title(0)}, MenusShown{1}, Click{at_clip_item(item)}, MenusShown{2}};
    case Open::Right: {
        std::vector<Step> steps{Keys{{"alt+c"}}, MenusShown{1}};
        if (item == 1)
            steps.push_back(Keys{{"Down"}});
        steps.push_back(Keys{{"Right"}});
        steps.push_back(MenusShown{2});
        return steps;
    }
    case Open::Mnemonic: return {Keys{{"F10", "c", mnemonic}}, MenusShown{2}};
    }
    return {};
}

std::vector<Step> then(std::vector<Step> first, std::vector<Step> more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The slot items, 1 to 9 and then 0, each chosen by click, mnemonic or Enter after its cascade
// was opened one of the four ways. A fresh slot puts its empty text on the clipboard; slot 0
// gives back the text the program started with, as saved before the first switch.
std::vector<Path> slot_paths(const std::string& slot0_text) {
    std::vector<Path> paths;
    const Open ways[] = {Open::Hover, Open::Click, Open::Right, Open::Mnemonic};
    for (int i = 0; i < 10; ++i) {
        const Open how = ways[i % 4];
        const std::string digit = std::to_string((i + 1) % 10);
        std::vector<Step> choose;
        if (i % 3 == 0)
            choose = {Click{at_slot(i)}};
        else if (i % 3 == 1)
            choose = {Keys{{digit}}};
        else
            choose = {Keys{std::vector<std::string>(std::size_t(i), "Down")}, Keys{{"Return"}}};
        // Right and the mnemonic select the first item; the pointer ways select none.
        if (i % 3 == 2 && (how == Open::Hover || how == Open::Click))
            choose.insert(choose.begin(), Keys{{"Down"}});
        const std::string expected = i == 9 ? slot0_text : "";
        paths.push_back({"slot " + digit,
                         then(then(open_cascade(0, how), choose),
                              {MenusShown{0}, SlotShown{i},
                               ClipboardReads{[expected](const std::string&) { return expected; }},
                               SavedReads{[expected](const std::string&, char, char m) {
                                   return expected + m;
                               }}})});
    }
    return paths;
}

std::vector<Path> mode_paths() {
    const auto choose = [](int i, Open how, bool by_click, std::string text,
                           std::function<std::string(const std::string&, char, char)> saved) {
        std::vector<Step> steps = open_cascade(1, how);
        if (by_click)
            steps.push_back(Click{at_mode(i)});
        else
            steps.push_back(Keys{{std::string(1, "npiaau"[i])}});
        steps.push_back(MenusShown{0});
        steps.push_back(Outside{text});
        steps.push_back(SavedReads{std::move(saved)});
        return steps;
    };
    return {
        {"mode Normal",
         choose(0, Open::Hover, true, "(N)",
                [](const std::string&, char, char m) { return "(N)" + std::string(1, m); })},
        {"mode Prepend",
         choose(1, Open::Click, false, "(P)",
                [](const std::string& s, char, char m) { return "(P)" + std::string(1, m) + s; })},
        // At the cursor, which the last typed key left just behind it.
        {"mode Insert", choose(2, Open::Right, true, "(I)",
                               [](const std::string& s, char last, char m) {
                                   const std::size_t cursor = s.find(last) + 1;
                                   return s.substr(0, cursor) + "(I)" + m + s.substr(cursor);
                               })},
        {"mode Append", choose(3, Open::Mnemonic, true, "(A)",
                               [](const std::string& s, char, char m) { return s + "(A)" + m; })},
        // Appended still, and written back at once: on the clipboard before any save.
        {"update Automatic",
         then(open_cascade(1, Open::Right),
              {Keys{{"Down", "Down", "Down", "Down", "Return"}}, MenusShown{0}, Outside{"(U)"},
               ClipboardReads{[](const std::string& s) { return s + "(U)"; }},
               SavedReads{[](const std::string& s, char, char m) { return s + "(U)" + m; }}})},
        {"update User",
         then(open_cascade(1, Open::Click),
              {Click{at_mode(5)}, MenusShown{0}, Outside{"(W)"}, ClipboardStill{"(W)"},
               SavedReads{[](const std::string& s, char, char m) { return s + "(W)" + m; }}})},
    };
}

// Opens a dialog from its menu, sees that it took the keyboard, and closes it one way.
enum class Close { Enter, Esc, Item };
// `typed` goes into the dialog before Enter (a text that Find finds).
Path dialog_path(const std::string& name, const std::string& title, std::vector<Step> open,
                 const std::vector<std::string>& typed, Close how) {
    std::vector<Step> steps = std::move(open);
    steps.push_back(WindowShown{title});
    steps.push_back(MenusShown{0});
    switch (how) {
    case Close::Enter:
        if (!typed.empty())
            steps.push_back(Keys{typed});
        steps.push_back(Keys{{"Return"}});
        break;
    case Close::Esc: steps.push_back(Keys{{"Escape"}}); break;
    case Close::Item: steps.push_back(CloseItem{title}); break;
    }
    steps.push_back(WindowGone{title});
    const char* how_name[] = {"Enter", "Esc", "its Close item"};
    return {name + " closed by " + how_name[int(how)], std::move(steps)};
}

std::vector<Path> menu_paths() {
    std::vector<Path> paths;
    const char* letters = "ceoh";
    const char* names[] = {"Clip", "Edit", "Options", "Help"};
    for (int i = 0; i < 4; ++i) {
        paths.push_back({std::string(names[i]) + " by Alt+" + letters[i],
                         {Keys{{std::string("alt+") + letters[i]}}, MenusShown{1}, SelectionMoves{},
                          Keys{{"Escape", "Escape"}}, MenusShown{0}}});
        paths.push_back({std::string(names[i]) + " by click",
                         {Click{at_title(i)}, MenusShown{1}, SelectionMoves{},
                          Keys{{"Escape", "Escape"}}, MenusShown{0}}});
    }
    paths.push_back(
        {"system menu by Alt+Space",
         {Keys{{"alt+space"}}, MenusShown{1}, SelectionMoves{}, Keys{{"Escape"}}, MenusShown{0}},
         false});
    paths.push_back({"system menu by click",
                     {Click{[](const Layout& l) { return l.system_menu; }}, MenusShown{1},
                      SelectionMoves{}, Keys{{"Escape"}}, MenusShown{0}}});
    const auto in_view = [](const Layout& l) { return l.view; };
    paths.push_back(
        {"context menu by right click",
         {Click{in_view, 3}, MenusShown{1}, SelectionMoves{}, Keys{{"Escape"}}, MenusShown{0}}});
    paths.push_back(
        {"context menu by Shift+F10",
         {Keys{{"shift+F10"}}, MenusShown{1}, SelectionMoves{}, Keys{{"Escape"}}, MenusShown{0}}});
    struct Dialog {
        const char* name;
        const char* title;
        std::vector<Step> open;
        std::vector<std::string> typed;
        bool enter_closes = true; // Replace has no default button; the help window's Enter
                                  // follows a link
    };
    const Dialog dialogs[] = {
        {"Find", "Find ", {Keys{{"alt+e", "f"}}}, {"s", "t", "alt+g"}},
        {"Replace", "Replace", {Click{at_title(1)}, MenusShown{1}, Keys{{"r"}}}, {}, false},
        {"Go to line", "GOTO LINE", {Keys{{"alt+e", "g"}}}, {}},
        {"Font", "Font", {Click{at_title(2)}, MenusShown{1}, Keys{{"f"}}}, {}},
        {"About", "About TOVRAK", {Keys{{"alt+h", "a"}}}, {}},
        {"Help window", "Corvane Clipboard Extensions", {Keys{{"alt+h", "g"}}}, {}, false},
    };
    for (const Dialog& d : dialogs)
        for (Close how : {Close::Enter, Close::Esc, Close::Item})
            if (how != Close::Enter || d.enter_closes)
                paths.push_back(dialog_path(d.name, d.title, d.open, d.typed, how));
    // The message box of a search that finds nothing closes, and the Find dialog stays above
    // the main window, which has the keyboard back; Find again brings the open dialog back to
    // the keyboard.
    paths.push_back({"Find with no match, its message box closed by Enter",
                     {Keys{{"alt+e", "f"}}, WindowShown{"Find "},
                      Keys{{"percent", "percent", "Return"}}, WindowShown{"Item not found"},
                      Keys{{"Return"}}, WindowGone{"Item not found"}, AboveMain{"Find "},
                      SavedReads{}, Keys{{"alt+e", "f"}}, Keys{{"Escape"}}, WindowGone{"Find "}}});
    return paths;
}

// The characters typed after each path, one of its own for each.
constexpr std::string_view kMarkers = "bdfghjkloqrtvwxyz123456789BDFGHJKLOQRTVWXYZCEMS@#&*+";

TEST_F(MenuPathsOnX, EveryPathWorksAndLeavesTheKeyboardWhereItBelongs) {
    ASSERT_NO_FATAL_FAILURE(learn_layout());
    const bool window_manager = std::getenv("CORVANE_DESKTOP_WM") != nullptr;
    std::vector<Path> paths = menu_paths();
    std::size_t next = 0;
    const auto walk_all = [&](const std::vector<Path>& table) {
        for (const Path& path : table) {
            if (window_manager && !path.desktop_keys_free)
                continue;
            ASSERT_LT(next, kMarkers.size());
            const char marker = kMarkers[next++];
            SCOPED_TRACE(path.name);
            ASSERT_NO_FATAL_FAILURE(walk(path, marker));
            if (!std::any_of(path.steps.begin(), path.steps.end(),
                             [](const Step& s) { return std::holds_alternative<SavedReads>(s); })) {
                ASSERT_NO_FATAL_FAILURE(next_key_reaches_the_view(marker));
            }
            last_marker_ = marker;
        }
    };
    walk_all(paths);
    ASSERT_FALSE(HasFatalFailure());
    walk_all(slot_paths(saved_));
    ASSERT_FALSE(HasFatalFailure());
    walk_all(mode_paths());
}

} // namespace
} // namespace corvane::test
