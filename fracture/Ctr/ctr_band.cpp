// Banding of polygons along contour levels, the band colours and the levels of a range.

#include "Ctr/ctr.h"

#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

#include <cmath>

// Cuts polygons along ascending contour levels into one polygon per band and hands each band that
// got points to a callback. ConBandPatch turns an element into one polygon or one per face;
// ConTdContour sorts the vertices into bands, walks the edges through ConAddMidPts and fills the
// lists in con. ConPoly is such a callback and draws with color_list, which ConSetColor can
// change. Each ConTdContour call overwrites the lists, so a callback must not band another polygon
// while it still reads its points.
TdgColor color_list[CON_MAX_BANDS] = {{0.369f, 0.427f, 0.596f}, {0.376f, 0.329f, 0.525f},
                                      {0.369f, 0.227f, 0.396f}, {0.388f, 0.2f, 0.2f},
                                      {0.439f, 0.259f, 0.11f},  {0.498f, 0.388f, 0.086f},
                                      {0.529f, 0.498f, 0.0f},   {0.549f, 0.62f, 0.2f},
                                      {0.498f, 0.62f, 0.396f},  {0.349f, 0.427f, 0.188f}};

namespace {

// The points of one band polygon, grown as needed: a band of an 8-vertex patch whose values
// go up and down can collect its own vertices and two crossings per edge.
struct BandList {
  float (*pts)[3];
  unsigned count;
  unsigned room;
};

struct CtrBandState {
  unsigned *c_index; // band of each polygon vertex
  unsigned c_room;
  BandList band[CON_MAX_BANDS];
};

// Starts with null lists and room 0, so the first push into a band allocates. The buffers are kept
// from polygon to polygon; only the counts go back to 0.
constinit CtrBandState con = {};

// p must not point into the band's own list, because growing may move that list before p is read.
void
push_point(unsigned band, const float *p)
{
  BandList &b = con.band[band];
  if (b.count == b.room) {
    const unsigned room = b.room ? 2 * b.room : 16;
    b.pts = static_cast<float(*)[3]>(utl_realloc(b.pts, room * sizeof *b.pts));
    b.room = room;
  }
  b.pts[b.count][0] = p[0];
  b.pts[b.count][1] = p[1];
  b.pts[b.count][2] = p[2];
  b.count++;
}

const ElementClass *
solid_class(Mesh_type type)
{
  switch (type) {
  case B8:
    return &elc_B8;
  case B20:
    return &elc_B20;
  case W6:
    return &elc_W6;
  case W15:
    return &elc_W15;
  case P5:
    return &elc_P5;
  case P13:
    return &elc_P13;
  case T4:
    return &elc_T4;
  case T10:
    return &elc_T10;
  default:
    return nullptr;
  }
}

// B27, W18 and P14 count as solid here but have no class in solid_class, so ConBandPatch skips
// them instead of treating their nodes as one flat polygon.
bool
is_solid(Mesh_type type)
{
  return type == B8 || type == B20 || type == B27 || type == W6 || type == W15 || type == W18 ||
         type == P5 || type == P13 || type == P14 || type == T4 || type == T10;
}

} // namespace

unsigned
ConGetIndex(float v, unsigned ncon, const float *c)
{
  if (ncon == 0)
    return 0;
  if (v < c[0])
    return 0;
  if (v >= c[ncon - 1])
    return ncon;
  // With levels 1, 2, 3 the value 2 fails at i = 0 and gets band 2: a value on a level belongs to
  // the band above, which the skip tests in ConAddMidPts rely on.
  for (unsigned i = 0; i + 1 < ncon; i++)
    if (c[i] <= v && v < c[i + 1])
      return i + 1;
  return ncon;
}

int
ConAddOneMid(unsigned band,
             const float *p1,
             const float *p2,
             float first,
             float second,
             float c,
             int skip_at)
{
  // w1 is the weight of p1: values 1 and 3 with c = 1.5 give 0.75, a quarter of the way to p2. The
  // values must differ, which holds for ends in different bands.
  const float w1 = (second - c) / (second - first);
  const float w2 = 1.0f - w1;
  if ((skip_at == 1 && w1 == 1.0f) || (skip_at == 2 && w2 == 1.0f))
    return 0;
  const float p[3] = {w1 * p1[0] + w2 * p2[0], w1 * p1[1] + w2 * p2[1], w1 * p1[2] + w2 * p2[2]};
  push_point(band, p);
  return 1;
}

void
ConAddMidPts(unsigned a,
             unsigned b,
             const float *p1,
             const float *p2,
             float first,
             float second,
             const float *cvalues)
{
  if (a < b) {
    // Leaving band k and entering k + 1 at level k; a level through p2 leaves the entry to
    // p2 itself, which its band receives as a vertex.
    for (unsigned k = a; k < b; k++) {
      ConAddOneMid(k, p1, p2, first, second, cvalues[k], 0);
      ConAddOneMid(k + 1, p1, p2, first, second, cvalues[k], 2);
    }
  } else if (a > b) {
    // Going down, a level through p1 is skipped for the band being left, since p1 is already its
    // vertex. From 2 to 0.5 with levels 1 and 2, band 2 adds nothing, band 1 gets p1 and the
    // crossing at 1, and band 0 gets that crossing too.
    for (unsigned k = a; k > b; k--) {
      ConAddOneMid(k, p1, p2, first, second, cvalues[k - 1], 1);
      ConAddOneMid(k - 1, p1, p2, first, second, cvalues[k - 1], 0);
    }
  }
}

void
ConTdContour(unsigned npts,
             float (*coords)[3],
             float *values,
             unsigned ncon,
             float *cvalues,
             ConPolyFunc func,
             char *pgon_data)
{
  if (npts == 0 || ncon > CON_MAX_LEVELS || !coords || !values || (ncon && !cvalues))
    return;
  // A value that is no number would put points that are no numbers into the picture.
  for (unsigned i = 0; i < npts; i++)
    if (std::isnan(values[i]))
      return;
  if (con.c_room < npts) {
    con.c_index = static_cast<unsigned *>(utl_realloc(con.c_index, npts * sizeof *con.c_index));
    con.c_room = npts;
  }
  for (unsigned i = 0; i < npts; i++)
    con.c_index[i] = ConGetIndex(values[i], ncon, cvalues);
  for (unsigned k = 0; k <= ncon; k++)
    con.band[k].count = 0;
  // Each vertex goes in before the crossings of the edge that follows it, which keeps every band's
  // points in order around the polygon. The modulo closes the last edge back to vertex 0.
  for (unsigned i = 0; i < npts; i++) {
    const unsigned j = (i + 1) % npts;
    push_point(con.c_index[i], coords[i]);
    if (con.c_index[i] != con.c_index[j])
      ConAddMidPts(con.c_index[i], con.c_index[j], coords[i], coords[j], values[i], values[j],
                   cvalues);
  }
  if (!func)
    return;
  // Counts below three can reach func: values 1, 0, 0 with one level at 1 leave band 1 with just
  // the first vertex.
  for (unsigned k = 0; k <= ncon; k++)
    if (con.band[k].count > 0)
      func(pgon_data, con.band[k].count, con.band[k].pts, k);
}

void
ConBandPatch(
    const ConPatch *patch, unsigned ncon, float *cvalues, ConPolyFunc func, char *pgon_data)
{
  if (!patch || patch->vcnt > CON_MAX_PATCH_VERTS)
    return;
  float pts[CON_MAX_PATCH_VERTS][3];
  float vals[CON_MAX_PATCH_VERTS];
  if (!is_solid(patch->type)) {
    for (unsigned i = 0; i < patch->vcnt; i++) {
      pts[i][0] = patch->vert[i].x;
      pts[i][1] = patch->vert[i].y;
      pts[i][2] = patch->vert[i].z;
      vals[i] = patch->value[i];
    }
    ConTdContour(patch->vcnt, pts, vals, ncon, cvalues, func, pgon_data);
    return;
  }
  const ElementClass *cls = solid_class(patch->type);
  // Face descriptions index the nodes of the full element, so a patch with fewer vertices would
  // have unset entries read.
  if (!cls || static_cast<unsigned>(cls->num_nodes()) > patch->vcnt)
    return;
  const ElcFaceDesc *faces = nullptr;
  cls->face_map(&faces);
  const int nfaces = cls->num_faces();
  // Faces are banded separately, so func can be called several times for the same band of one
  // patch.
  for (int f = 0; faces && f < nfaces; f++) {
    const ElcFaceDesc &fd = faces[f];
    if (fd.nnode < 3 || fd.nnode > 4)
      continue;
    for (int i = 0; i < fd.nnode; i++) {
      const int nd = fd.nodes[i];
      pts[i][0] = patch->vert[nd].x;
      pts[i][1] = patch->vert[nd].y;
      pts[i][2] = patch->vert[nd].z;
      vals[i] = patch->value[nd];
    }
    ConTdContour(static_cast<unsigned>(fd.nnode), pts, vals, ncon, cvalues, func, pgon_data);
  }
}

void
ConPoly(char *pgon_data, unsigned npts, float (*points)[3], unsigned band)
{
  if (!pgon_data || band >= CON_MAX_BANDS)
    return;
  TdgPolygonAtts atts{};
  atts.color_src = TdgSrcPolygon;
  atts.poly_color = color_list[band];
  // Shade falls from 1 at band 0 to almost 0 at band 9.
  atts.shade = 1.0f - static_cast<float>(band) * 0.111111f;
  TdgFlags flags = 0x13;
  int n = static_cast<int>(npts);
  static_assert(sizeof(TdgVertex) == 3 * sizeof(float));
  TdgPolygon(reinterpret_cast<TdgCtxPtr>(pgon_data), &n, reinterpret_cast<TdgVertex *>(points),
             &atts, &flags);
}

void
ConSetColor(int level, const char *color_string)
{
  if (level < 0 || level >= CON_MAX_BANDS || !toplevel || !color_string)
    return;
  Colormap cmap = 0;
  XtVaGetValues(toplevel, XtNcolormap, &cmap, nullptr);
  XColor xc;
  if (!XParseColor(XtDisplay(toplevel), cmap, color_string, &xc))
    return;
  color_list[level] = {float(xc.red) / 65535.0f, float(xc.green) / 65535.0f,
                       float(xc.blue) / 65535.0f};
}

void
ConMakeLevels(const float *resp_range,
              int min_max_range,
              float *levels,
              int *n,
              int *ncolors,
              int *first,
              int *nband)
{
  // An empty range would give a zero step and equal levels. With the single level, values equal to
  // it fall in band 1.
  if (resp_range[0] == resp_range[1]) {
    levels[0] = levels[1] = resp_range[1];
    *n = 1;
    *ncolors = 2;
    *first = 0;
    *nband = 1;
    return;
  }
  // A range of 0 to 10 with min_max_range gives levels 0 to 10 and bands with 1 to 9; without it,
  // 0 to 8 gives nine levels, all banded. Either way nine levels make ten bands, the most
  // ConTdContour accepts.
  const int count = min_max_range ? 11 : 9;
  const float inc = (resp_range[1] - resp_range[0]) / static_cast<float>(count - 1);
  for (int i = 0; i < count; i++)
    levels[i] = resp_range[0] + static_cast<float>(i) * inc;
  *n = count;
  *ncolors = CON_MAX_BANDS;
  *first = min_max_range ? 1 : 0;
  *nband = min_max_range ? count - 2 : count;
}

unsigned long
ConColorPixel(TdgColor c)
{
  // Components must lie in 0..1, or they spill into the neighbouring bytes. The first band colour
  // gives 94, 108, 151, which is 0x5E6C97.
  const auto byte = [](float v) { return static_cast<unsigned long>(static_cast<int>(v * 255)); };
  return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}
