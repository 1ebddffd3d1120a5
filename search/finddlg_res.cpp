// The templates of the Find, Replace and Go to line dialogs, in dialog units from the dialog's
// lower left corner; the controls stand in tab order.
#include "shell/TOVRAK.h"

// Describes the three search dialogs as static tables and makes each one available under its id.
// The style sets come first and are combined in the item arrays; each template points at its array
// and takes the item count from the array's size, and the resource objects at the end tie the
// templates to their ids. The tables are passed on by address, so they need their static storage.
static const ULONG flDlgFrame =
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_BORDER | FS_MOUSEALIGN;
static const ULONG flDlgControls = FCF_TITLEBAR | FCF_SYSMENU;
static const ULONG flSearchField =
    WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_LEFT | ES_AUTOSCROLL | ES_MARGIN;
// WS_GROUP on each button makes it a group of its own, so the arrow keys do not move between the
// buttons; Tab does.
static const ULONG flButton = WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON;
// An automatic check box toggles itself, so the dialog procedures need only query its state.
static const ULONG flCheckBox = WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX;
static const ULONG flLabel = WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT | DT_TOP | DT_MNEMONIC;

// Each item gives class, id, text, x, y, width, height and style. The rows stack upwards: buttons
// from 4 to 18, check boxes from 20 to 30, the entry field from 33 to 42, within a height of 47.
// BS_HELP makes the Help button send WM_HELP instead of WM_COMMAND; as a command, its id would
// reach the default case of GetSearchString and close the dialog.
static const DLGITEM aFindItems[] = {
    {WC_ENTRYFIELD, IDC_FINDTEXT, "", 6, 33, 131, 9, flSearchField},
    {WC_BUTTON, IDC_NEXT, "~Find", 5, 4, 40, 14, flButton | BS_DEFAULT},
    {WC_BUTTON, IDC_CANCEL, "~Cancel", 51, 4, 40, 14, flButton},
    {WC_BUTTON, IDC_HELP, "~Help", 98, 4, 40, 14, flButton | BS_HELP},
    {WC_BUTTON, IDC_CASESENSITIVE, "Case ~sensitive", 5, 20, 85, 10, flCheckBox},
    {WC_BUTTON, IDC_GLOBAL, "~Global", 99, 20, 40, 10, flCheckBox},
};
// With FS_MOUSEALIGN in the frame style, the position 8, 8 counts from the mouse pointer; 143 by
// 47 is the size.
static const DLGTEMPLATE dlgFind = {
    IDD_FIND, "Find ", flDlgFrame, flDlgControls, 8,
    8,        143,     47,         aFindItems,    sizeof aFindItems / sizeof aFindItems[0]};

// The ids shared with Find let both dialogs use the same field and check box handling. The
// replacement field lacks WS_GROUP and so stays in the target field's group. The buttons are 40
// wide and start 41 apart, the last ending at 208 of 213.
static const DLGITEM aReplaceItems[] = {
    {WC_ENTRYFIELD, IDC_FINDTEXT, "", 6, 55, 201, 9, flSearchField},
    {WC_ENTRYFIELD, IDC_REPLACETEXT, "", 6, 32, 201, 9,
     WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOSCROLL | ES_MARGIN},
    {WC_BUTTON, IDC_CASESENSITIVE, "Case ~sensitive", 6, 19, 76, 10, flCheckBox},
    {WC_BUTTON, IDC_GLOBAL, "~Global", 87, 19, 50, 10, flCheckBox},
    {WC_BUTTON, IDC_NEXT, "~Next", 4, 4, 40, 14, flButton},
    {WC_BUTTON, IDC_REPLACE, "~Replace", 45, 4, 40, 14, flButton},
    {WC_BUTTON, IDC_ALL, "~All", 86, 4, 40, 14, flButton},
    {WC_BUTTON, IDC_CANCEL, "~Cancel", 127, 4, 40, 14, flButton},
    {WC_BUTTON, IDC_HELP, "~Help", 168, 4, 40, 14, flButton | BS_HELP},
    {WC_STATIC, 101, "Target", 6, 67, 45, 8, flLabel},
    {WC_STATIC, 102, "Replacement", 6, 44, 81, 8, flLabel},
};
static const DLGTEMPLATE dlgReplace = {IDD_REPLACE,
                                       "Replace",
                                       flDlgFrame,
                                       flDlgControls,
                                       10,
                                       10,
                                       213,
                                       77,
                                       aReplaceItems,
                                       sizeof aReplaceItems / sizeof aReplaceItems[0]};

// The spin button has no range here; InitGotoLineDlg sets it from 1 to the view's line count.
static const DLGITEM aGotoLineItems[] = {
    {WC_SPINBUTTON, IDC_LINESPIN, "", 6, 21, 50, 12,
     WS_VISIBLE | WS_TABSTOP | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTLEFT},
    {WC_BUTTON, IDC_OK, "~OK", 5, 4, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT},
    {WC_BUTTON, IDC_CANCEL, "~Cancel", 45, 4, 40, 14, flButton},
    {WC_STATIC, 103, "Line", 62, 23, 24, 8, flLabel},
};
static const DLGTEMPLATE dlgGotoLine = {IDD_GOTOLINE,
                                        "GOTO LINE",
                                        flDlgFrame,
                                        flDlgControls,
                                        9,
                                        7,
                                        90,
                                        38,
                                        aGotoLineItems,
                                        sizeof aGotoLineItems / sizeof aGotoLineItems[0]};

// Nothing refers to these objects by name; constructing them is what counts. The id given here
// must match the one inside the template.
static const PmResource resFind(NULLHANDLE, IDD_FIND, &dlgFind);
static const PmResource resReplace(NULLHANDLE, IDD_REPLACE, &dlgReplace);
static const PmResource resGotoLine(NULLHANDLE, IDD_GOTOLINE, &dlgGotoLine);
