// Find, Find again, Replace and Go to line through the real program: the dialogs as the user
// works them, the search state they share, and what the view shows after each step.
#include "program_test.h"
#include "search/search_state.h"
#include "statusline/STATBAR.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

// The dialog handles and the search state are the program's own globals. A step therefore posts a
// command, and the next step, which runs with the dialog open, reads hwndFindDlg or hwndReplDlg
// afresh.
class Search : public ProgramTest {
protected:
    // A dialog's button as it reaches the dialog procedure, at once: for steps that go on
    // when the command is done.
    static void press(HWND hwndDlg, ULONG id) {
        WinSendMsg(hwndDlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    }
    // The user clicks a dialog's button: its command arrives once the step is over, so that a
    // message box it opens can be closed by the next step.
    static void click(HWND hwndDlg, ULONG id) {
        WinPostMsg(WinWindowFromID(hwndDlg, id), BM_CLICK, 0, 0);
    }
    static void check(HWND hwndDlg, ULONG id, BOOL on) {
        WinSendDlgItemMsg(hwndDlg, id, BM_SETCHECK, MPFROMSHORT(on), 0);
    }
    static std::string item_text(HWND hwndDlg, ULONG id) {
        // The terminating zero takes one place, so a text of more than 599 bytes would come back
        // cut.
        char text[600] = {};
        WinQueryDlgItemText(hwndDlg, id, sizeof text, text);
        return text;
    }
    // Closes the message box that is up with Enter.
    void close_box() { p_.host().key(VK_ENTER); }
    // `which` picks the offset: MLFQS_MINSEL the lower end, MLFQS_MAXSEL the upper,
    // MLFQS_CURSORSEL the end with the cursor. MLFQS_MINMAXSEL does not fit here, as its reply
    // packs two shorts.
    static LONG sel(ULONG which) {
        return LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMLONG(which), 0));
    }
};

TEST_F(Search, FindProposesASelectionOfTwoTo127Positions) {
    struct Case {
        std::string text;
        LONG anchor, cursor;
        std::string proposed;
    };
    const std::string long_line(130, 'w');
    // The order matters, since all cases share one run: the first leaves "bc" as the search text,
    // and the next two, with 1 and 128 positions selected, must still show it. In the fifth case
    // the line end counts as one position but is proposed as two characters.
    const Case cases[] = {
        {"abcdef", 1, 3, "bc"},
        {"abcdef", 2, 3, "bc"},    // one character: the previous text stays
        {long_line, 0, 128, "bc"}, // 128 positions: too long
        {long_line, 0, 127, long_line.substr(0, 127)},
        {"ab\ncd", 0, 5, "ab\r\ncd"},                    // the line end as the view hands it out
        {"\xC3\xA9\xC3\xA9x", 0, 2, "\xC3\xA9\xC3\xA9"}, // characters, not bytes
    };
    std::vector<std::function<void()>> steps;
    for (const Case& c : cases) {
        // c is a reference into `cases`, which lives until run returns, so the steps may still use
        // it after the loop is over.
        steps.push_back([&] {
            set_view_text(c.text, c.anchor, c.cursor);
            post_command(IDM_FIND);
        });
        steps.push_back([&] {
            // A failed ASSERT leaves this step only; the steps after it still run.
            ASSERT_NE(hwndFindDlg, NULLHANDLE);
            EXPECT_EQ(std::string(SearchString), c.proposed) << c.text.size();
            press(hwndFindDlg, IDC_CANCEL);
            EXPECT_EQ(hwndFindDlg, NULLHANDLE);
        });
    }
    run(std::move(steps));
}

// The entry fields take 128 characters; a search reads the first 127 of them, whole characters
// however many bytes they take, from the Find dialog's field and from both of Replace's.
TEST_F(Search, ATypedSearchTextIsCutToItsFirst127Characters) {
    const auto times = [](int n, const std::string& character) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += character;
        return text;
    };
    struct Case {
        std::string typed;
        std::string used;
    };
    const Case cases[] = {
        {times(130, "w"), times(127, "w")},
        {times(128, "\u00E9"), times(127, "\u00E9")},
        {times(128, "\u20AC"), times(127, "\u20AC")},
        {times(128, "\U0001F600"), times(127, "\U0001F600")},
        {times(126, "w") + "\u00E9\u00E9\u00E9", times(126, "w") + "\u00E9"},
        {"short", "short"},
    };
    std::vector<std::function<void()>> steps;
    for (const Case& c : cases) {
        // Find: the text in the view is found, so the dialog closes without a message box.
        steps.push_back([&] {
            set_view_text(c.used + "\n", 0, 0);
            post_command(IDM_FIND);
        });
        steps.push_back([&] { p_.host().type(c.typed); });
        steps.push_back([&] {
            press(hwndFindDlg, IDC_NEXT);
            EXPECT_EQ(std::string(SearchString), c.used) << c.typed.size() << " bytes typed";
            EXPECT_EQ(hwndFindDlg, NULLHANDLE) << "found";
            post_command(IDM_REPLACE);
        });
        // Replace: the same in the replacement field, reached by Tab.
        steps.push_back([&] {
            WinSetDlgItemText(hwndReplDlg, IDC_FINDTEXT, "");
            p_.host().key(VK_TAB);
            p_.host().type(c.typed);
        });
        steps.push_back([&] {
            press(hwndReplDlg, IDC_NEXT);
            EXPECT_EQ(std::string(ReplaceString), c.used) << c.typed.size() << " bytes typed";
            press(hwndReplDlg, IDC_CANCEL);
        });
    }
    run(std::move(steps));
}

TEST_F(Search, FindSearchesFromTheCursorOrTheTopAndAFailedGlobalFindStaysAtTheTop) {
    HWND dlg = NULLHANDLE;
    run({
        [&] {
            // The words start at 0, 4, 8 and 12. From the cursor at 8 the next "two" is therefore
            // 12 to 15, not the one at 4.
            set_view_text("one two one two", 8, 8);
            post_command(IDM_FIND);
        },
        [&] {
            dlg = hwndFindDlg;
            WinSetDlgItemText(dlg, IDC_FINDTEXT, "two");
            press(dlg, IDC_NEXT);
            EXPECT_EQ(hwndFindDlg, NULLHANDLE) << "a successful find closes the dialog";
            EXPECT_EQ(sel(MLFQS_MINSEL), 12);
            EXPECT_EQ(sel(MLFQS_CURSORSEL), 15);
            EXPECT_EQ(OldPosition, 8);
            post_command(IDM_FIND_AGAIN);
        },
        // Past the last match: the box with the search text, and no wrap.
        [&] {
            EXPECT_EQ(active_title(), "Item not found");
            close_box();
        },
        [&] {
            EXPECT_EQ(sel(MLFQS_MINSEL), 12);
            post_command(IDM_FIND);
        },
        [&] {
            dlg = hwndFindDlg;
            WinSetDlgItemText(dlg, IDC_FINDTEXT, "three");
            check(dlg, IDC_GLOBAL, TRUE);
            click(dlg, IDC_NEXT);
        },
        [&] {
            EXPECT_EQ(active_title(), "Item not found");
            close_box();
        },
        [&] {
            EXPECT_EQ(iptStart, 0) << "a failed global find leaves the next search at the top";
            EXPECT_NE(hwndFindDlg, NULLHANDLE) << "the dialog stays open";
            WinSetDlgItemText(dlg, IDC_FINDTEXT, "one");
            check(dlg, IDC_GLOBAL, FALSE);
            // The match at 12 to 15 is still selected, so a search from the cursor would find
            // neither "one" at 0 nor the one at 8. Reaching 0 shows that the start came from
            // iptStart.
            press(dlg, IDC_NEXT);
            EXPECT_EQ(sel(MLFQS_MINSEL), 0) << "from the top, though Global is off now";
            // Success sets it back to -1, so the start at the top serves one search only.
            EXPECT_EQ(iptStart, -1);
        },
    });
}

TEST_F(Search, CaseSettingSurvivesReopeningAndGlobalDoesNot) {
    run({
        [&] {
            set_view_text("Alpha alpha", 0, 0);
            post_command(IDM_FIND);
        },
        [&] {
            WinSetDlgItemText(hwndFindDlg, IDC_FINDTEXT, "alpha");
            check(hwndFindDlg, IDC_CASESENSITIVE, TRUE);
            check(hwndFindDlg, IDC_GLOBAL, TRUE);
            press(hwndFindDlg, IDC_NEXT);
            EXPECT_EQ(sel(MLFQS_MINSEL), 6) << "case-sensitive: not the capital one";
            EXPECT_EQ(bCaseSens, 1);
            // With the cursor back at 0 both words, at 0 and at 6, lie ahead, and the case setting
            // alone decides which is found. As nothing is selected, the dialog also keeps "alpha"
            // from the last search, and the next step need not type it.
            WinSendMsg(hwndViewMLE, MLM_SETSEL, 0, 0);
            post_command(IDM_FIND);
        },
        [&] {
            EXPECT_TRUE(SHORT1FROMMR(
                WinSendDlgItemMsg(hwndFindDlg, IDC_CASESENSITIVE, BM_QUERYCHECK, 0, 0)));
            EXPECT_FALSE(
                SHORT1FROMMR(WinSendDlgItemMsg(hwndFindDlg, IDC_GLOBAL, BM_QUERYCHECK, 0, 0)));
            check(hwndFindDlg, IDC_CASESENSITIVE, FALSE);
            press(hwndFindDlg, IDC_NEXT);
            EXPECT_EQ(sel(MLFQS_MINSEL), 0) << "case-blind: the capital one first";
        },
    });
}

TEST_F(Search, FindAgainWithNoSearchTextShowsNothingAndTakesTheCursor) {
    run({[&] {
             set_view_text("abc", 2, 2);
             post_command(IDM_FIND_AGAIN);
         },
         [&] {
             // A box would be the active window now. This check would also hold if the command had
             // not arrived; OldPosition taking the cursor's 2 shows that it was carried out.
             EXPECT_NE(active_title(), "Item not found");
             EXPECT_EQ(OldPosition, 2);
         }});
}

TEST_F(Search, ASecondFindOrReplaceActivatesTheOpenDialog) {
    HWND first = NULLHANDLE;
    run({
        [&] { post_command(IDM_FIND); },
        [&] {
            first = hwndFindDlg;
            // Takes the activation away from the dialog, so that only the second command can
            // account for the dialog being active in the next step.
            WinSetActiveWindow(HWND_DESKTOP, hwndFrame);
            post_command(IDM_FIND);
        },
        [&] {
            EXPECT_EQ(hwndFindDlg, first);
            EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), first);
            // Esc: the dialog is gone, not hidden.
            p_.host().key(VK_ESC);
        },
        [&] {
            EXPECT_EQ(hwndFindDlg, NULLHANDLE);
            // The cleared global alone does not show that the window was destroyed, so the kept
            // handle is asked as well.
            EXPECT_FALSE(WinIsWindow(hab, first));
            post_command(IDM_REPLACE);
        },
        [&] {
            first = hwndReplDlg;
            post_command(IDM_REPLACE);
        },
        [&] { EXPECT_EQ(hwndReplDlg, first); },
    });
}

// Esc and the system menu's Close end either dialog for good: the window is destroyed, its
// handle forgotten, and the next command makes a new one. Replace takes its texts over on Esc,
// a command like any other; neither dialog does on Close, and Find only on a search.
TEST_F(Search, EscAndCloseDestroyTheFindAndTheReplaceDialog) {
    struct Case {
        const char* what;
        ULONG command;
        HWND* dialog;
        bool escape; // else Close from the system menu
        bool texts_taken;
    };
    const Case cases[] = {
        {"Find, Esc", IDM_FIND, &hwndFindDlg, true, false},
        {"Find, Close", IDM_FIND, &hwndFindDlg, false, false},
        {"Replace, Esc", IDM_REPLACE, &hwndReplDlg, true, true},
        {"Replace, Close", IDM_REPLACE, &hwndReplDlg, false, false},
    };
    std::vector<std::function<void()>> steps;
    HWND open = NULLHANDLE;
    std::string before;
    for (const Case& c : cases) {
        steps.push_back([&] { post_command(c.command); });
        steps.push_back([&] {
            open = *c.dialog;
            ASSERT_NE(open, NULLHANDLE) << c.what;
            before = SearchString;
            WinSetDlgItemText(open, IDC_FINDTEXT, c.what);
            if (c.escape)
                p_.host().key(VK_ESC);
            else
                WinPostMsg(open, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                           MPFROM2SHORT(CMDSRC_MENU, FALSE));
        });
        steps.push_back([&] {
            EXPECT_EQ(*c.dialog, NULLHANDLE) << c.what;
            EXPECT_FALSE(WinIsWindow(hab, open)) << c.what << ": destroyed, not hidden";
            EXPECT_EQ(std::string(SearchString), c.texts_taken ? c.what : before) << c.what;
            post_command(c.command);
        });
        steps.push_back([&] {
            ASSERT_NE(*c.dialog, NULLHANDLE) << c.what << ": a new dialog";
            EXPECT_NE(*c.dialog, open) << c.what;
            press(*c.dialog, IDC_CANCEL);
        });
    }
    run(std::move(steps));
}

TEST_F(Search, ReplaceOneAtATimeAndAllFromTheCursorOrTheTop) {
    HWND dlg = NULLHANDLE;
    const auto open = [&] { post_command(IDM_REPLACE); };
    run({
        [&] {
            // The matches start at 0, 4 and 8. A match right at the cursor counts, so the search
            // takes the one at 4 first and leaves the one at 0 alone.
            set_view_text("cat cat cat", 4, 4);
            open();
        },
        [&] {
            dlg = hwndReplDlg;
            WinSetDlgItemText(dlg, IDC_FINDTEXT, "cat");
            WinSetDlgItemText(dlg, IDC_REPLACETEXT, "dog");
            press(dlg, IDC_REPLACE); // nothing found yet: it only searches
            EXPECT_EQ(view_text(), "cat cat cat");
            EXPECT_EQ(sel(MLFQS_MINSEL), 4);
            // The match at 4 is selected now, so the same button replaces it and searches on,
            // which selects the "cat" at 8.
            press(dlg, IDC_REPLACE);
            EXPECT_EQ(view_text(), "cat dog cat");
            EXPECT_EQ(sel(MLFQS_MINSEL), 8) << "the next one is selected";
            press(dlg, IDC_CANCEL);
            open();
        },
        [&] {
            dlg = hwndReplDlg;
            EXPECT_EQ(item_text(dlg, IDC_REPLACETEXT), "dog") << "Cancel kept the texts";
            // The match found before the reopening is replaced; no other follows.
            click(dlg, IDC_REPLACE);
        },
        [&] {
            EXPECT_EQ(active_title(), "Item not found");
            close_box();
        },
        [&] {
            EXPECT_EQ(view_text(), "cat dog dog");
            set_view_text("cat cat cat", 4, 4);
            press(dlg, IDC_ALL);
            EXPECT_EQ(view_text(), "cat dog dog") << "from the cursor only";
        },
        [&] {
            EXPECT_EQ(sel(MLFQS_MINSEL), 4) << "the cursor back at its offset";
            EXPECT_EQ(sel(MLFQS_MAXSEL), 4) << "nothing selected";
            // The only "cat" left is at 0, before the cursor at 4, so it can change only if the
            // replacing starts at the top.
            check(dlg, IDC_GLOBAL, TRUE);
            press(dlg, IDC_ALL);
            EXPECT_EQ(view_text(), "dog dog dog");
            // A replacement holding the target is replaced once per occurrence.
            WinSetDlgItemText(dlg, IDC_FINDTEXT, "dog");
            // The new text contains the target: a search that went on from inside "hotdog" would
            // find its "dog" again and not come to an end. It has to go on behind each
            // replacement.
            WinSetDlgItemText(dlg, IDC_REPLACETEXT, "hotdog");
            press(dlg, IDC_ALL);
            EXPECT_EQ(view_text(), "hotdog hotdog hotdog");
            // An empty target changes nothing.
            WinSetDlgItemText(dlg, IDC_FINDTEXT, "");
            press(dlg, IDC_ALL);
            EXPECT_EQ(view_text(), "hotdog hotdog hotdog");
        },
    });
}

// Also when nothing matches and when the target is empty (which changes nothing): the
// message is shown and the cursor goes back to its offset with nothing selected.
TEST_F(Search, ReplaceAllShowsItsMessageInTheStatusLineUntilTheCursorMoves) {
    std::vector<ULONG> shown;
    // All over a selection, then what the view and the status line show.
    const auto all_over_a_selection = [&](const char* target, LONG cursor) {
        // The cursor stays where the timer last saw it, so that no position message follows.
        WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(cursor));
        WinSetDlgItemText(hwndReplDlg, IDC_FINDTEXT, target);
        press(hwndReplDlg, IDC_ALL);
        EXPECT_EQ(sel(MLFQS_MAXSEL), 3) << "the cursor goes back once the step is over";
        p_.host().advance(300);
    };
    const auto cursor_back_and_message_shown = [&](const char* target, LONG cursor) {
        EXPECT_EQ(view_text(), "abc") << target;
        EXPECT_EQ(sel(MLFQS_MINSEL), cursor) << target << ": nothing selected";
        EXPECT_EQ(sel(MLFQS_MAXSEL), cursor) << target;
        EXPECT_EQ(field_pixels(rctlMessage), shown) << target << ": the message";
    };
    run({
        [&] {
            set_view_text("abc", 1, 1);
            p_.host().advance(300); // the first tick shows the position
        },
        [&] { post_command(IDM_REPLACE); },
        [&] { all_over_a_selection("zzz", 1); }, // nothing matches
        [&] {
            shown = field_pixels(rctlMessage);
            DrawStatBarRectlText(" All occurences from cursor replaced", &rctlMessage, DT_LEFT);
            EXPECT_EQ(field_pixels(rctlMessage), shown) << "the message survived the timer";
            cursor_back_and_message_shown("zzz", 1);
            WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(2), MPFROMLONG(2));
            p_.host().advance(300);
        },
        [&] {
            EXPECT_NE(field_pixels(rctlMessage), shown) << "the position replaced it";
            all_over_a_selection("", 2);
        },
        [&] { cursor_back_and_message_shown("", 2); },
    });
}

TEST_F(Search, GoToLineProposesTheLineLeftAndPutsTheLineFourthFromTheTop) {
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    // The dialog is found as the active window, so this and spin_value hold only in a step that
    // runs while it is up.
    const auto dialog = [] { return WinQueryActiveWindow(HWND_DESKTOP); };
    const auto spin_value = [&] {
        // The length 0 in mp2 asks for the number as a LONG, and SPBQ_DONOTUPDATE leaves the spin
        // button's contents as they are.
        LONG value = 0;
        WinSendDlgItemMsg(dialog(), IDC_LINESPIN, SPBM_QUERYVALUE, MPFROMP(&value),
                          MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
        return value;
    };
    const auto top_line = [] {
        return LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_LINEFROMCHAR,
                                     WinSendMsg(hwndViewMLE, MLM_QUERYFIRSTCHAR, 0, 0), 0));
    };
    const auto line_start = [](LONG line) {
        return LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_CHARFROMLINE, MPFROMLONG(line), 0));
    };
    run({
        [&] {
            set_view_text(text, 0, 0);
            WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(line_start(9)),
                       MPFROMLONG(line_start(9)));
            post_command(IDM_GOTO);
        },
        [&] {
            EXPECT_EQ(active_title(), "GOTO LINE");
            EXPECT_EQ(spin_value(), 1) << "the line of position 1 at first";
            // The spin button has the focus, its number selected so that typing replaces it.
            const HWND entry = WinQueryWindow(WinWindowFromID(dialog(), IDC_LINESPIN), QW_TOP);
            // The low short is the start of the selection and the high short its end; the proposed
            // "1" is one character long, so 0 to 1 covers it all.
            const MRESULT sel = WinSendMsg(entry, EM_QUERYSEL, 0, 0);
            EXPECT_EQ(SHORT1FROMMR(sel), 0);
            EXPECT_EQ(SHORT2FROMMR(sel), 1);
            WinSendDlgItemMsg(dialog(), IDC_LINESPIN, SPBM_SETCURRENTVALUE, MPFROMLONG(20), 0);
            press(dialog(), IDC_OK);
        },
        [&] {
            EXPECT_EQ(sel(MLFQS_CURSORSEL), line_start(19));
            EXPECT_EQ(sel(MLFQS_MINSEL), sel(MLFQS_MAXSEL));
            EXPECT_EQ(top_line(), 16) << "line 20 is the fourth shown";
            post_command(IDM_GOTO);
        },
        [&] {
            EXPECT_EQ(spin_value(), 10) << "the line the cursor left";
            WinSendDlgItemMsg(dialog(), IDC_LINESPIN, SPBM_SETCURRENTVALUE, MPFROMLONG(2), 0);
            press(dialog(), IDC_OK);
        },
        [&] {
            EXPECT_EQ(sel(MLFQS_CURSORSEL), line_start(1));
            EXPECT_EQ(top_line(), 0);
            post_command(IDM_GOTO);
        },
        [&] {
            EXPECT_EQ(spin_value(), 20);
            WinSendDlgItemMsg(dialog(), IDC_LINESPIN, SPBM_SETCURRENTVALUE, MPFROMLONG(30), 0);
            press(dialog(), IDC_CANCEL);
        },
        [&] {
            EXPECT_EQ(sel(MLFQS_CURSORSEL), line_start(1)) << "Cancel changes nothing";
            EXPECT_EQ(OldPosition, line_start(19));
        },
    });
}

} // namespace
} // namespace corvane::test
