#ifndef FTGSTRLIST_H
#define FTGSTRLIST_H

// The growable list of strings that the material database fills for the material browser.
// One list per process; every string is a private copy from the program allocator.

/// Frees every string of the list; the next StrAddString starts a new list.
void StrNewList(void);
/// Appends a copy of string (null is ignored); the slot behind the last string stays null.
void StrAddString(const char *string);
/// The null-terminated list; null before the first string was ever added.
char **StrGetList(void);

#endif
