// Profiles (settings kept between runs) and the window-position store built on them.
#pragma once

#include "pm/pmtypes.h"

// The user profile: a file, $USER_INI when set, else $XDG_CONFIG_HOME/corvane/user-profile.ini
// (~/.config/corvane/user-profile.ini without XDG_CONFIG_HOME). It is read once, when first
// used, and every write replaces the file atomically. An unreadable or damaged file reads as
// empty (one line on standard error) and the next write replaces it.
inline constexpr HINI HINI_USERPROFILE = 0xFFFFFFFF;

// Application and key names are compared byte for byte and may not be empty. A value is bytes;
// PrfWriteProfileString stores the string with its terminating zero, so that the size of a
// string value counts it.
//
// Failures set WinGetLastError: PMERR_INVALID_INI_FILE_HANDLE, PMERR_INVALID_APP_NAME,
// PMERR_INVALID_KEY, PMERR_NOT_FOUND, PMERR_BUFFER_TOO_SMALL, PMERR_INVALID_PARAMETER,
// PMERR_INI_WRITE_FAILED.

// Copies the value as a zero-terminated string, cut to cchBufferMax - 1 bytes, or pszDefault
// when there is no such key; returns the bytes copied including the terminator, 0 when nothing
// was copied. A value stops at its first zero byte. With pszApp NULL it copies the list of
// application names, with pszKey NULL the list of the application's keys (each name
// zero-terminated, the list ended by one more zero), cut to cchBufferMax bytes, and returns the
// bytes copied.
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax);
// The leading decimal number of the value (optional spaces and sign, then digits; 0 when there
// are none, the LONG range at most), or sDefault when there is no such key.
LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault);
// The value's size in bytes (or the size of a name list, as PrfQueryProfileString).
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);
// Copies the value's bytes; *pulBufferLength is the room on entry and the bytes copied on
// return. FALSE when there is no such key, and when the value is larger than the room (then
// the part that fits is copied, PMERR_BUFFER_TOO_SMALL).
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                         PULONG pulBufferLength);

// Writes the string with its terminator. pszData NULL deletes the key; pszKey NULL deletes the
// whole application. Deleting what is not there succeeds. FALSE when the file could not be
// written: then neither the file nor the profile changed.
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);
// Writes cchDataLen bytes, any values; pData NULL deletes the key, pszKey NULL the application.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData, ULONG cchDataLen);

// Opens a profile file of the program's own (read now, written on change); NULLHANDLE on
// failure. Opening a file that is already open gives another handle to the same profile.
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
// Closes a handle from PrfOpenProfile; HINI_USERPROFILE cannot be closed.
BOOL PrfCloseProfile(HINI hini);

// The window-position store: a frame's size, position and minimised / maximised state (with
// the size and position it restores to) in the user profile under pszApp / pszKey.
BOOL WinStoreWindowPos(PCSZ pszApp, PCSZ pszKey, HWND hwnd);
// Applies a stored placement to the frame and shows it. FALSE, and the frame untouched, when
// nothing is stored or the stored record is not one this system wrote.
BOOL WinRestoreWindowPos(PCSZ pszApp, PCSZ pszKey, HWND hwnd);
