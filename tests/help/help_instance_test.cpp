// Help instances: made from HELPINIT as a program fills it, refused with a clear ulReturnCode,
// associated with frames, and the HM_ messages that bring up the help window.
#include "help_session.h"

#include "help/help_instance.h"
#include "help/library_file.h"
#include "help/using_help.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pm::testing {
namespace {

using help::View;

// Drives the create, associate and destroy calls of the help manager and checks what each leaves
// behind. Most tests fill a HELPINIT through the fixture, call WinCreateHelpInstance, then read
// the outcome from the returned handle, ulReturnCode, the thread's last error or the text on
// standard error. The message tests go on to send HM_ messages to the instance and read the result
// back through place() and help_frame(). Those helpers look through instance_, so a test that
// creates its own instance has to store the handle there, which also lets the fixture destroy it.
class HelpInstanceTest : public HelpSession {};

TEST_F(HelpInstanceTest, AGoodLibraryMakesAnInstanceThatAnswersForTheFrameAndItsWindows) {
    const HWND instance = make_instance();
    ASSERT_NE(instance, NULLHANDLE);
    EXPECT_EQ(WinQueryHelpInstance(frame_), instance);
    EXPECT_EQ(WinQueryHelpInstance(client_), instance) << "a child of the frame";
    // The parent is the desktop and only the owner is client_, so the query can reach the frame by
    // the owner chain alone.
    const HWND dialog = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "Dialog", 0, 0, 0, 50, 50,
                                        client_, HWND_TOP, 500, nullptr, nullptr);
    EXPECT_EQ(WinQueryHelpInstance(dialog), instance) << "a window the frame's client owns";

    WinAssociateHelpInstance(NULLHANDLE, frame_);
    EXPECT_EQ(WinQueryHelpInstance(frame_), NULLHANDLE);
    // Associated again so that the destroy itself, not the call above, has to clear the frame's
    // instance.
    WinAssociateHelpInstance(instance, frame_);
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    EXPECT_EQ(WinQueryHelpInstance(frame_), NULLHANDLE);
    EXPECT_FALSE(WinDestroyHelpInstance(instance)) << "a second destroy";
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HWND);
}

TEST_F(HelpInstanceTest, ALibraryThatCannotBeReadGivesItsCodeAndNoInstance) {
    write_library("CUT.HLP", kSampleLibrary.substr(0, kSampleLibrary.size() / 2));
    // The length is given because the bytes hold NULs, at which a plain C string would end. The
    // literal is split after \x7F since the E would otherwise be read as another hex digit.
    write_library("BINARY.HLP", std::string("\x7F"
                                            "ELF\x02\x01\x01\0\0\0",
                                            10));
    write_library("EMPTY.HLP", "");
    {
        // One byte past the largest library: refused without reading it all.
        std::ofstream huge(folder_.file("HUGE.HLP"), std::ios::binary);
        huge << ".corvane-help 1\n";
        // 8 << 20 is 8388608, the limit the message quotes. The x lands at offset 8388609, which
        // makes the file 8388610 bytes long without writing the gap by hand.
        huge.seekp((8 << 20) + 1);
        huge << "x";
    }
    // A folder exists and can be opened, so the failure expected is the one for reading.
    std::filesystem::create_directory(folder_.file("FOLDER.HLP"));
    // A link to itself never resolves, while the next one exists but its target was never made.
    // Both must be told apart from a name that is simply not there: "cannot be opened" against "is
    // not found".
    std::filesystem::create_symlink(folder_.file("LOOP.HLP"), folder_.file("LOOP.HLP"));
    std::filesystem::create_symlink(folder_.file("GONE.HLP"), folder_.file("DANGLING.HLP"));
    const std::string in = folder_.path().string() + "/";
    struct Case {
        std::string name;
        ULONG code;
        std::vector<std::string> said; // what the one line on standard error holds
    };
    // A bare name is looked up in the test's folder, whereas the entry with a folder in its name
    // must be reported under that very path. The empty name has no text to look for, as it must
    // fail without a message.
    const Case cases[] = {
        {"MISSING.HLP", HMERR_OPEN_LIB_FILE, {"MISSING.HLP is not found", in + "MISSING.HLP"}},
        {"LOOP.HLP", HMERR_OPEN_LIB_FILE, {in + "LOOP.HLP cannot be opened", "symbolic links"}},
        {"DANGLING.HLP", HMERR_OPEN_LIB_FILE, {in + "DANGLING.HLP cannot be opened"}},
        {"CUT.HLP", HMERR_LIB_TRUNCATED, {in + "CUT.HLP, line"}},
        {"BINARY.HLP", HMERR_LIB_NOT_HELP, {in + "BINARY.HLP, line 1"}},
        {"EMPTY.HLP", HMERR_LIB_TRUNCATED, {in + "EMPTY.HLP, line 1"}},
        {"HUGE.HLP", HMERR_LIB_TOO_LARGE, {in + "HUGE.HLP is too large", "8388608 bytes"}},
        {"FOLDER.HLP", HMERR_READ_LIB_FILE, {in + "FOLDER.HLP cannot be read"}},
        {in + "ELSEWHERE/MISSING.HLP",
         HMERR_OPEN_LIB_FILE,
         {"looked for " + in + "ELSEWHERE/MISSING.HLP"}},
        {"", HMERR_NO_LIBRARY_NAME, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // init_for keeps only the pointer, which stays valid because cases outlives the loop body.
        HELPINIT hi = init_for(c.name.c_str());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(WinCreateHelpInstance(hab_, &hi), NULLHANDLE);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(hi.ulReturnCode, c.code);
        if (c.said.empty()) {
            EXPECT_EQ(err, "");
            continue;
        }
        // One newline means one message for each failure, however many checks the library failed.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(err.starts_with("pm help: ")) << err;
        for (const std::string& part : c.said)
            EXPECT_NE(err.find(part), std::string::npos) << err << "lacks: " << part;
    }
    // None of the refused creations may leave an instance registered.
    EXPECT_TRUE(help::help_instances().empty());
}

TEST_F(HelpInstanceTest, ABadHelpInitOrTableGivesItsCode) {
    HELPINIT small = init_for("SAMPLE.HLP");
    // A cb below the full size marks a structure too short to use, yet the code must still arrive
    // in its ulReturnCode.
    small.cb = sizeof(HELPINIT) - 4;
    EXPECT_EQ(WinCreateHelpInstance(hab_, &small), NULLHANDLE);
    EXPECT_EQ(small.ulReturnCode, HMERR_INVALID_INIT);

    HELPINIT no_table = init_for("SAMPLE.HLP");
    // A high word of 0xFFFF says the low word is a resource id, not part of an address: here
    // 0xFFFF004D for id 77.
    no_table.phtHelpTable = MAKELONG(77, 0xFFFF); // no such resource in the program
    EXPECT_EQ(WinCreateHelpInstance(hab_, &no_table), NULLHANDLE);
    EXPECT_EQ(no_table.ulReturnCode, HMERR_HELPTABLE_NOT_FOUND);

    // With no structure there is nowhere to put a return code, so the reason is read from the last
    // error.
    EXPECT_EQ(WinCreateHelpInstance(hab_, nullptr), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_PARAMETER);
}

TEST_F(HelpInstanceTest, TheFirstFolderOfTheSearchPathThatHoldsTheLibraryWins) {
    test::TempFolder other;
    // This copy has panel 5 and no panel 20, the fixture's SAMPLE.HLP the reverse, so the two
    // lookups at the end tell which file was loaded.
    test::write_file(other.file("SAMPLE.HLP"), ".corvane-help 1\n.panel 5 Elsewhere\n.end\n");
    // The folder that does not exist comes first to show that it is passed over without ending the
    // search.
    const std::string path =
        std::string("/nonexistent:") + other.path().string() + ":" + folder_.path().string();
    ::setenv("CORVANE_HELP_PATH", path.c_str(), 1);
    HELPINIT hi = init_for("SAMPLE.HLP");
    instance_ = WinCreateHelpInstance(hab_, &hi);
    ASSERT_NE(instance_, NULLHANDLE);
    EXPECT_NE(help::help_instance(instance_)->library.find(5), nullptr);
    EXPECT_EQ(help::help_instance(instance_)->library.find(20), nullptr);
}

TEST_F(HelpInstanceTest, WithoutTheOverrideALibraryBesideTheExecutableIsFound) {
    ::unsetenv("CORVANE_HELP_PATH");
    const std::vector<std::filesystem::path> folders = help::library_folders();
    ASSERT_GE(folders.size(), 2u);
    // The link names the running program whatever the current folder is. For a program in
    // /opt/app/bin the second folder expected is /opt/app/share/corvane.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(folders.front(), exe);
    EXPECT_EQ(folders[1], (exe.parent_path() / "share/corvane").lexically_normal())
        << "an installed program finds its data beside its bin folder";
    EXPECT_EQ(folders.back().filename(), "corvane") << "the installed data folder comes last";
    const std::filesystem::path beside = exe / "HELP-INSTANCE-TEST.HLP";
    test::write_file(beside.string(), ".corvane-help 1\n.panel 8 Beside\n.end\n");
    HELPINIT hi = init_for("HELP-INSTANCE-TEST.HLP");
    instance_ = WinCreateHelpInstance(hab_, &hi);
    // Removed before the ASSERT, which would leave the test and the file behind on failure. The
    // panel lookup after it therefore works from what creation has already loaded.
    std::filesystem::remove(beside);
    ASSERT_NE(instance_, NULLHANDLE);
    EXPECT_NE(help::help_instance(instance_)->library.find(8), nullptr);
}

TEST_F(HelpInstanceTest, HelpMessagesOpenTheWindowAtTheirPlace) {
    const HWND instance = make_instance();
    // Sent while no help window exists yet, so that the next check can show that a failed request
    // does not open one.
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(999), nullptr)),
              HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(help_frame(), NULLHANDLE) << "an unknown panel opens no window";

    EXPECT_EQ(ULONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(30), nullptr)), 0u);
    ASSERT_NE(help_frame(), NULLHANDLE);
    char title[64] = {};
    WinQueryWindowText(help_frame(), sizeof title, title);
    EXPECT_STREQ(title, "Sample Help Window");
    EXPECT_TRUE(WinIsWindowVisible(help_frame()));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), help_frame());
    EXPECT_EQ(place(), (help::Place{View::Panel, 30}));

    WinSendMsg(instance, HM_DISPLAY_HELP, nullptr, nullptr);
    EXPECT_EQ(place(), (help::Place{View::Panel, help::kUsingHelpPanel})) << "mp1 0: using help";
    WinSendMsg(instance, HM_HELP_INDEX, nullptr, nullptr);
    EXPECT_EQ(place().view, View::Index);
    WinSendMsg(instance, HM_HELP_CONTENTS, nullptr, nullptr);
    EXPECT_EQ(place().view, View::Contents);
    // Panel 20 exists, but mp2 asks for a panel by name, and that form is refused.
    EXPECT_EQ(ULONGFROMMR(
                  WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(20), MPFROMLONG(HM_PANELNAME))),
              HMERR_INVALID_PARAMETER);

    // The extended help of the active window: the frame (id 10) while it is active, and still
    // the frame while the help window itself is active.
    WinSetActiveWindow(HWND_DESKTOP, frame_);
    WinSendMsg(instance, HM_EXT_HELP, nullptr, nullptr);
    EXPECT_EQ(place(), (help::Place{View::Panel, 1000}));
    // Moves off panel 1000 first, otherwise the check after the second HM_EXT_HELP would pass even
    // if the message did nothing.
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(20), nullptr);
    WinSendMsg(instance, HM_EXT_HELP, nullptr, nullptr);
    EXPECT_EQ(place(), (help::Place{View::Panel, 1000}));

    // Kept beforehand, because help_frame() finds the window through the instance that is about to
    // go.
    const HWND frame = help_frame();
    WinDestroyHelpInstance(instance);
    EXPECT_FALSE(WinIsWindow(hab_, frame)) << "the help window goes with its instance";
}

TEST_F(HelpInstanceTest, WithShowPanelIdTheTitleNamesThePanelShown) {
    HELPINIT hi = init_for("SAMPLE.HLP");
    // Overrides the CMIC_HIDE_PANEL_ID that init_for sets.
    hi.fShowPanelId = CMIC_SHOW_PANEL_ID;
    instance_ = WinCreateHelpInstance(hab_, &hi);
    WinSendMsg(instance_, HM_DISPLAY_HELP, MPFROMLONG(30), nullptr);
    char title[64] = {};
    WinQueryWindowText(help_frame(), sizeof title, title);
    EXPECT_STREQ(title, "Sample Help Window - 30");
    WinSendMsg(instance_, HM_HELP_INDEX, nullptr, nullptr);
    WinQueryWindowText(help_frame(), sizeof title, title);
    EXPECT_STREQ(title, "Sample Help Window") << "a list view is no panel";
}

TEST_F(HelpInstanceTest, TheExtendedHelpOfAListedDialogIsItsRowsPanel) {
    // The rows come from make_instance: window id 500 leads to panel 3010 and id 10, the frame, to
    // panel 1000. Id 550 has no row.
    const HWND instance = make_instance();
    const HWND dialog = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "Find", WS_VISIBLE, 0, 0, 50,
                                        50, client_, HWND_TOP, 500, nullptr, nullptr);
    const HWND unlisted = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "Go to", WS_VISIBLE, 0, 0,
                                          50, 50, client_, HWND_TOP, 550, nullptr, nullptr);
    // HM_EXT_HELP goes by the active window, so each dialog is activated just before its message;
    // the help window shown by the first one would otherwise be in the way.
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    WinSendMsg(instance, HM_EXT_HELP, nullptr, nullptr);
    EXPECT_EQ(place(), (help::Place{View::Panel, 3010}));
    // A window without a row is helped by its owner's row: the frame's.
    WinSetActiveWindow(HWND_DESKTOP, unlisted);
    WinSendMsg(instance, HM_EXT_HELP, nullptr, nullptr);
    EXPECT_EQ(place(), (help::Place{View::Panel, 1000}));
}

} // namespace
} // namespace pm::testing
