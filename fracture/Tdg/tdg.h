#ifndef TDG_TDG_H
#define TDG_TDG_H

// Retained-mode 3-D graphics: a drawing context keeps segments of vector and polygon records in
// world coordinates and repaints the whole picture (camera, clipping, lighting, depth order)
// whenever a segment is switched or the camera moves. Callers never draw on the window.
#include <X11/Intrinsic.h>

#include "Xtk/xtk_host.h"

typedef struct TdgCtx TdgContext;

typedef struct {
  float x, y, z;
} TdgVertex;
typedef struct {
  float r, g, b;
} TdgColor;
typedef float TdgShade;
typedef struct {
  short tail, head;
} TdgEdge;
typedef unsigned long TdgFlags;
typedef float TdgMatrix[4][4];

typedef enum {
  TdgSrcDefault = 0,
  TdgSrcPolygon = 1,
  TdgSrcVector = 2,
  TdgSrcVertex = 3
} TdgColorSrc;
/// TdgMDMD: separate point pairs, one line each; TdgMDDD: one connected polyline.
typedef enum { TdgMDMD = 0, TdgMDDD = 1 } TdgVecCon;

// Attribute blocks: bit i of the accompanying flags word says field i is given; a field whose
// bit is clear comes from the library's default block. Only the colour, the connection mode and
// the shade take effect.
typedef struct {
  TdgColorSrc color_src;
  TdgColor vect_color;
  TdgColor *v_colors;
  TdgVecCon vect_conn;
  TdgShade shade;
} TdgVectAtts;
typedef struct {
  TdgColorSrc color_src;
  TdgColor vect_color;
  TdgColor *v_colors;
  TdgShade shade;
} TdgGraphAtts;
typedef struct {
  TdgColorSrc color_src;
  TdgColor poly_color;
  TdgColor *v_colors;
  TdgVertex *normals;
  TdgShade shade;
} TdgPolygonAtts;

/// The camera: eye, reference point, distances of the front and back planes from the eye, up
/// direction, perspective flag (stored only: the projection is always perspective), full
/// vertical field of view in degrees. TdgCamera's flags: 1 cam, 2 ref, 4 front, 8 back, 0x10 up,
/// 0x20 perspective, 0x40 fov.
typedef struct _tdgcamera {
  TdgVertex cam;
  TdgVertex ref;
  float front;
  float back;
  TdgVertex up;
  unsigned perspective;
  float fov;
} TdgCam, TdgCameraAtts, TdgCamRec;

struct _TdgSegRec;
/// A segment handle: made by TdgOpenSegment(ctx, NULL), freed only by TdgFreeSegment.
typedef struct _TdgSegRec *TdgSegment;

// ---- Segments -------------------------------------------------------------------------------
/// NULL when a segment is already open (that one stays open). A NULL handle makes a new hidden
/// empty segment; an existing handle is emptied, hidden and opened again in its place.
TdgSegment TdgOpenSegment(TdgCtxPtr ctx, TdgSegment handle);
/// Primitives go to the default segment afterwards; harmless when none is open.
void TdgCloseSegment(TdgCtxPtr ctx);
/// Shows / hides the segment and redraws unless batch mode is on; NULL does nothing.
void TdgOnSegment(TdgCtxPtr ctx, TdgSegment handle);
void TdgOffSegment(TdgCtxPtr ctx, TdgSegment handle);
/// Frees the segment's records, references and handle (closing it first when it is the open
/// one); no redraw. NULL does nothing.
void TdgFreeSegment(TdgCtxPtr ctx, TdgSegment handle);
/// Show / hide without redrawing.
void TdgVisOnSegment(TdgSegment handle);
void TdgVisOffSegment(TdgSegment handle);
void TdgUpdateDisplay(TdgCtxPtr ctx);
/// Library-wide batch mode: segment switches do not redraw until TdgReleaseBatch, which
/// redraws ctx once.
void TdgStartBatch(TdgCtxPtr ctx, TdgSegment handle);
void TdgReleaseBatch(TdgCtxPtr ctx, TdgSegment handle);
/// Empties and hides the default segment.
void TdgErase(TdgContext *ctx);
/// Context-wide switches; a change of state redraws at once, the same state does nothing.
void TdgVectOnOff(TdgContext *ctx, unsigned on_off);
void TdgPolyOnOff(TdgContext *ctx, unsigned on_off);

// ---- Primitives (copied; nothing is drawn until the next redraw) ----------------------------
void TdgVector(TdgContext *ctx,
               int *num_vert,
               TdgVertex *vertices,
               TdgVectAtts *att_block,
               TdgFlags *att_flags);
/// One pair-mode record: for edge i the vertex of its head, then the vertex of its tail.
void TdgGraph(TdgContext *ctx,
              int *num_vert,
              int *num_edge,
              TdgEdge *edges,
              TdgVertex *vertices,
              TdgGraphAtts *att_block,
              TdgFlags *att_flags);
void TdgPolygon(TdgContext *ctx,
                int *num_vert,
                TdgVertex *vertices,
                TdgPolygonAtts *att_block,
                TdgFlags *att_flags);

// ---- Camera -------------------------------------------------------------------------------
/// Applies the flagged fields, recomputes the matrix and redraws: 1. A camera whose matrix
/// would not be finite or invertible is refused with a warning: 0, the camera is kept.
int TdgCamera(TdgCtxPtr ctx, TdgCameraAtts *att_block, TdgFlags *att_flags);
/// Stores the size and remakes the off-screen pixmap when pixmaps are in use; no redraw.
void TdgSetWindowSize(TdgCtxPtr ctx, int x, int y, int width, int height);
void TdgGetWindowSize(TdgCtxPtr ctx, int *width, int *height);
/// World row vector (x, y, z, 1) times the matrix gives clip coordinates.
void TdgInqCameraMatrix(TdgContext *ctx, float (*ctm)[4]);
/// The inverse of the camera matrix; the identity for a singular one.
void TdgInqInvCameraMatrix(TdgContext *ctx, float (*inv_ctm)[4]);
void TdgInqRotationMatrix(TdgContext *ctx, float (*rot_mat)[4]);
/// A copy of the context's camera record.
void tdg_inq_camera(TdgContext *ctx, TdgCameraAtts *camera);
/// The visible height at the reference point.
float TdgInqCharacteristicSize(TdgContext *ctx);

// ---- Renderer -----------------------------------------------------------------------------
/// Redraws the whole context now.
void TdgXRequestTraversal(TdgCtxPtr ctx);
void TdgXFlush(TdgCtxPtr ctx);
/// Repaints the polygons of the last rendered polygon reference by area subdivision.
void TdgWarnock(TdgCtxPtr ctx);

// ---- Contexts, resources, colours ---------------------------------------------------------
typedef enum {
  TdgNotSpecified = 0,
  TdgPseudoColor = 1,
  TdgTrueColor = 2,
  TdgGrayScale = 3
} TdgColorModel;

typedef struct {
  Boolean use_pixmap;
  TdgVertex light_0, light_1, light_2;
  Pixel def_vect_color, def_poly_color;
  TdgColorModel color_model;
  int num_levels;
  int cur_quantum;
  float min_threshold, max_threshold;
  float light_0frac, light_1frac, light_2frac, ambient_frac;
  TdgVertex default_vect_color, default_poly_color;
  float diffuse_coeff, ambient_coeff;
  int num_lights;
  int hiddenline_code;
  Boolean hack_flipRB, depthcueing;
} TdgResources, *TdgResourcePtr;

/// The context of a realized widget, drawn at once with the initial camera. Freed by
/// TdgDestroyCtx, which releases the context's X resources but leaves its segments alone.
TdgCtxPtr TdgMakeTDGWindow(
    Display *dpy, Window win, Widget widget, int x, int y, int w, int h, unsigned long back_c);
void TdgDestroyCtx(TdgContext *ctx);
/// The "tdg" resources of toplevel, read at the first call (built-in defaults without one).
TdgResourcePtr _TdgGetResources(void);
/// First pixel of the shade ramp of a polygon colour; a new colour adds a ramp.
int _TdgXBaseColor(TdgCtxPtr ctx, TdgColor *tdg_color);
/// Gray value of a ramp for gray PostScript output; 1.0 for colours outside its list.
float _TdgXPSShade(unsigned base);

// ---- Picking and the drawing area -----------------------------------------------------------
/// A pick line in world coordinates: p0 on the front plane, p1 on the back plane under the
/// pointer; t0, t1 the world lengths the pick tolerance covers on those planes.
typedef struct {
  TdgVertex p0, p1;
  float t0, t1;
} TdgPickVector, *TdgPickVecPtr;

typedef struct {
  TdgVertex fll, flr, fur, ful;
  TdgVertex bll, blr, bur, bul;
} TdgPickBox;

typedef void (*VoidFun)(TdgPickVector *pick, char *data);
typedef char *Address;

/// One pending asynchronous pick.
typedef struct {
  VoidFun func;
  Address data;
  TdgContext *ctx;
} TdgContinData;

/// Arms the context's widget for one pick; while another is pending the request is dropped.
void TdgGetAsyncPick(TdgContext *ctx, VoidFun func, Address data);
/// Drops the pending pick, if any.
void TdgDisarmAsyncPick(TdgContext *ctx);
/// The "callback" procedure of an armed widget: p_data holds x, y and tolerance.
void TdgGetAsyncContin(Widget w, TdgContinData *c_data, unsigned *p_data);
/// The pick line of x, y, tolerance (p_data[0..2]).
void TdgPickTransform(TdgContext *ctx, int *p_data, TdgPickVector *pick);
/// Pick lines with tolerance 7 at (ll_x, ll_y), (ur_x, ll_y), (ur_x, ur_y), (ll_x, ur_y).
void TdgPickTransformBox(TdgContext *ctx,
                         int ll_x,
                         int ll_y,
                         int ur_x,
                         int ur_y,
                         TdgPickVector *pick_ll,
                         TdgPickVector *pick_lr,
                         TdgPickVector *pick_ur,
                         TdgPickVector *pick_ul);
/// Copies the context's pixmap to its window; nothing without a pixmap.
void TdgRedraw(TdgContext *ctx);
void TdgResize(TdgContext *ctx);
void TdgSetWidget(TdgContext *ctx, Widget widget);

/// Registers the String to "3DCoord" converter (three floats).
void tdg_add_3dcoord_converter(void);

// ---- Hard copy ------------------------------------------------------------------------------
/// One redraw written as a one-page PostScript file named in the output-file box (gray, colour,
/// or polygon outlines with the format asked on the terminal): 1 when the file was written,
/// 0 when the box was cancelled or the file could not be written (said on standard output).
int TdgHardCopy(TdgContext *ctx);
int TdgHardCopyInColor(TdgContext *ctx);
int TdgHardCopyPolyOutline(TdgContext *ctx);
/// Called by a redraw in hard-copy mode: 1 with the file open and its header written, else 0.
int TdgHardCopyOn(TdgCtxPtr ctx);
/// Writes the trailer and gives the file its name.
void TdgHardCopyOff(TdgCtxPtr ctx);
/// One line / one polygon in the renderer's hard-copy pixels (four times the window's).
void TdgHCVector(int x0, int y0, int x1, int y1, TdgColor color);
void TdgHCPolygon(int n, XPoint *points, TdgShade shade, TdgColor color);

#endif
