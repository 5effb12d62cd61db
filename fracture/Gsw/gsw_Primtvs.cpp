// Display primitives: colour slots, the vector buffer, markers, arrows and polygons.
#include "Gsw/gsw_tdg.h"

#include "Gsw/gsw_Primtvs.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

// Read when a buffer is opened, so a change shows in the next buffer and not in markers already
// appended.
float RATIO_MARKER_SIZE = 0.01f;

namespace {

// Leaves headroom over kFlushAt: at 1000 vertices a marker still fits, as 1000 + 24 = 1024, so
// markers and arrows do not make the buffer grow.
constexpr int kBufferSize = 1100;
// Above this many vertices the buffer is handed over; a marker adds 24 and an arrow 8.
constexpr unsigned long kFlushAt = 1000;

// Attribute bits of the graphics library's blocks: colour source, then the colour.
constexpr TdgFlags kSrcBit = 1u << 0;
constexpr TdgFlags kColourBit = 1u << 1;
constexpr TdgFlags kNormalsBit = 1u << 3;

constexpr TdgColor kHiliteColorList[5] = {
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0.695f, 0.746f, 0.797f}};

// State shared by the whole layer, so only one buffer can be open at a time. A null vec means no
// buffer, and the primitives that append then do nothing; otherwise iv counts the vertices stored
// and room the vertices allocated. default_colors is 0 until the built-in colours have been copied
// in.
struct Primitives {
  int default_colors;
  gswColorMode curr_color_mode;
  TdgVertex *vec;
  unsigned long iv;
  unsigned long room;
  TdgCtxPtr open_ctx;
  float marker_size;
  TdgColor def_mesh_color, crack_edge_color, crack_vertex_color, crack_face_color;
  TdgColor hilight_vector_color, hilight_polygon_color, hilight_point_color, hilight_face_color,
      hilight_region_color;
};

Primitives P = {};

// The slot of a mode; null for DEFAULT_COLOR and the values that do not exist.
TdgColor *
slot(gswColorMode mode)
{
  switch (mode) {
  case DEFMESH_COLOR:
    return &P.def_mesh_color;
  case CRKEDGES_COLOR:
    return &P.crack_edge_color;
  case CRKVERTS_COLOR:
    return &P.crack_vertex_color;
  case CRKFACES_COLOR:
    return &P.crack_face_color;
  case HILITE_VECTOR:
    return &P.hilight_vector_color;
  case HILITE_POLYGON:
    return &P.hilight_polygon_color;
  case HILITE_POINT:
    return &P.hilight_point_color;
  case HILITE_FACE:
    return &P.hilight_face_color;
  case HILITE_REGION:
    return &P.hilight_region_color;
  default:
    return nullptr;
  }
}

bool
colours_polygons(gswColorMode mode)
{
  return mode == CRKFACES_COLOR || mode == HILITE_POLYGON;
}

// True only when slot() is non-null, so the close can dereference the slot without a test.
// DEFAULT_COLOR and the two polygon modes fail here, and their lines go out with no colour bits
// set.
bool
colours_vectors(gswColorMode mode)
{
  return slot(mode) && !colours_polygons(mode);
}

void
ensure_defaults()
{
  if (!P.default_colors)
    gsw_SetDefaultColors();
}

void
append(const TdgVertex &v)
{
  if (P.iv >= P.room) {
    // Only a single call larger than an empty buffer gets here: the buffer grows to take it.
    unsigned long room = P.room * 2;
    // This runs per vertex, so doubling once is enough each time: a polyline of 2000 points needs
    // 3998 entries and takes the room from 1100 to 2200 and then to 4400.
    P.vec = static_cast<TdgVertex *>(utl_realloc(P.vec, room * sizeof(TdgVertex)));
    P.room = room;
  }
  P.vec[P.iv++] = v;
}

// Hands over what is stored and goes on with an empty buffer on the same context. The lines
// between one open and close can thus end up in several records, each coloured by the mode current
// at its own flush.
void
flush()
{
  TdgCtxPtr c = P.open_ctx;
  gsw_close_vecbuff();
  gsw_open_vecbuff(c);
}

} // namespace

void
gsw_SetDefaultColors(void)
{
  P.def_mesh_color = kHiliteColorList[0];
  P.crack_edge_color = kHiliteColorList[3];
  P.crack_vertex_color = kHiliteColorList[3];
  P.crack_face_color = kHiliteColorList[4];
  P.hilight_vector_color = kHiliteColorList[1];
  P.hilight_polygon_color = kHiliteColorList[4];
  P.hilight_point_color = kHiliteColorList[0];
  P.hilight_face_color = kHiliteColorList[2];
  P.hilight_region_color = kHiliteColorList[3];
  P.default_colors = 1;
}

void
gsw_SetColor(gswColorMode color_mode, const char *color_string)
{
  if (batch_run)
    return;
  // Must come before the slot is written: if the defaults were first copied in later, they would
  // overwrite the colour set here.
  ensure_defaults();
  if (!toplevel || !color_string)
    return;
  Colormap cmap = 0;
  XtVaGetValues(toplevel, XtNcolormap, &cmap, nullptr);
  XColor xc;
  if (!XParseColor(XtDisplay(toplevel), cmap, color_string, &xc))
    return;
  TdgColor *s = slot(color_mode);
  if (!s)
    return;
  // X gives each component in 16 bits, so 65535 maps to 1.0.
  s->r = float(xc.red) / 65535.0f;
  s->g = float(xc.green) / 65535.0f;
  s->b = float(xc.blue) / 65535.0f;
}

// Changing the mode while a buffer is open recolours the lines still in it, since they are stored
// without a colour.
void
gsw_set_colormode(gswColorMode color_mode)
{
  ensure_defaults();
  P.curr_color_mode = color_mode;
}

void
gsw_open_vecbuff(TdgCtxPtr c)
{
  if (batch_run || !c)
    return;
  P.open_ctx = c;
  // Fixed until the buffer is next opened or flushed. With the ratio at 0.01 and a characteristic
  // size of 2 the marker size is 0.02, and the half edge in gsw_point 0.004.
  P.marker_size = RATIO_MARKER_SIZE * TdgInqCharacteristicSize(c);
  if (P.vec)
    utl_free(P.vec);
  P.vec = static_cast<TdgVertex *>(utl_malloc(kBufferSize * sizeof(TdgVertex)));
  P.room = kBufferSize;
  P.iv = 0;
}

void
gsw_close_vecbuff(void)
{
  if (!P.vec)
    return;
  TdgVectAtts atts = {};
  TdgFlags flags = 0;
  if (colours_vectors(P.curr_color_mode)) {
    atts.color_src = TdgSrcVector;
    atts.vect_color = *slot(P.curr_color_mode);
    flags = kSrcBit | kColourBit;
  }
  if (P.iv > 0) {
    int n = int(P.iv);
    TdgVector(P.open_ctx, &n, P.vec, &atts, &flags);
  }
  utl_free(P.vec);
  P.vec = nullptr;
  P.iv = 0;
  P.room = 0;
}

void
gsw_vectors(gswVectMode vect_mode, int n_points, TdgVertex *coords)
{
  if (!P.vec || n_points <= 0 || !coords)
    return;
  // 2 * n_points is an upper bound, as a polyline stores 2 * (n_points - 1). With 950 vertices
  // stored, 100 points could reach 1150, past 1099, so the buffer is handed over first. A call too
  // big even for an empty buffer goes on, and append enlarges it.
  if (P.iv + 2ul * unsigned(n_points) > kBufferSize - 1)
    flush();
  if (vect_mode == MDDD_VECTOR) {
    for (int i = 0; i + 1 < n_points; i++) {
      append(coords[i]);
      append(coords[i + 1]);
    }
  } else {
    for (int i = 0; i < n_points; i++)
      append(coords[i]);
  }
  if (P.iv > kFlushAt)
    flush();
}

void
gsw_point(TdgVertex *p)
{
  if (!P.vec || !p)
    return;
  if (P.iv > kFlushAt)
    flush();
  const float a = 0.2f * P.marker_size;
  // Corners of a square in the order (-,-), (+,-), (+,+), (-,+).
  const float sx[4] = {-a, a, a, -a}, sy[4] = {-a, -a, a, a};
  // The squares at z - a and z + a give 8 lines and the uprights below add 4, so 12 lines and 24
  // vertices in all.
  for (float dz : {-a, a})
    for (int k = 0; k < 4; k++) {
      int l = (k + 1) % 4;
      append({p->x + sx[k], p->y + sy[k], p->z + dz});
      append({p->x + sx[l], p->y + sy[l], p->z + dz});
    }
  for (int k = 0; k < 4; k++) {
    append({p->x + sx[k], p->y + sy[k], p->z - a});
    append({p->x + sx[k], p->y + sy[k], p->z + a});
  }
  if (P.iv > kFlushAt)
    flush();
}

void
gsw_linedir(TdgVertex *line)
{
  if (!P.vec || !line)
    return;
  const float s = P.marker_size;
  const TdgVertex p0 = line[0], p1 = line[1];
  float dx = p1.x - p0.x, dy = p1.y - p0.y, dz = p1.z - p0.z;
  const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (len == 0.0f)
    return;
  dx /= len;
  dy /= len;
  dz /= len;
  const TdgVertex m = {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2, (p0.z + p1.z) / 2};
  // The tip lies two marker sizes ahead of the midpoint, while the four feet lie 0.8 of one to its
  // sides.
  const TdgVertex tip = {m.x + 2 * s * dx, m.y + 2 * s * dy, m.z + 2 * s * dz};
  // u = d x (1, 0, 0), or d x (0, 1, 0) when d lies along x.
  float ux = 0, uy = dz, uz = -dy;
  // For d = (1, 0, 0) the first product is zero and cannot be normalised; the second gives (0, 0,
  // 1).
  if (std::fabs(ux) < 0.001f && std::fabs(uy) < 0.001f && std::fabs(uz) < 0.001f) {
    ux = -dz;
    uy = 0;
    uz = dx;
  }
  const float ul = std::sqrt(ux * ux + uy * uy + uz * uz);
  ux /= ul;
  uy /= ul;
  uz /= ul;
  // d and u are perpendicular unit vectors, so their cross product w already has length 1.
  const float wx = dy * uz - dz * uy, wy = dz * ux - dx * uz, wz = dx * uy - dy * ux;
  const float l = 0.8f * s;
  const TdgVertex feet[4] = {{m.x + l * ux, m.y + l * uy, m.z + l * uz},
                             {m.x - l * ux, m.y - l * uy, m.z - l * uz},
                             {m.x + l * wx, m.y + l * wy, m.z + l * wz},
                             {m.x - l * wx, m.y - l * wy, m.z - l * wz}};
  for (const TdgVertex &f : feet) {
    append(tip);
    append(f);
  }
  if (P.iv > kFlushAt)
    flush();
}

void
gsw_polygon(
    TdgCtxPtr c, gswPolyMode poly_mode, int num_verts, TdgVertex *coords, TdgVertex *normals)
{
  if (batch_run || !c || num_verts <= 0 || !coords)
    return;
  ensure_defaults();
  TdgPolygonAtts atts = {};
  TdgFlags flags = 0;
  if (poly_mode == CURVED_POLYGON && normals) {
    atts.normals = normals;
    flags |= kNormalsBit;
  }
  if (colours_polygons(P.curr_color_mode)) {
    atts.color_src = TdgSrcPolygon;
    atts.poly_color = *slot(P.curr_color_mode);
    flags |= kSrcBit | kColourBit;
  }
  int n = num_verts;
  TdgPolygon(c, &n, coords, &atts, &flags);
}

void
gsw_FlushDisplay(void)
{
  if (batch_run || !ctx)
    return;
  TdgXFlush(ctx);
}

void
gsw_increase_marker_size(void)
{
  RATIO_MARKER_SIZE *= 2.0f;
}

void
gsw_decrease_marker_size(void)
{
  RATIO_MARKER_SIZE /= 2.0f;
}
