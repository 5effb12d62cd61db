#ifndef UGN_CHOOSERS_H
#define UGN_CHOOSERS_H

// The standard pieces of interface beside the modelling window that collectors and commands
// use: labelled buttons, the Finish, Select All and UnSelect buttons, titled list windows, and
// the modal choosers (a selector at the pointer, a scrolled list, the input and output file
// boxes). Positions are distances from the layout manager's edges: a negative x counts from
// the right edge, a negative y from the bottom edge, to the widget's left side and top.
#include <X11/Intrinsic.h>

/// The handle of a labelled button.
struct ButtonStuff {
  int Nx, Ny;
  void (*call_back)(void *);
  void *call_data;
  Widget box;
  char *strings[2];
};

/// A one-entry menu "Button" with the label at (Nx, Ny); pressing it calls call_back(call_data).
void SetupButton(
    int Nx, int Ny, char *label, void (*call_back)(void *), void **button_data, void *call_data);
void CancelButton(void **button_data);

/// "commandFinish", "commandSelectAll" and "commandUnSelect", in one column 354 pixels from the
/// right edge, with tops 100, 46 and 73 pixels above the bottom.
void SetupFinish(void (*finish_func)(void *), void *client_data, void **finish_data);
void CancelFinish(void **finish_data);
void SetupSelectAll(void (*selectall_func)(void *), void *client_data, void **selectall_data);
void CancelSelectAll(void **selectall_data);
void SetupUnSelect(void (*unselect_func)(void *), void *client_data, void **unselect_data);
void CancelUnSelect(void **unselect_data);

/// The three buttons "commandStep", "commandContin" and "commandStop" under the view panel;
/// each calls contin_func(client_data, &step) with step 1 (Step), 0 (Continue) or -1 (Stop).
void SetupContin(void (*contin_func)(void *, int *), void *client_data, void **contin_data);
void CancelContin(void **contin_data);

/// A titled list window "list" at (Nx, Ny) over the NULL-terminated items; the widget.
Widget SetupList(int Nx, int Ny, char *title, char **list_items, void **list_data);
/// New items for the list window, at its place and with its title.
void ModifyList(char **list_items, void **list_data);
void CancelList(void **list_data);

/// A selector "select" at the pointer over the NULL-terminated options, modal: the chosen index.
int BlockingSelector(char **options);
/// A modal scrolled list at (300, 250): the chosen position, or -1 when cancelled.
int BlockingScrollList(char **options);
/// Modal input and output file boxes at (150, 100): the chosen name (at most 79 characters, in
/// one buffer that the next file box overwrites), or NULL when cancelled. A longer name is
/// refused in the box with a message, and the box stays up.
char *BlockingFileBox(const char *extension);
char *BlockingFileBoxOutput(const char *extension, const char *defname);

#endif
