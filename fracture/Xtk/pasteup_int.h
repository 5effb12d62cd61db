#ifndef XTK_PASTEUP_INT_H
#define XTK_PASTEUP_INT_H

// Records of the paste-up page widget class, shared by the module's files.

#include "Xtk/form_int.h"
#include "Xtk/pasteup.h"

#include <string>

struct VyxPasteupConstraintPart {
  int outline; ///< cell edges to outline: 1 top, 2 bottom, 4 left, 8 right
};

struct VyxPasteupConstraintRec {
  VyxFormConstraintPart form;
  VyxPasteupConstraintPart pasteup;
};

struct VyxPasteupPart {
  int long_dim, short_dim; ///< millimetres
  Pixel writing_color;
  int orientation; ///< 2 portrait, else landscape
  GC writing_GC;
  float width_fact, height_fact; ///< screen pixels per millimetre
  float w_pix_to_points, h_pix_to_points;
  float mm_to_points;
};

struct VyxPasteupClassPart {
  int empty;
};

struct VyxPasteupClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  VyxFormClassPart form_class;
  VyxPasteupClassPart pasteup_class;
};

struct VyxPasteupRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  VyxFormPart form;
  VyxPasteupPart pasteup;
};

extern VyxPasteupClassRec vyxPasteupClassRec;

/// The hard-copy file of a typed name: the name itself when it ends in ".ps", else the whole
/// name with ".ps" appended.
std::string xtk_pasteup_file_name(const char *name);

#endif
