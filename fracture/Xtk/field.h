#ifndef XTK_FIELD_H
#define XTK_FIELD_H

// One-line text fields, and the float and integer fields that keep their text a number.
#include <X11/Intrinsic.h>

#include <cstdio>

extern WidgetClass vyxFieldWidgetClass;
extern WidgetClass vyxFloatFieldWidgetClass;
extern WidgetClass vyxIntFieldWidgetClass;

/// Copies text into the field (cursor after it, no selection) and redraws; NULL does nothing.
void VyxFieldSetText(Widget w, const char *text);
/// The field's own buffer, valid until the field's next change; NULL before any text was set.
char *VyxFieldGetText(Widget w);
/// 1 while the field has the keyboard focus.
int VyxFieldHasFocus(Widget w);
/// Inserts a character from space to "}" at the cursor, replacing a selection; others ignored.
void VyxFieldInsertChar(Widget w, int c);
/// Deletes the selection, else the character before the cursor (nothing at 0).
void VyxFieldDeleteChar(Widget w);
void VyxFieldMinWidth(Widget w, int *width);
void VyxFieldMinHeight(Widget w, int *height);
/// The text as PostScript lines (font, position, show); nothing for a field without text.
void VyxFieldPostscript(Widget w, FILE *file, double x_scale, double y_scale);

/// 1 when text is empty or starts a number: [-]digits[.digits][(e|E)[-]digits], any prefix.
int VyxFloatFieldValidText(const char *text);
void VyxFloatFieldSetValue(Widget w, float *value);
/// Reads the text as a float; an empty or non-numeric text leaves *value unchanged.
void VyxFloatFieldGetValue(Widget w, float *value);
/// Insert and delete only when the text stays a valid number prefix, else the bell rings.
void VyxFloatFieldInsertChar(Widget w, int c);
void VyxFloatFieldDeleteChar(Widget w);
void VyxFloatFieldPostscript(Widget w, FILE *file);
void VyxIntFieldSetValue(Widget w, int value);
/// The text read as an integer; 0 when it does not start with one.
int VyxIntFieldGetValue(Widget w);
void VyxIntFieldPostscript(Widget w, FILE *file);

#endif
