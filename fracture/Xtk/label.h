#ifndef XTK_LABEL_H
#define XTK_LABEL_H

// Static one-line labels, the faceted frame around one child, and the program's title bar.
#include <X11/Intrinsic.h>

#include <cstdio>

extern WidgetClass vyxLabelWidgetClass;
extern WidgetClass vyxFrameWidgetClass;
extern WidgetClass vyxTitleWidgetClass;

/// Copies the text into the label (NULL counts as empty) and redraws; the label keeps its size.
void VyxLabelSetText(Widget label, const char *text);
/// The label's text as PostScript lines, as a text field writes its text.
void VyxLabelPostscript(Widget label, FILE *file, double x_scale, double y_scale);

/// Shows text lines in a modal message with the given button labels (NULL: one acknowledge
/// button) and returns the pressed button's index.
typedef int (*VyxTitleMessageProc)(const char *const *lines, const char *const *labels);
/// What the title bar's logo calls with the program's information lines; NULL shows nothing.
void VyxTitleSetMessageHook(VyxTitleMessageProc proc);

#endif
