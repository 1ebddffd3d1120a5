// The list box: ordered insertion and search, the LM_ messages, selection and what the owner
// hears of it, keys with type-ahead, the pointer and the scroll bar, and a long list.
#include "awkward_utf8.h"
#include "control_session.h"

#include "controls/listbox/list_box.h"
#include "pm/pmlistbox.h"
#include "pm/pmscroll.h"

namespace pm::testing {
namespace {

using controls::Case;
using controls::ListModel;
using controls::Match;
using controls::Order;

// Copies every item in index order, so a whole list can be compared at once.
std::vector<std::string> texts(const ListModel& m) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < m.count(); ++i)
        out.push_back(m.text(i));
    return out;
}

TEST(ListModel, SortedInsertionIsCaseBlindAndKeepsTheSelectionOnItsItem) {
    ListModel up;
    ListModel down;
    // Two spellings of one word test the case-blind order: they end up side by side, before "Helv"
    // in the ascending list and after it in the descending one.
    for (const char* t : {"Helv", "courier", "Times", "Courier", "arial"}) {
        up.insert_sorted(t, Order::Ascending);
        down.insert_sorted(t, Order::Descending);
    }
    EXPECT_EQ(texts(up),
              (std::vector<std::string>{"arial", "Courier", "courier", "Helv", "Times"}));
    EXPECT_EQ(texts(down),
              (std::vector<std::string>{"Times", "Helv", "courier", "Courier", "arial"}));
    // The selection has to follow the item and not the index: "Bitstream" goes in at 1 and pushes
    // "Helv" from 3 to 4, and removing item 0 brings it back to 3.
    up.select(3); // Helv
    up.insert_sorted("Bitstream", Order::Ascending);
    EXPECT_EQ(up.text(*up.selected()), "Helv");
    up.remove(0);
    EXPECT_EQ(up.text(*up.selected()), "Helv");
    // Removing the selected item itself leaves no selection; it does not pass to a neighbour.
    up.remove(*up.selected());
    EXPECT_EQ(up.selected(), std::nullopt);
}

TEST(ListModel, Search) {
    ListModel m;
    for (const char* t : {"Helvetica", "Courier", "Helv", "Tms Rmn", "courier new"})
        m.insert_at(m.count(), t);
    struct Q {
        const char* text;
        Match match;
        Case c;
        // The search begins behind this index and wraps around: "hel" after 0 finds 2, and after 2
        // it comes back to 0. With no value it begins at the first item.
        std::optional<std::size_t> after;
        std::optional<std::size_t> found;
    };
    // Case matters in the sensitive queries: "courier" passes over "Courier" at 1 and finds
    // "courier new" at 4.
    const Q queries[] = {
        {"helv", Match::Exact, Case::Blind, std::nullopt, 2},
        {"helv", Match::Exact, Case::Sensitive, std::nullopt, std::nullopt},
        {"hel", Match::Prefix, Case::Blind, std::nullopt, 0},
        {"hel", Match::Prefix, Case::Blind, 0, 2},
        {"hel", Match::Prefix, Case::Blind, 2, 0},
        {"courier", Match::Prefix, Case::Sensitive, std::nullopt, 4},
        {"rmn", Match::Substring, Case::Blind, std::nullopt, 3},
        {"zz", Match::Prefix, Case::Blind, std::nullopt, std::nullopt},
        {"", Match::Prefix, Case::Blind, 1, 2},
    };
    for (const Q& q : queries)
        EXPECT_EQ(m.search(q.text, q.match, q.c, q.after), q.found) << q.text;
}

constexpr USHORT kId = 600;

class ListBoxTest : public ControlSession {
protected:
    // Items are appended, so an item's index is its place in the braces. The default height of 100
    // is what the pixel test relies on for the top edge.
    HWND list(std::initializer_list<const char*> items, LONG cy = 100) {
        const HWND l = make(WC_LISTBOX, "", WS_TABSTOP, 10, 10, 160, cy, kId);
        for (const char* t : items)
            insert(l, t, LIT_END);
        return l;
    }
    // Returns the index the item landed at, or LIT_ERROR when the insertion was refused.
    SHORT insert(HWND l, const char* text, SHORT where) {
        return SHORT1FROMMR(WinSendMsg(l, LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(text)));
    }
    SHORT selection(HWND l) {
        return SHORT1FROMMR(WinSendMsg(l, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
    }
    SHORT top(HWND l) { return SHORT1FROMMR(WinSendMsg(l, LM_QUERYTOPINDEX, nullptr, nullptr)); }
    // The first parameter packs the index with the buffer's size, so texts longer than 63 bytes
    // come back cut. The zeroed buffer gives an empty string if nothing is written.
    std::string item(HWND l, SHORT i) {
        char buf[64] = {};
        WinSendMsg(l, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), buf);
        return buf;
    }
    controls::ListBoxState& state(HWND l) { return *control_state_as<controls::ListBoxState>(l); }
    // Gives the middle of a row counted from the top of the visible area, so it equals the item
    // index only while the list is not scrolled. Rows go down while y goes up, hence the
    // subtraction: for row 2 the point lies two and a half row heights below the top.
    Point row(HWND l, std::size_t visible_row) {
        const RECTL area = controls::rows_rect(state(l));
        return on_screen(l, area.xLeft + 20,
                         area.yTop - LONG(visible_row) * state(l).row_height -
                             state(l).row_height / 2);
    }
};

const Told kSelect{WM_CONTROL, kId, LN_SELECT};
const Told kEnter{WM_CONTROL, kId, LN_ENTER};

TEST_F(ListBoxTest, ItemMessages) {
    const HWND l = list({});
    EXPECT_EQ(insert(l, "Tms Rmn", LIT_SORTASCENDING), 0);
    EXPECT_EQ(insert(l, "Courier", LIT_SORTASCENDING), 0);
    // Sorts between the other two, so it gets index 1. After the next two inserts the order is
    // first, Courier, Helv, Tms Rmn, last.
    EXPECT_EQ(insert(l, "Helv", LIT_SORTASCENDING), 1);
    EXPECT_EQ(insert(l, "first", 0), 0);
    EXPECT_EQ(insert(l, "last", 99), 4) << "past the end appends";
    EXPECT_EQ(insert(l, nullptr, LIT_END), LIT_ERROR);
    EXPECT_EQ(insert(l, "x", -4), LIT_ERROR);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMCOUNT, nullptr, nullptr)), 5);
    EXPECT_EQ(item(l, 2), "Helv");
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(3), nullptr)), 7);
    // Index 5 is one past the last of five items, the nearest value that must be refused.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(5), nullptr)),
              LIT_ERROR);
    // Room for three characters and the terminator. The returned length, 3, leaves the terminator
    // out.
    char small[4] = {};
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMTEXT, MPFROM2SHORT(3, sizeof small), small)),
              3);
    EXPECT_STREQ(small, "Tms");
    WinSendMsg(l, LM_SETITEMTEXT, MPFROMSHORT(0), MPFROMP("renamed"));
    WinSendMsg(l, LM_SETITEMHANDLE, MPFROMSHORT(0), MPFROMLONG(77));
    EXPECT_EQ(item(l, 0), "renamed");
    EXPECT_EQ(LONGFROMMR(WinSendMsg(l, LM_QUERYITEMHANDLE, MPFROMSHORT(0), nullptr)), 77);
    // The answer is the number of items left. The indices move down by one, so the prefix search
    // below finds "Helv" at 1.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_DELETEITEM, MPFROMSHORT(0), nullptr)), 4);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_SEARCHSTRING, MPFROM2SHORT(LSS_PREFIX, LIT_FIRST),
                                      MPFROMP("he"))),
              1);
    WinSendMsg(l, LM_DELETEALL, nullptr, nullptr);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMCOUNT, nullptr, nullptr)), 0);
}

TEST_F(ListBoxTest, ItemTextsAreRepaired) {
    const HWND l = list({});
    for (const awkward_utf8::Row& row : awkward_utf8::kRows) {
        if (row.bytes.find('\0') != std::string::npos)
            continue; // an item's text is a C string
        // The returned index is used because skipped rows make the item index differ from the
        // table's row number.
        const SHORT i = insert(l, row.bytes.c_str(), LIT_END);
        EXPECT_EQ(item(l, i), row.repaired) << row.name;
    }
}

TEST_F(ListBoxTest, SelectItemTellsTheOwnerOfChangesOnly) {
    const HWND l = list({"a", "b", "c"});
    // Reading the notifications also empties the record, so this drops whatever was told during
    // setup.
    told();
    WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
    // The same item again: the selection does not change, so the owner must hear nothing.
    WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
    EXPECT_EQ(selection(l), 1);
    WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(FALSE));
    EXPECT_EQ(selection(l), 1) << "deselecting another item leaves it";
    WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMLONG(FALSE));
    EXPECT_EQ(selection(l), LIT_NONE);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(7), MPFROMLONG(TRUE))));
    // Two notifications for five messages: one for selecting item 1 and one for clearing the
    // selection. The repeat, the deselect of another item and the index out of range add none.
    EXPECT_EQ(told(), (std::vector<Told>{kSelect, kSelect}));
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndTypeAheadFindsByPrefix) {
    const HWND l = list({"Arial", "Courier", "Helv", "Helvetica", "System VIO", "Times"}, 60);
    WinSetFocus(HWND_DESKTOP, l);
    pump();
    struct Step {
        int vk;
        const char* typed;
        SHORT selected;
    };
    // The steps build on each other. With nothing selected the first Down goes to item 0. Typed
    // letters add up: "h" and "he" both stay on "Helv" at 2, and "helve" fits only "Helvetica" at
    // 3.
    const Step steps[] = {
        {VK_DOWN, nullptr, 0}, {VK_DOWN, nullptr, 1}, {VK_END, nullptr, 5}, {VK_UP, nullptr, 4},
        {VK_HOME, nullptr, 0}, {0, "h", 2},           {0, "e", 2},          {0, "lve", 3},
    };
    for (const Step& st : steps) {
        if (st.typed)
            host_.type(st.typed);
        else
            host_.key(st.vk);
        pump();
        EXPECT_EQ(selection(l), st.selected) << (st.typed ? st.typed : "key");
    }
    // The pause ends the typed text, so this "h" starts a new one. The search goes on from item 3,
    // finds no match in 4 and 5, wraps around and stops at "Helv".
    host_.advance(1500);
    host_.type("h");
    pump();
    EXPECT_EQ(selection(l), 2) << "after a pause a new text, looked for after the selection";
    host_.key(VK_PAGEDOWN);
    pump();
    // How far a page goes depends on the row height, so only the direction is checked, and that
    // the top row is not beyond the selection.
    EXPECT_GT(selection(l), 2);
    EXPECT_LE(SHORT(top(l)), selection(l));
    told();
    host_.key(VK_ENTER);
    pump();
    EXPECT_EQ(told(), (std::vector<Told>{kEnter}));
}

TEST_F(ListBoxTest, PointerSelectsAndDoubleClickEnters) {
    const HWND l = list({"one", "two", "three"});
    told();
    host_.click(row(l, 1));
    pump();
    EXPECT_EQ(selection(l), 1);
    host_.double_click(row(l, 2));
    pump();
    EXPECT_EQ(selection(l), 2);
    // Row 5 is below the three items, so the click hits empty space and must keep the old
    // selection.
    host_.click(row(l, 5));
    pump();
    EXPECT_EQ(selection(l), 2) << "below the last item selects nothing new";
    // The first click brings the focus and then selects. The double-click on another row selects
    // it with its first press and then enters; the last click adds nothing.
    EXPECT_EQ(told(),
              (std::vector<Told>{{WM_CONTROL, kId, LN_SETFOCUS}, kSelect, kSelect, kEnter}));
}

TEST_F(ListBoxTest, ThousandsOfItemsScrollByTheBarTheWheelAndSetTopIndex) {
    const HWND l = list({});
    for (int i = 0; i < 5000; ++i) {
        // Starting at 100000 gives all numbers six digits, so text order equals number order and
        // item i ends up at index i.
        const std::string t = "item " + std::to_string(100000 + i);
        insert(l, t.c_str(), LIT_SORTASCENDING);
    }
    const auto rows = controls::visible_rows(state(l));
    WinSendMsg(l, LM_SETTOPINDEX, MPFROMSHORT(4999), nullptr);
    // The top index stops where the last page is full, so asking for 4999 gives 5000 less the
    // visible rows. The bar must report the same position.
    EXPECT_EQ(top(l), SHORT(5000 - rows)) << "no further than a full last page";
    const HWND bar = WinWindowFromID(l, controls::kListScrollId);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr)), SHORT(5000 - rows));
    WinSendMsg(l, LM_SETTOPINDEX, MPFROMSHORT(10), nullptr);
    told();
    // Negative turns scroll toward the end. Two notches move the top from 10 to 16, three rows
    // each, and the owner is told once for both.
    host_.wheel(middle(l), -2);
    pump();
    EXPECT_EQ(top(l), 16);
    EXPECT_EQ(told(), (std::vector<Told>{{WM_CONTROL, kId, LN_SCROLL}}));
    RECTL r{};
    WinQueryWindowRect(bar, &r);
    // y = 3 is near the bar's lower end, since the origin is at the bottom; one click there moves
    // one row, from 16 to 17.
    host_.click(on_screen(bar, r.xRight / 2, 3)); // the down arrow
    pump();
    EXPECT_EQ(top(l), 17);
    WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(3000), MPFROMLONG(TRUE));
    EXPECT_LE(top(l), 3000);
    // Together with the check before it, this puts item 3000 between the top index and the last
    // visible row without fixing where in the view it lands.
    EXPECT_GT(top(l) + SHORT(rows), 3000) << "a selected item is scrolled into view";
    EXPECT_EQ(item(l, 3000), "item 103000");
}

TEST_F(ListBoxTest, RowsFollowTheFontInheritedFromTheOwner) {
    const HWND l = list({"a", "b", "c", "d", "e", "f", "g", "h"});
    const LONG before = state(l).row_height;
    const auto rows = controls::visible_rows(state(l));
    const char font[] = "24.Helv";
    // The font is set on the owner and not on the list, so a change in row height proves the
    // inheritance. The size passed includes the terminating zero.
    WinSetPresParam(owner_, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    pump();
    EXPECT_GT(state(l).row_height, before + 10);
    // The list keeps its height, so taller rows mean fewer of them.
    EXPECT_LT(controls::visible_rows(state(l)), rows);
}

TEST_F(ListBoxTest, Look) {
    const HWND l = list({"Courier", "Helv", "System Proportional", "Tms Rmn"});
    WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
    WinSetFocus(HWND_DESKTOP, l);
    pump();
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    save_picture("list_box_looks");
    const RECTL area = controls::rows_rect(state(l));
    const LONG h = state(l).row_height;
    // Sampled near the right end of the row, away from these short texts, so the pixel is
    // background. Row 1 has its middle one and a half row heights below the top.
    EXPECT_EQ(pixel(owner_, l, area.xRight - 3, area.yTop - h - h / 2), 0x000080U)
        << "the second row is selected";
    EXPECT_EQ(pixel(owner_, l, area.xRight - 3, area.yTop - h / 2), 0xFFFFFFU);
    // The list is 100 high, so y = 99 is its topmost row and this is the upper left corner.
    EXPECT_EQ(pixel(owner_, l, 0, 99), 0x808080U) << "the sunken border";
}

} // namespace
} // namespace pm::testing
