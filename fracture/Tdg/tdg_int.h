#ifndef TDG_TDG_INT_H
#define TDG_TDG_INT_H

// What the sources of the graphics library share: the context record, the structure nodes,
// the renderer's working lists and the colour tables.
#include "Tdg/tdg.h"
#include "Tdg/tdg_lists.h"

struct TdgCtx {
  TdgXBool open_segment;
  TdgXStructure struct_head;
  int width, height;
  TdgMatrix ctm;
  TdgCamRec camera;
  int cur_shade;
  int vect_on_off, poly_on_off;
  Widget widget;
  GC vect_gc, poly_gc, pixmap_gc;
  Pixmap pixmap;
  Drawable drawable;
  TdgXBool segment_open;
  TdgXStructNode *reference_last;
  TdgXStructNode *segment_vect_last, *segment_poly_last;
  TdgXStructNode *def_vect_last, *def_poly_last;
  TdgXStructRef *segment_vect, *segment_poly;
  TdgXStructRef *def_vect, *def_poly;
};

typedef struct {
  float x, y, z, w;
} TdgHVertex;

typedef struct {
  unsigned short x, y;
  float z;
  float fx, fy;
} TdgScreenVert;

typedef struct {
  unsigned vert_ptr;
  unsigned num_vert;
  TdgShade hc_shade;
  float shade;
  short indx;
  unsigned short min_x, max_x, min_y, max_y;
  float min_z, max_z;
  TdgHVertex normal;
  float pln_d;
  TdgColor color_tdg;
} TdgPolyDescr;

typedef struct {
  unsigned num_alloc, num_used;
  unsigned *bucket;
} TdgBucketRec;

typedef struct {
  TdgColor c;
  unsigned base;
} TdgPolyColorRec;

// ---- Structure (tdg_struct.cpp) -------------------------------------------------------------
void TdgSegInitialize(TdgCtxPtr ctx);
TdgXStructRef *TdgXStructInitialize(TdgCtxPtr ctx);
TdgXStructRef *TdgXNewRef(TdgCtxPtr ctx, TdgXStructure structure);
void TdgXNewSeg(TdgCtxPtr ctx, TdgXStructRef **vect_ref, TdgXStructRef **poly_ref);
void TdgXOpenSegment(TdgCtxPtr ctx, TdgXStructRef *vect_ref, TdgXStructRef *poly_ref);
void TdgXCloseSegment(TdgCtxPtr ctx);
void TdgXOnSegment(TdgXStructRef *vect_ref, TdgXStructRef *poly_ref);
void TdgXOffSegment(TdgXStructRef *vect_ref, TdgXStructRef *poly_ref);
void TdgXStructClear(TdgXStructRef *ref);
void TdgXFreeSegment(TdgCtxPtr ctx, TdgXStructRef *vect_ref, TdgXStructRef *poly_ref);
void _TdgXLinkRef(TdgCtxPtr ctx, TdgXStructNode *node);
void _TdgXUnlinkRef(TdgCtxPtr ctx, TdgXStructNode *node);
void _TdgXLinkVect(TdgCtxPtr ctx, TdgXStructNode *node);
void _TdgXLinkPoly(TdgCtxPtr ctx, TdgXStructNode *node);
TdgXStructVect *
TdgXNewVect(TdgCtxPtr ctx, TdgColor *color, int num_verts, TdgVecCon draw_mode, TdgShade *shade);
TdgXStructPoly *TdgXNewPoly(TdgCtxPtr ctx, TdgColor *color, int num_verts, TdgShade *shade);
void bld_att_block(int fields,
                   short *sizevec,
                   TdgFlags *clientflags,
                   char *clientatts,
                   char *defatts,
                   char *outatts);
/// Default colours of the vector and polygon blocks (set from the resources and ramp 0).
void tdg_set_default_vect_color(TdgColor c);
void tdg_set_default_poly_color(TdgColor c);
/// True while batch mode is on.
bool tdg_batch_on();

// ---- Camera (tdg_camera.cpp) ----------------------------------------------------------------
void _TdgCompCtm(TdgCamRec *camera, float (*ctm)[4]);
/// Inverts a into b (a is destroyed); 0 when a is singular (b is then not an inverse).
int inv_mat(float (*a)[4], float (*b)[4]);
void premult(float (*a)[4], float (*b)[4], float (*c)[4]);

// ---- Renderer (tdg_render.cpp) ----------------------------------------------------------------
void TdgRenderInitialize(TdgContext *ctx);
void
_TdgRenderVect(TdgCtxPtr ctx, TdgXStructVect *node, TdgResourcePtr resources, int hardcopy_mode);
void
_TdgRenderPoly(TdgCtxPtr ctx, TdgXStructPoly *node, TdgResourcePtr resources, int hardcopy_mode);
/// The renderer's working lists as the last polygon reference left them.
void tdg_render_lists(TdgPolyDescr **descr, TdgScreenVert **verts, int *n_poly);
/// Time spent in transformation, sorting and filling since the last reset, in seconds.
struct TdgRenderTimes {
  double transform, sort, fill;
};
TdgRenderTimes *tdg_render_times();
/// Display of the context's widget; NULL for a context without a widget.
Display *tdg_display(TdgCtxPtr ctx);

// ---- Hard copy (tdg_hardcopy.cpp) -----------------------------------------------------------
/// 1 while a hard copy runs; 1 while it is in colour.
int tdg_hardcopy_mode();
int tdg_hardcopy_in_color();

// ---- Area subdivision (tdg_warnock.cpp) -------------------------------------------------------
void _TdgWarnock(TdgCtxPtr ctx,
                 Display *dpy,
                 Drawable draw,
                 GC gc,
                 TdgPolyDescr *plist,
                 TdgScreenVert *vlist,
                 int n_poly);

// ---- Resources and colours (tdg_res.cpp) ----------------------------------------------------
/// Pixel of entry i of the polygon pixel table, number of pixels and base colours in use.
Pixel tdg_poly_pixel(int i);
int tdg_num_poly_alloced();
int tdg_num_poly_colors();
const TdgPolyColorRec *tdg_poly_color(int i);
/// Lighting values copied from the resources.
const TdgVertex *tdg_lights();
const float *tdg_light_fracs();
float tdg_ambient_frac();
/// Forgets the stipple pixmaps of the renderer (their display connection is closing).
void tdg_render_forget_pixmaps();

#endif
