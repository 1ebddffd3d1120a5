// The text view as clipboard viewer pane: its replacement window procedure, the text transfer
// functions between edit controls, memory blocks and the clipboard, and the clipboard slots.
#pragma once

#include "pm/pm.h"

// Replacement procedure of the text view (window word 0 holds the control's own procedure).
// Merges every clipboard change by lClipMode, hands the automatic update to the client,
// tracks the slider while it is dragged, follows the font into fd, and hands context-menu
// requests to the client.
MRESULT EXPENTRY NewViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// TRUE while the program writes the clipboard itself and the view must not merge the
// announcement of that write (the private cut and copy, Save to clipboard, the automatic update).
extern ULONG PrivAction;
// TRUE while the slot switch puts the new slot's text on the clipboard: the view merges that
// announcement whatever the text (it is never another program's echo).
extern ULONG SlotAction;

// --- text transfer -----------------------------------------------------------------------------
// Puts `Stringin` on the clipboard as plain text; the other formats stay.
void CopyTextToClipbrd(PCSZ Stringin);
// Puts the zero-terminated text in `pBlock`, a giveable shared block, on the open clipboard as
// plain text and gives up this program's access to the block.
void GiveTextToClipbrd(PVOID pBlock);
// Bytes of the control's whole text as copied out (line ends as CR LF).
LONG QueryMLEBytes(HWND hwndMLE);
// The selection's ends, smaller first, and its length in characters.
LONG GetSelIPT(LONG& lLowsel, LONG& lHisel, HWND hwndMLE);
LONG GetSelIPT(LONG& lLowsel, LONG& lHisel);
// The selection's byte count; when not 0, `pBuffer` receives a new block (the caller's, freed
// with DosFreeMem) holding the selection, zero-terminated.
LONG GetSelText(char*& pBuffer, HWND hwndMLE);
// Inserts `pBuffer` at the cursor over the selection in pieces of at most 61440 bytes; with
// `bSelect` TRUE the inserted text is selected afterwards.
void InsertMemBuf(PCSZ pBuffer, ULONG bSelect, HWND hwndMLE);

// --- the slots ---------------------------------------------------------------------------------
// Makes slot `ulNewClip` (0 to 9) current: the view's text is stored in the slot left, and the
// new slot's text goes on the clipboard, from where the view takes it in.
void ChangeClipBrd(ULONG ulNewClip);
// Puts the view's whole text on the clipboard as plain text (an empty view writes nothing).
void SaveToClipbrd(void);
// TRUE when the view's whole text is the clipboard's plain text (an empty view matches a
// clipboard with no text too: Save would write nothing).
BOOL ViewHoldsClipboardText(void);
// The start of slot `ulClip`'s text (the view's, for the current slot) as one line for the
// status line, or that the slot is empty, into `pszPreview` of `cbPreview` bytes.
void QuerySlotPreview(ULONG ulClip, PSZ pszPreview, ULONG cbPreview);
