#ifndef XTK_FORM_INT_H
#define XTK_FORM_INT_H

// Records of the cell-grid form widget class, shared by the module's files.

#include <X11/IntrinsicP.h>

#include <X11/ConstrainP.h>

#include "Xtk/form.h"

struct VyxFormPart {
  int margin;
  int space;
  int cell_width, cell_height;
  XtTranslations aux_trans;
  XtCallbackList move_cell;
  int rows, cols;
  Widget focus_w;
};

struct VyxFormConstraintPart {
  int x_cell, y_cell;
  int width, height;
  int justify;
};

struct VyxFormConstraintRec {
  VyxFormConstraintPart form;
};

struct VyxFormClassPart {
  int empty;
};

struct VyxFormClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  VyxFormClassPart form_class;
};

struct VyxFormRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  VyxFormPart form;
};

extern VyxFormClassRec vyxFormClassRec;

/// The form's cell-move handler, as registered on the move callbacks of fields and diagrams;
/// client data is the direction.
void xtk_form_move_cell(Widget child, XtPointer direction, XtPointer call);

#endif
