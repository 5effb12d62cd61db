#ifndef TDG_TDG_LISTS_H
#define TDG_TDG_LISTS_H

// The display lists of a context as records, for code that reads a picture back (the display
// tests of the modules that draw): structure nodes, segment references, polylines and polygons.
#include "Tdg/tdg.h"

typedef int TdgXBool;
typedef int TdgXCardinal;
typedef Pixel TdgXColor;
typedef TdgVertex *TdgXCoordList;

typedef enum { TdgXRefNode = 0, TdgXVectNode = 1, TdgXPolyNode = 2 } TdgXNodeType;

struct TdgXStructNode {
  TdgXStructNode *next, *prev;
  TdgXNodeType type;
};
typedef TdgXStructNode *TdgXStructure;

struct TdgXStructRef {
  TdgXStructNode *next, *prev;
  TdgXNodeType type;
  TdgXBool on;
  TdgXStructure structure;
};

struct TdgXStructVect {
  TdgXStructNode *next, *prev;
  TdgXNodeType type;
  TdgXColor color;
  TdgColor color_tdg;
  TdgXCardinal num_vert;
  TdgVecCon draw_mode;
  TdgShade shade;
  TdgXCoordList coords;
};

struct TdgXStructPoly {
  TdgXStructNode *next, *prev;
  TdgXNodeType type;
  unsigned color_base;
  TdgColor color_tdg;
  TdgXCardinal num_vert;
  TdgVertex normal;
  TdgShade shade;
  TdgXCoordList coords;
};

struct _TdgSegRec {
  TdgXStructure vect_ref, poly_ref;
};

/// The first node of the context's structure list (null for an empty list or no context).
TdgXStructure tdg_structures(TdgCtxPtr ctx);
/// Whether the reference is one of the context's two default references (the picture's own
/// polylines and polygons outside any segment).
bool tdg_is_default_ref(TdgCtxPtr ctx, const TdgXStructRef *ref);
/// The off-screen pixmap the context draws into (0 without one).
Pixmap tdg_pixmap(TdgCtxPtr ctx);
/// A context on a widget (or none) without any X request: structure, initial camera and
/// matrix; the base of the real context and of the tests without a display.
TdgCtxPtr tdg_new_ctx(Widget widget);
/// Number of traversals since the program started (a hook for tests and benchmarks).
long tdg_traversal_count();
/// The initial camera of every context.
TdgCamRec tdg_initial_camera();
/// Forgets the resources and the colour tables, as at program start (tests).
void tdg_reset_library();

#endif
