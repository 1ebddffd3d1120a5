// Error codes: PMERR_ values for WinGetLastError and the APIRET values of the Dos calls.
#pragma once

#include "pm/pmtypes.h"

// WinGetLastError: the reason for the last failure on the calling thread's anchor block.
inline constexpr ERRORID PMERR_OK = 0x0000;
// The high byte sets the group, and 0x10 covers windows, queues, classes and timers. Values are
// unique only among the PMERR_ codes: the HMERR_ codes of pmhelp.h use the same range, so 0x1005
// is PMERR_NOT_IN_A_PM_SESSION here but HMERR_OPEN_LIB_FILE in a HELPINIT's ulReturnCode.
inline constexpr ERRORID PMERR_INVALID_HAB = 0x1001;
inline constexpr ERRORID PMERR_INVALID_HMQ = 0x1002;
inline constexpr ERRORID PMERR_INVALID_HWND = 0x1003;
inline constexpr ERRORID PMERR_INVALID_PARAMETER = 0x1004;
inline constexpr ERRORID PMERR_NOT_IN_A_PM_SESSION = 0x1005;
inline constexpr ERRORID PMERR_MSG_QUEUE_ALREADY_EXISTS = 0x1006;
inline constexpr ERRORID PMERR_WINDOW_NOT_LOCKED = 0x1007;
inline constexpr ERRORID PMERR_INVALID_CLASS = 0x1008;
inline constexpr ERRORID PMERR_CLASS_ALREADY_REGISTERED = 0x1009;
inline constexpr ERRORID PMERR_CREATION_REFUSED = 0x100A;
inline constexpr ERRORID PMERR_INVALID_WINDOW_WORD = 0x100B;
inline constexpr ERRORID PMERR_INVALID_FLAG = 0x100C;
inline constexpr ERRORID PMERR_INVALID_TIMER = 0x100D;
inline constexpr ERRORID PMERR_TIMER_LIMIT = 0x100E;
inline constexpr ERRORID PMERR_NOT_OWNER = 0x100F;
inline constexpr ERRORID PMERR_INSUFFICIENT_MEMORY = 0x1010;
inline constexpr ERRORID PMERR_BUFFER_TOO_SMALL = 0x1011;
inline constexpr ERRORID PMERR_PRESPARAM_NOT_FOUND = 0x1012;

// High byte 0x11: clipboard and atoms. Numbering restarts at 01 in each group, so a code can be
// added at a group's end without moving the others.
inline constexpr ERRORID PMERR_CLIPBOARD_NOT_OPEN = 0x1101;
inline constexpr ERRORID PMERR_CLIPBOARD_ALREADY_OPEN = 0x1102;
inline constexpr ERRORID PMERR_INVALID_FORMAT = 0x1103;
inline constexpr ERRORID PMERR_INVALID_ATOM = 0x1104;
inline constexpr ERRORID PMERR_INVALID_ATOM_NAME = 0x1105;
inline constexpr ERRORID PMERR_INVALID_ATOM_TABLE = 0x1106;
inline constexpr ERRORID PMERR_ATOM_NOT_FOUND = 0x1107;

// High byte 0x12: ini files.
inline constexpr ERRORID PMERR_INVALID_INI_FILE_HANDLE = 0x1201;
inline constexpr ERRORID PMERR_INVALID_APP_NAME = 0x1202;
inline constexpr ERRORID PMERR_INVALID_KEY = 0x1203;
inline constexpr ERRORID PMERR_NOT_FOUND = 0x1204;
inline constexpr ERRORID PMERR_INI_WRITE_FAILED = 0x1205;
inline constexpr ERRORID PMERR_INI_READ_FAILED = 0x1206;

// High byte 0x13: presentation spaces, colours, fonts and resources. An unknown face name alone is
// no failure, since a FATTRS then gets the default face.
inline constexpr ERRORID PMERR_INVALID_HPS = 0x1301;
inline constexpr ERRORID PMERR_INVALID_COLOR = 0x1302;
inline constexpr ERRORID PMERR_INVALID_FONT = 0x1303;
inline constexpr ERRORID PMERR_RESOURCE_NOT_FOUND = 0x1304;

// Dos call results.
inline constexpr APIRET NO_ERROR = 0;
// These are the familiar system error numbers, hence neither consecutive nor sorted. The largest,
// 487 (0x1E7), lies below 0x1001, so no failure here shares a value with a PMERR_ one.
inline constexpr APIRET ERROR_ACCESS_DENIED = 5;
inline constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr APIRET ERROR_INVALID_PARAMETER = 87;
inline constexpr APIRET ERROR_INVALID_ADDRESS = 487;
inline constexpr APIRET ERROR_INVALID_FLAG = 186;
inline constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
inline constexpr APIRET ERROR_INVALID_NAME = 123;
inline constexpr APIRET ERROR_ALREADY_EXISTS = 183;
