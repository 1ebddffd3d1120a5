// The help window through the headless host: links by Tab, Enter and click, Back and Forward,
// the index's type-ahead, the search, the placement kept in the profile, and what is drawn.
#include "help_session.h"

#include "pm/pmentry.h"
#include "pm/pmframe.h"
#include "pm/pmlistbox.h"
#include "pm/pmscroll.h"

#include <string>

namespace pm::testing {
namespace {

using help::Button;
using help::Place;
using help::View;

class HelpWindowTest : public HelpSession {
protected:
    void open_at(ULONG panel) {
        make_instance();
        WinSendMsg(instance_, HM_DISPLAY_HELP, MPFROMLONG(static_cast<LONG>(panel)), nullptr);
        pump();
    }
    void key(USHORT vk, Modifiers mods = Modifiers::None) {
        host_.key(vk, mods);
        pump();
    }
    // Whether the search field's whole text, and some, is selected: what typing then replaces.
    bool search_text_selected() const {
        const HWND field = help::input_field(help_client());
        const MRESULT sel = WinSendMsg(field, EM_QUERYSEL, nullptr, nullptr);
        const LONG length = WinQueryWindowTextLength(field);
        return length > 0 && SHORT1FROMMR(sel) == 0 && SHORT2FROMMR(sel) == length;
    }
    void click(Point at) {
        host_.click(at);
        pump();
    }
};

// The scroll bars a user sees in the window: visible ones among its descendants.
int visible_scroll_bars(HWND parent) {
    int n = 0;
    for (HWND w = WinQueryWindow(parent, QW_TOP); w != NULLHANDLE; w = WinQueryWindow(w, QW_NEXT)) {
        char name[16] = {};
        WinQueryClassName(w, sizeof name, name);
        if (WinIsWindowVisible(w) && std::string(name) == WC_SCROLLBAR)
            ++n;
        n += visible_scroll_bars(w);
    }
    return n;
}

TEST_F(HelpWindowTest, TabAndEnterFollowALinkThenBackAndForwardRetraceIt) {
    open_at(20);
    EXPECT_EQ(state()->nav.focus(), -1) << "a panel opens with no link framed";
    // Panel 20 has two links, 0 to panel 30 and 1 to panel 40. Focus starts at -1, so two Tabs
    // frame link 1.
    key(VK_TAB);
    key(VK_TAB);
    EXPECT_EQ(state()->nav.focus(), 1);
    key(VK_NEWLINE);
    EXPECT_EQ(place(), (Place{View::Panel, 40}));
    key(VK_BACKSPACE);
    EXPECT_EQ(place(), (Place{View::Panel, 20}));
    key(VK_RIGHT, Modifiers::Alt);
    EXPECT_EQ(place(), (Place{View::Panel, 40}));
    key(VK_LEFT, Modifiers::Alt);
    EXPECT_EQ(place(), (Place{View::Panel, 20}));
    // Shift+Tab from nothing framed goes round to the last link.
    key(VK_TAB, Modifiers::Shift);
    EXPECT_EQ(state()->nav.focus(), 1);
}

TEST_F(HelpWindowTest, AClickedLinkOpensItsPanelAndTheButtonsGoBackAndForward) {
    open_at(20);
    click(link_on_screen(0));
    EXPECT_EQ(place(), (Place{View::Panel, 30}));
    click(link_on_screen(0)); // "the slots", back to 20 as a new step
    EXPECT_EQ(place(), (Place{View::Panel, 20}));
    click(button_on_screen(Button::Back));
    EXPECT_EQ(place(), (Place{View::Panel, 30}));
    click(button_on_screen(Button::Back));
    EXPECT_EQ(place(), (Place{View::Panel, 20}));
    // The history is 20, 30, 20, and two steps back reach its first entry. The place alone cannot
    // tell that entry from the last, as both are panel 20, so the history itself is asked.
    EXPECT_FALSE(state()->nav.can_go_back());
    click(button_on_screen(Button::Back));
    EXPECT_EQ(place(), (Place{View::Panel, 20})) << "nothing before the first panel";
    click(button_on_screen(Button::Forward));
    EXPECT_EQ(place(), (Place{View::Panel, 30}));
    // A new step forgets what lay ahead.
    click(link_on_screen(0));
    EXPECT_FALSE(state()->nav.can_go_forward());
}

TEST_F(HelpWindowTest, ADoubleClickedLinkIsFollowedOnce) {
    // Each panel's link stands where the one before it stood, under the second press.
    write_library("CHAIN.HLP", ".corvane-help 1\n.panel 1 Same\n{2 next}\n.panel 2 Same\n{3 next}\n"
                               ".panel 3 Same\n{1 next}\n.end\n");
    HELPINIT hi = init_for("CHAIN.HLP");
    instance_ = WinCreateHelpInstance(hab_, &hi);
    WinSendMsg(instance_, HM_DISPLAY_HELP, MPFROMLONG(1), nullptr);
    pump();
    host_.double_click(link_on_screen(0));
    pump();
    // A second press taken as another click would follow panel 2's link as well and end on panel
    // 3.
    EXPECT_EQ(place(), (Place{View::Panel, 2}));
}

TEST_F(HelpWindowTest, TheIndexSelectsByTypeAheadAndOpensWithEnter) {
    open_at(20);
    key(0, Modifiers::Alt), host_.key(0, Modifiers::Alt, "i");
    pump();
    ASSERT_EQ(place().view, View::Index);
    host_.type("MA");
    pump();
    // The prefix keeps the letters as typed, while matching ignores case: "MA" selects "main
    // window".
    EXPECT_EQ(state()->nav.prefix(), "MA");
    EXPECT_EQ(state()->nav.targets()[std::size_t(state()->nav.focus())].label, "main window");
    host_.type("z"); // no term starts with "maz": the letter is not taken
    pump();
    EXPECT_EQ(state()->nav.prefix(), "MA");
    // While a prefix is there, Backspace removes its last letter. Two of them empty it, so that
    // "mo" starts afresh and selects "modes", which belongs to panel 30. Once that panel is open,
    // the same key means Back.
    key(VK_BACKSPACE);
    key(VK_BACKSPACE);
    host_.type("mo");
    pump();
    key(VK_NEWLINE);
    EXPECT_EQ(place(), (Place{View::Panel, 30}));
    key(VK_BACKSPACE);
    EXPECT_EQ(place().view, View::Index) << "Back returns to the index";
}

TEST_F(HelpWindowTest, SearchFindsEveryPanelCaseBlindAndOpensAResult) {
    open_at(20);
    host_.key(0, Modifiers::Alt, "s");
    pump();
    ASSERT_EQ(place().view, View::Search);
    host_.type("CLIPBOARD");
    pump();
    std::vector<ULONG> found;
    for (const help::Target& t : state()->nav.targets())
        found.push_back(t.panel);
    EXPECT_EQ(found, (std::vector<ULONG>{20, 1000})) << "title and text, in library order";
    key(VK_DOWN);
    key(VK_NEWLINE);
    EXPECT_EQ(place(), (Place{View::Panel, 1000}));
    host_.key(0, Modifiers::Alt, "s");
    pump();
    EXPECT_EQ(state()->nav.query(), "CLIPBOARD") << "the search keeps its words";
    EXPECT_TRUE(search_text_selected()) << "selected, so that typing replaces it";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), help::input_field(help_client()));
    host_.type("normal");
    pump();
    EXPECT_EQ(state()->nav.query(), "normal") << "typing replaced the words kept";
    found.clear();
    for (const help::Target& t : state()->nav.targets())
        found.push_back(t.panel);
    EXPECT_EQ(found, (std::vector<ULONG>{30}));
    host_.type("xyz");
    pump();
    EXPECT_EQ(state()->nav.query(), "normalxyz") << "once replaced, typing adds";
    EXPECT_TRUE(state()->nav.targets().empty());
    // Backspace over the selected words erases them whole.
    key(VK_NEWLINE);
    host_.key(0, Modifiers::Alt, "i");
    pump();
    host_.key(0, Modifiers::Alt, "s");
    pump();
    ASSERT_TRUE(search_text_selected());
    key(VK_BACKSPACE);
    EXPECT_EQ(state()->nav.query(), "");
    EXPECT_EQ(place().view, View::Search) << "still searching";
}

TEST_F(HelpWindowTest, TheContentsListsTheTreeAndOpensALine) {
    open_at(20);
    click(button_on_screen(Button::Contents));
    ASSERT_EQ(place().view, View::Contents);
    std::vector<int> depths;
    for (const help::Target& t : state()->nav.targets())
        depths.push_back(t.depth);
    EXPECT_EQ(depths, (std::vector<int>{0, 1, 2, 1, 0}));
    const HWND list = help::list_window(help_client());
    ASSERT_TRUE(WinIsWindowVisible(list)) << "the lines are a list box's";
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)), 5);
    char line[64] = {};
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(2, sizeof line), MPFROMP(line));
    EXPECT_STREQ(line, "        Merge modes") << "indented by its level";
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)), 2)
        << "the list box shows the focused line selected";
    key(VK_NEWLINE);
    EXPECT_EQ(place(), (Place{View::Panel, 30}));
    EXPECT_FALSE(WinIsWindowVisible(list)) << "a panel has no list";
}

// A click on a line selects it in the list box and moves the focus there; Enter in the list
// box opens it, and the keys go back to the window that shows the panel.
TEST_F(HelpWindowTest, TheListBoxSelectsByClickAndOpensByEnter) {
    open_at(20);
    click(button_on_screen(Button::Contents));
    const HWND list = help::list_window(help_client());
    SWP swp{};
    WinQueryWindowPos(list, &swp);
    click(on_screen(list, 20, swp.cy - 5));
    EXPECT_EQ(state()->nav.focus(), 0) << "the top line";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list);
    key(VK_DOWN);
    EXPECT_EQ(state()->nav.focus(), 1) << "the list box's own keys move the focus";
    key(VK_NEWLINE);
    EXPECT_EQ(place(), (Place{View::Panel, 20})) << "the second line of the contents";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), help_client());
}

// A list view scrolls in its list box; the frame's bar, which scrolls a panel, is not beside it.
TEST_F(HelpWindowTest, EveryViewShowsOneScrollBarWhichIsTheListBoxsInAList) {
    open_at(20);
    EXPECT_EQ(visible_scroll_bars(help_frame()), 1) << "a panel: the frame's";
    EXPECT_NE(WinWindowFromID(help_frame(), FID_VERTSCROLL), NULLHANDLE);
    const HWND frame_bar = state()->frame_bar;
    const struct {
        Button button;
        const char* name;
    } lists[] = {{Button::Contents, "contents"}, {Button::Index, "index"}};
    for (const auto& view : lists) {
        click(button_on_screen(view.button));
        EXPECT_EQ(visible_scroll_bars(help_frame()), 1) << view.name;
        EXPECT_EQ(WinWindowFromID(help_frame(), FID_VERTSCROLL), NULLHANDLE) << view.name;
        SWP frame{}, client{};
        WinQueryWindowPos(help_frame(), &frame);
        WinQueryWindowPos(help_client(), &client);
        EXPECT_GT(client.x + client.cx, frame.cx - 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL))
            << view.name << ": the client takes the bar's place";
    }
    click(button_on_screen(Button::Back));
    click(button_on_screen(Button::Back));
    ASSERT_EQ(place(), (Place{View::Panel, 20}));
    EXPECT_EQ(WinWindowFromID(help_frame(), FID_VERTSCROLL), frame_bar) << "a panel has it back";
    EXPECT_EQ(visible_scroll_bars(help_frame()), 1);
    // Closed in a list view, the window takes the bar that was off the frame with it.
    click(button_on_screen(Button::Index));
    key(VK_ESC);
    ASSERT_EQ(help_frame(), NULLHANDLE);
    EXPECT_FALSE(WinIsWindow(hab_, frame_bar));
}

TEST_F(HelpWindowTest, APanelTallerThanTheScrollBarsRangeScrollsWhole) {
    std::string big = ".corvane-help 1\n.panel 1 Long\n";
    // Enough items to make the panel more than twice as tall as 0x7FFF, the largest value a SHORT
    // holds. Scroll bar positions are SHORTs, so pixels cannot be passed to the bar unscaled; with
    // a shorter panel the checks below would not exercise the scaling.
    for (int i = 0; i < 4000; ++i)
        big += "- item " + std::to_string(i) + "\n";
    big += ".end\n";
    write_library("BIG.HLP", big);
    HELPINIT hi = init_for("BIG.HLP");
    instance_ = WinCreateHelpInstance(hab_, &hi);
    WinSendMsg(instance_, HM_DISPLAY_HELP, MPFROMLONG(1), nullptr);
    pump();
    const int content = help::content_height(help_client(), *state());
    ASSERT_GT(content, 0x7FFF * 2);
    key(VK_END);
    const int last = state()->scroll;
    // The last scroll offset falls short of the content height by about what the window shows,
    // hence the allowance of 1000.
    EXPECT_GT(last, content - 1000) << "End reaches the end";
    const HWND bar = WinWindowFromID(help_frame(), FID_VERTSCROLL);
    const MRESULT range = WinSendMsg(bar, SBM_QUERYRANGE, nullptr, nullptr);
    const SHORT top = SHORT2FROMMR(range);
    EXPECT_GT(top, 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr)), top);
    // The slider let go half-way shows the middle of the panel.
    WinSendMsg(help_client(), WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL),
               MPFROM2SHORT(top / 2, SB_SLIDERPOSITION));
    // Several pixels share one slider position, and top / 2 rounds down, so one percent is
    // allowed. If last were 65600 and top 32767, position 16383 would stand for about pixel 32799,
    // against an exact half of 32800.
    EXPECT_NEAR(state()->scroll, last / 2, last / 100);
}

TEST_F(HelpWindowTest, ItsSizeAndPlaceAreKeptInTheProfile) {
    open_at(20);
    WinSetWindowPos(help_frame(), NULLHANDLE, 111, 77, 420, 333, SWP_MOVE | SWP_SIZE);
    key(VK_ESC);
    EXPECT_EQ(help_frame(), NULLHANDLE) << "Esc closes the help window";
    // Opens a new help window, whose size and place can then only come from what the closed one
    // stored.
    WinSendMsg(instance_, HM_HELP_INDEX, nullptr, nullptr);
    SWP swp{};
    WinQueryWindowPos(help_frame(), &swp);
    EXPECT_EQ(swp.x, 111);
    EXPECT_EQ(swp.y, 77);
    EXPECT_EQ(swp.cx, 420);
    EXPECT_EQ(swp.cy, 333);
    // The system's close keeps it too, and leaves the application running.
    WinSetWindowPos(help_frame(), NULLHANDLE, 50, 60, 400, 300, SWP_MOVE | SWP_SIZE);
    host_.request_close(help_frame());
    pump();
    EXPECT_EQ(help_frame(), NULLHANDLE);
    QMSG qmsg{};
    // The default handling of a window's close posts WM_QUIT, which would end the application
    // along with its help. The filter looks for that message alone, and PM_NOREMOVE leaves the
    // queue as it was.
    EXPECT_FALSE(WinPeekMsg(hab_, &qmsg, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    WinSendMsg(instance_, HM_HELP_INDEX, nullptr, nullptr);
    WinQueryWindowPos(help_frame(), &swp);
    EXPECT_EQ(swp.x, 50);
    EXPECT_EQ(swp.cy, 300);
}

TEST_F(HelpWindowTest, APanelDrawsItsTitleTextAndLinksInTheirColours) {
    open_at(20);
    const HWND client = help_client();
    const help::HelpWindow& w = *state();
    // The pixels of link 0's run hold the link colour; the title's hold the heading colour.
    auto count = [&](std::uint32_t rgb, const help::LaidLine& l, const help::LaidRun& run) {
        int n = 0;
        // Layout rows count down from the top of the body and window rows count up, so row y is
        // found at top - y. The panel has just been opened and is not scrolled, so no offset is
        // needed.
        const int top = help::body_top(client, w);
        for (int x = run.x; x < run.x + run.width; ++x)
            for (int y = l.top; y < l.top + l.height; ++y)
                n += pixel(help_frame(), client, x, top - y) == rgb;
        return n;
    };
    const help::LaidLine& title = w.layout.lines.front();
    // The title is the layout's first line. Asking for more than 20 pixels shows that text was
    // drawn in the colour without depending on exact letter shapes.
    EXPECT_GT(count(0x205080, title, title.runs.front()), 20);
    bool saw_link = false;
    for (const help::LaidLine& l : w.layout.lines)
        for (const help::LaidRun& run : l.runs)
            if (run.link == 0) {
                EXPECT_GT(count(0x0050C0, l, run), 20) << run.text;
                saw_link = true;
            }
    EXPECT_TRUE(saw_link);
    // Long enough text wraps: the window narrowed, the panel takes more lines.
    const std::size_t wide = w.layout.lines.size();
    // Only SWP_SIZE is given, so the zeros do not move the window. The line count was copied
    // beforehand because w refers to the live state, which is laid out again at the new width.
    WinSetWindowPos(help_frame(), NULLHANDLE, 0, 0, 220, 400, SWP_SIZE);
    pump();
    EXPECT_GT(state()->layout.lines.size(), wide);
}

} // namespace
} // namespace pm::testing
