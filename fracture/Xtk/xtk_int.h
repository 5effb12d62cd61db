#ifndef XTK_INT_H
#define XTK_INT_H

// Helpers shared by the widget classes of this module.
#include <X11/IntrinsicP.h>

#include <cstddef>
#include <cstdio>

/// Called from a set_values method whose new record asks for width x height: puts the current
/// size back into the new record and asks the parent for the new one. Returns 0 when the parent
/// refused (the old size stays), else 1 with the granted size in the new record.
int xtk_request_size(Widget cur, Widget nw, Dimension width, Dimension height);

/// Re-dispatches a copy of the event with its window replaced by the parent's window.
void xtk_propagate_to_parent(Widget w, XEvent *event);

/// Copy of a string in the program allocator; NULL for NULL.
char *xtk_strdup(const char *s);

/// Applies a child's geometry request as asked (a query only changes nothing); always Yes.
XtGeometryResult xtk_grant_geometry(Widget child, const XtWidgetGeometry *request);

/// Lower-cased copy of s in buf of the given room; 0 when s is NULL or does not fit.
int xtk_lower_copy(const char *s, char *buf, size_t room);
/// Ends a String converter to an int-sized code: stores value where the toolkit asked, or
/// points it at a static copy; False when the room given is too small.
Boolean xtk_cvt_store_int(XrmValue *to, int value);

/// utl_free that takes NULL quietly.
void xtk_free(void *p);

/// Text width of n characters in the font (0 for NULL text or font).
int xtk_text_width(XFontStruct *font, const char *s, int n);

/// Answers a geometry query with the preferred size: Yes when the request asks for exactly that
/// width and height, No when it is the current size, else Almost.
XtGeometryResult xtk_answer_preferred(
    Widget w, int width, int height, XtWidgetGeometry *request, XtWidgetGeometry *answer);
/// A shared GC drawing in fg with the font (no font for NULL).
GC xtk_text_gc(Widget w, Pixel fg, XFontStruct *font);
/// True for a focus event that only follows the pointer while the focus is on the root; an
/// explicit focus on the window follows at once, and taking these as real would clear what a
/// click just set.
bool xtk_pointer_focus(XEvent *event);

/// Places and sizes a child, each side at least 1.
void xtk_configure(Widget child, int x, int y, int width, int height);
/// Takes a size (at least 1 x 1): asked of the parent once w is managed, else set directly.
void xtk_take_size(Widget w, int width, int height);

/// Applies a scrollbar region to a paged box along its rows (vertical) or columns: 1 one cell
/// back, 2 a page back, 4 a page on, 5 one cell on. 0 for other regions, else 1 with the new
/// first cell in *pos.
int xtk_fbox_scroll(Widget box, bool vertical, int region, int *pos);
/// Moves the box's first row (vertical) or column, without clamping.
void xtk_fbox_set_first(Widget box, bool vertical, int pos);

/// Writes text as a PostScript string, with "(", ")" and "\\" escaped.
void xtk_ps_string(FILE *file, const char *text);
/// PostScript name of the font's family ("Times-Roman" for any other or none); its point size in
/// tenths goes to *size when the font has one, else *size stays.
const char *xtk_ps_font(Display *dpy, XFontStruct *font, long *size);
/// Maximum ascent plus maximum descent (0 for NULL).
int xtk_font_height(XFontStruct *font);
/// Tick and level values: fixed formats by the value's decade (0 counts as decade -2), from
/// "%6.4f" below 0.1 to "%7.1f" below 10000. Else, or for a value that is not finite, NULL.
const char *xtk_decade_format(double value);

/// Runs drop(dpy) when the display connection closes (each distinct drop once per display): the
/// pixmaps, fonts and colour cells a class keeps for a display are forgotten with it, so a later
/// connection (which may even reuse the same Display address) makes fresh ones.
void xtk_on_display_close(Display *dpy, void (*drop)(Display *));

#endif
