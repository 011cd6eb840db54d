// The layer under the web host: the page's functions that it calls (page.js), imported from
// the module "tiersync". Texts are pointers into the module's memory; a file call gives a
// count or a handle (>= 0), or the negative of a page error code (failure_codes.hpp). The calls
// marked "suspends" may wait on a promise: the build's Asyncify pass unwinds and rewinds the module
// around them (kSuspendingImports in CMakeLists.txt lists the same names).
#pragma once

#include <cstdint>

#define TIERSYNC_WEB_IMPORT(name) __attribute__((import_module("tiersync"), import_name(#name)))

extern "C" {

// The command text typed in the page's field, as UTF-8, at most cap bytes.
TIERSYNC_WEB_IMPORT(tail) int web_tail(char* buf, int cap);

// The grid of cells: attributes are PC attribute bytes, rows and columns count from 1.
TIERSYNC_WEB_IMPORT(screen_clear) void web_screen_clear(int attribute);
TIERSYNC_WEB_IMPORT(screen_write)
void web_screen_write(int row, int col, const char* text, int size, int attribute);
TIERSYNC_WEB_IMPORT(screen_scroll) void web_screen_scroll(int attribute);
TIERSYNC_WEB_IMPORT(screen_cursor) void web_screen_cursor(int row, int col);
TIERSYNC_WEB_IMPORT(screen_flush) void web_screen_flush();
TIERSYNC_WEB_IMPORT(screen_hand_back) void web_screen_hand_back();

// Suspends: the next keystroke's byte (0 for a key without a character).
TIERSYNC_WEB_IMPORT(key_wait) int web_key_wait();
TIERSYNC_WEB_IMPORT(key_discard) void web_key_discard();
// Suspends: about ms milliseconds.
TIERSYNC_WEB_IMPORT(pause) void web_pause(int ms);

// The file calls, on paths inside the folder that the operator chose (its root is "/", and
// it is the current directory). All suspend except type_of.
TIERSYNC_WEB_IMPORT(exists) int web_exists(const char* path);
// The index-th entry name of a directory (in the folder's own order): its length, of which
// at most cap bytes are copied; kDirEnd past the last entry, kDirUnreadable when the directory
// cannot be read.
inline constexpr int kDirEnd = -1;
inline constexpr int kDirUnreadable = -2;
TIERSYNC_WEB_IMPORT(dir_entry) int web_dir_entry(const char* dir, int index, char* buf, int cap);
TIERSYNC_WEB_IMPORT(open_read) int web_open_read(const char* path);
TIERSYNC_WEB_IMPORT(open_list) int web_open_list(const char* name);
// 1 when the list, by its name in the folder, is the open file h.
TIERSYNC_WEB_IMPORT(same_file) int web_same_file(int handle, const char* list_name);
// 1 when the open files handle and list are one file.
TIERSYNC_WEB_IMPORT(same_open_file) int web_same_open_file(int handle, int list);
// 0 for a file, 1 for a directory.
TIERSYNC_WEB_IMPORT(type_of) int web_type_of(int handle);
TIERSYNC_WEB_IMPORT(read) int web_read(int handle, void* buf, int size);
TIERSYNC_WEB_IMPORT(write) int web_write(int handle, const void* buf, int size);
TIERSYNC_WEB_IMPORT(cut) int web_cut(int handle);
TIERSYNC_WEB_IMPORT(close) int web_close(int handle);

// Ends the run; the script unwinds the module from here and never comes back.
TIERSYNC_WEB_IMPORT(end) void web_end(int request);

}  // extern "C"
