#ifndef XTK_SCROLLBOX_H
#define XTK_SCROLLBOX_H

// Scroll box (a list box with its scrollbar, optional Accept/Cancel and entry field), the file
// boxes over the working directory, the list chooser, the colour selector and the message list.
// "vyxList" is a NULL-terminated char** set from code only; the box keeps its own copy.
#include <X11/Intrinsic.h>

extern WidgetClass vyxScrollboxWidgetClass;

/// Call data of a scroll box's "callback": the entry index (-1 for Cancel, 0 for Accept with an
/// entry field), the entry or the field's text (or NULL), and in colour mode the entry's colour
/// (0..255). One static record, valid until the next report of any scroll box.
typedef struct {
  int list_position;
  char *list_item;
  int r, g, b;
} VyxScrollboxCallbackRec, *VyxScrollboxCallback;

/// A managed scroll box "filescroll" listing the working directory by the comma-separated
/// extensions (NULL: every entry), with Accept and Cancel; callback added to its "callback".
Widget VyxFileSelect(Widget parent,
                     XtCallbackProc callback,
                     XtPointer client_data,
                     const char *extensions);
/// Replaces the entries of a file box with a new listing.
void VyxFileList(Widget scroll, const char *extensions);
/// VyxFileSelect with an entry field under the prompt "Filename:", holding defname ("default"
/// for NULL).
Widget VyxFileOutput(Widget parent,
                     XtCallbackProc callback,
                     XtPointer client_data,
                     const char *extensions,
                     const char *defname);
/// Modal file choice in a frame at (x, y): the chosen name, or NULL for Cancel or no choice.
/// The name stays valid until the next call.
char *VyxFileBoxInput(Widget parent, const char *extensions, int x, int y);
/// Modal file naming: the field's text (or the double-clicked entry), or NULL. The name stays
/// valid until the next call.
char *VyxFileBoxOutput(Widget parent, const char *extensions, const char *defname, int x, int y);
/// Waits on an existing scroll box for its next report: the report, or NULL when it carries no
/// entry (Cancel). The box stays alive.
VyxScrollboxCallback VyxBlockingScrollbox(Widget scroll);
/// A managed scroll box "listscroll" over the list, with Accept and Cancel; callback added.
Widget VyxListSelect(Widget parent, XtCallbackProc callback, XtPointer client_data, char **list);
/// The managed message list "listscroll", starting with the line "Begin using VELDRIX".
Widget VyxScrollboxMsg(Widget parent, XtCallbackProc callback, XtPointer client_data);
/// The list box's selected index and its entry (-1 and NULL when none is selected).
void VyxScrollBoxGetSelected(Widget scroll, int *item, char **string);
void VyxScrollBoxSetSelected(Widget scroll, int item);

#endif
