// SPDX-License-Identifier: MIT
#pragma once
// The wide-character curses interface (cchar_t, wget_wch), whatever the compiler's feature macros.

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
