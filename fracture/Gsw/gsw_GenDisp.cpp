// Displayable objects, the feature views and the default segment of the modelling window.
#include "Gsw/gsw_tdg.h"

#include "Gsw/gsw_GenDisp.h"

#include "Gas/gas_msh.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_DspFunc.h"
#include "Gsw/gsw_Primtvs.h"
#include "Gsw/gsw_host.h"
#include "Gsw/gsw_int.h"
#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

namespace {

// Sizes both the segment array and the flag array, and bounds the feature index checks.
// kLastLevelObj splits the displayable objects: numbers up to 4 go to the core level views, higher
// ones to the feature views.
constexpr int kFeatures = 4;
constexpr int kLastLevelObj = 4;

// Two kinds of "on" live here and must not be mixed. featureOn says whether a feature is wanted on
// screen, while the on field inside a gswSegData records whether that segment is shown now.
// gsw_PresentFeatureView brings the second into line with the first.
struct Features {
  gswSegData featureSegList[kFeatures];
  int featureOn[kFeatures];
  gswSegData defaultSeg;
  int defSegOpen;
};

// Zero-filled at start, so the segment handles are null and the initialized flags clear until a
// segment is made.
Features F = {};

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Guard of the drawing functions: true in batch mode and also while there is no drawing context,
// so code past it may use ctx.
bool
no_display()
{
  return batch_run || !ctx;
}

bool
empty_database()
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 0;
}

// Objects 1 to 4 map to the level of the same number; 0 and anything out of range fall back to
// GEO.
Hchy_level
GetHchyLevel(DspObj n)
{
  return n >= 1 && n <= 4 ? Hchy_level(n) : GEO;
}

// Features 0 and 3 start in the default colour; crack_faces switches to its own colour while it
// draws.
gswColorMode
GetColorMode(gswFeatureIndex f)
{
  return f == 1 ? CRKEDGES_COLOR : f == 2 ? CRKVERTS_COLOR : DEFAULT_COLOR;
}

int
GetGenSegmentIndex(gswFeatureIndex f)
{
  return f >= 1 && f <= 3 ? f : 0;
}

// Decides whether a rebuild is worthwhile: crack faces need a crack surface, crack edges and
// vertices need an existing crack, and the volume mesh passes unconditionally because volume_mesh
// does its own lookups.
bool
FeatureExists(gswFeatureIndex f)
{
  if (f == 0)
    return sas_chk_crksurf() != 0;
  if (f == 1 || f == 2)
    return sas_chk_crksexist() != 0;
  return true;
}

// First entity of the type in the current model, or null when there is no current model or its
// list for that type is empty. The list head is tested before red_g_b is asked, and types other
// than the four named also give null.
template <class T>
T *
ring_first(Desc_type type)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (!m)
    return nullptr;
  const bool has = (type == VERTEX && m->mv_ptr) || (type == EDGE && m->me_ptr) ||
                   (type == FACE && m->mf_ptr) || (type == REGION && m->mr_ptr);
  return has ? reinterpret_cast<T *>(red_g_b(FIRST, type)) : nullptr;
}

// Calls fn with each entity of the current level's ring; fn returns false to stop.
template <class T, class Fn>
void
walk_ring(Desc_type type, Fn fn)
{
  T *first = ring_first<T>(type);
  T *x = first;
  // Normally the walk ends on coming back to the first entity: with 3 entities it visits three and
  // stops when NEXT returns the first again. The count is a second bound, allowing at most count +
  // 1 visits should the ring fail to close on its start. NEXT takes no entity, so fn must not
  // start another walk of the same type.
  for (int k = red_pool_count(type); x && k >= 0; k--) {
    if (!fn(x))
      return;
    x = reinterpret_cast<T *>(red_g_b(NEXT, type));
    if (x == first)
      return;
  }
}

bool
main_or_symm(DSentity s)
{
  return s == sMain || s == sSymm;
}

// Uses the model of the core view now on display, unlike the edge and face features, which read
// the GEO model. Open-boundary vertices count only on the main or symmetry surface.
void
crack_vertices()
{
  red_setmodel(gblGetModelType(gsw_QueryCoreViewModel()));
  walk_ring<Vertex>(VERTEX, [](Vertex *v) {
    if (sas_VtIsTip(v) || sas_VtIsFirstBranch(v) ||
        (sas_GetDCvt(v) == vOpenBdry && main_or_symm(sas_GetDSvt(v))))
      gsw_draw_vertex(v);
    return true;
  });
}

void
crack_edges()
{
  red_setmodel(GEO_MODEL);
  walk_ring<Edge>(EDGE, [](Edge *e) {
    if (sas_EdgeIsFirstBranch(e) ||
        (sas_GetDCedge(e) == eOpenBdry && main_or_symm(sas_GetDSedge(e))))
      gsw_draw_edge(e);
    return true;
  });
}

// One polygon per loop of the face, with the midpoint of every B-spline edge the loop runs
// along.
void
symmetric_face_polygons(Face *f)
{
  gsw_for_each_edge_loop(f, [](Loopuse *lu) {
    int room = 20, n = 0;
    GeoPoint *pts = static_cast<GeoPoint *>(utl_malloc(size_t(room) * sizeof(GeoPoint)));
    gsw_for_each_edgeuse(lu, NEXT, [&](Edgeuse *eu) {
      // An edgeuse adds at most two points, its vertex and a curve midpoint, so growing at this
      // margin keeps both writes in range. With room for 20 the array grows to 40 once n reaches
      // 15.
      if (n + 5 >= room) {
        room += 20;
        pts = static_cast<GeoPoint *>(utl_realloc(pts, size_t(room) * sizeof(GeoPoint)));
      }
      if (eu->euvu_ptr && eu->euvu_ptr->vuv_ptr) {
        sas_vertex(GET_XYZ, arg(eu->euvu_ptr->vuv_ptr->a_ptr), arg(&pts[n]), 0, 0);
        n++;
      }
      Edge *e = eu->eue_ptr;
      if (e && int(reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, arg(e->a_ptr), 0, 0, 0))) ==
                   BSPL_EDGE) {
        // The midpoint goes right after the edge's start vertex, which keeps the outline in loop
        // order. A loop of four edges, one of them a B-spline, gives 5 points. When the
        // subdivision fails n stays put and the next point takes the slot.
        auto *d =
            reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, arg(e->a_ptr), 0, 0, 0));
        if (d && d->geo_func && d->geo_func->subdvd_func &&
            d->geo_func->subdvd_func(reinterpret_cast<Edge_attrib *>(e->a_ptr), 2, 0, 1.0f,
                                     &pts[n]))
          n++;
      }
    });
    GeoPoly poly = {};
    poly.n_verts = n;
    poly.verts = pts;
    // The polygon is added to the context during this call, so the point array can be freed
    // straight after it.
    gsw_dsp_poly(&poly);
    utl_free(pts);
  });
}

void
crack_faces()
{
  red_setmodel(GEO_MODEL);
  gsw_set_colormode(CRKFACES_COLOR);
  auto *first = reinterpret_cast<Fgeomdesc_attr *>(sas_g_surf(FIRST));
  Fgeomdesc_attr *d = first;
  // The ring of surface descriptors ends on returning to the first one; the count only stops a
  // ring that never does.
  for (int k = 0; d && k < 1000000; k++) {
    if (d->crk_flag == 1) {
      Face *symm = nullptr;
      // Looks for a face on this descriptor that lies on the symmetry surface, and stops at the
      // first match. The result chooses how the crack surface is drawn.
      walk_ring<Face>(FACE, [&](Face *f) {
        if (reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, arg(f->a_ptr), 0, 0, 0)) ==
                d &&
            sas_GetDSface(f) == sSymm) {
          symm = f;
          return false;
        }
        return true;
      });
      // Without a symmetry face the descriptor's display function draws the whole surface. With
      // one, the faces are drawn through their loops instead, so the picture follows the face
      // boundaries rather than the full extent of the surface.
      if (!symm) {
        if (d->geo_func && d->geo_func->dsp_func)
          d->geo_func->dsp_func(d);
      } else {
        walk_ring<Face>(FACE, [](Face *f) {
          if (main_or_symm(sas_GetDSface(f)))
            symmetric_face_polygons(f);
          return true;
        });
      }
    }
    d = reinterpret_cast<Fgeomdesc_attr *>(sas_g_surf(NEXT));
    if (d == first)
      break;
  }
  gsw_set_colormode(DEFAULT_COLOR);
}

// Edges of each element kind by positions in the node list.
constexpr int kTet[][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
// Nodes 0 to 3 form the base and node 4 is the apex.
constexpr int kPyramid[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
// Nodes 0 to 2 and 3 to 5 are the two triangles, joined by the last three pairs.
constexpr int kWedge[][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5},
                             {5, 3}, {0, 3}, {1, 4}, {2, 5}};
// Nodes 0 to 3 and 4 to 7 are opposite quadrilaterals; the last four pairs join node i to node i +
// 4.
constexpr int kHex[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                           {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Draws the element's edges as separate two-point vectors. An edge with a node index outside the
// mesh is dropped alone and the others are still drawn. Edges shared by neighbouring elements are
// drawn once per element.
template <size_t N>
void
element_edges(const mshMesh3d &m, const mshEl3d &el, const int (&edges)[N][2])
{
  for (const auto &e : edges) {
    const int a = el.vec_nodes[e[0]], b = el.vec_nodes[e[1]];
    if (a < 0 || a >= m.num_nodes || b < 0 || b >= m.num_nodes)
      continue;
    TdgVertex pair[2] = {{m.coo_nodes[a].x, m.coo_nodes[a].y, m.coo_nodes[a].z},
                         {m.coo_nodes[b].x, m.coo_nodes[b].y, m.coo_nodes[b].z}};
    gsw_vectors(MDMD_VECTOR, 2, pair);
  }
}

void
volume_mesh()
{
  red_setmodel(SDM_MODEL);
  Region *first = ring_first<Region>(REGION);
  // The first region of the ring is passed over. The others are matched to their mesh by the
  // finite-element domain number, and a region without a usable mesh is skipped without ending the
  // walk.
  walk_ring<Region>(REGION, [first](Region *r) {
    if (r == first)
      return true;
    const int key =
        int(reinterpret_cast<intptr_t>(sas_sdm_region(GET_FEMDOMAIN_NUM, arg(r->a_ptr), 0, 0, 0)));
    mshMesh3dHandle m = nullptr;
    if (!gas_GetMSH(key, &m) || !m || !m->con_elems || !m->coo_nodes)
      return true;
    for (int i = 0; i < m->num_elems; i++) {
      const mshEl3d &el = m->con_elems[i];
      // The node count alone selects the element shape: 4 tetrahedron, 5 pyramid, 6 wedge, 8
      // hexahedron. Elements with any other count are not drawn.
      switch (el.num_nodes) {
      case 4:
        element_edges(*m, el, kTet);
        break;
      case 5:
        element_edges(*m, el, kPyramid);
        break;
      case 6:
        element_edges(*m, el, kWedge);
        break;
      case 8:
        element_edges(*m, el, kHex);
        break;
      default:
        break;
      }
    }
    return true;
  });
}

} // namespace

const gswSegData *
gsw_feature_seg(int index)
{
  return index >= 0 && index < kFeatures ? &F.featureSegList[index] : nullptr;
}

const gswSegData *
gsw_default_seg(void)
{
  return &F.defaultSeg;
}

// ---- Displayable objects --------------------------------------------------------------------

void
gsw_UpdateDisplayableObject(DspObj dsp_obj)
{
  if (no_display() || empty_database())
    return;
  SetDspObj(dsp_obj);
  // An object marked NEW is only presented again; its segments are not rebuilt.
  if (gbl_vldrcurr(GET_DSPOBJ_AGE, dsp_obj, 0) == NEW) {
    if (dsp_obj > kLastLevelObj)
      gsw_PresentFeatureView();
    else
      gsw_PresentCoreView(GetHchyLevel(dsp_obj), 0);
    return;
  }
  if (dsp_obj <= kLastLevelObj) {
    gsw_BuildCoreView(GetHchyLevel(dsp_obj));
    gsw_PresentCoreView(GetHchyLevel(dsp_obj), 1);
  } else {
    // Object 5 covers three features, so its single age stands for crack faces, edges and vertices
    // together. Building does not make them visible: the feature flags decide that in the present
    // step.
    if (dsp_obj == 5)
      for (gswFeatureIndex f = 0; f <= 2; f++)
        gsw_BuildFeatureView(f);
    else if (dsp_obj == 6)
      gsw_BuildFeatureView(3);
    gsw_PresentFeatureView();
  }
  // Marked NEW only after the rebuild, so that later updates take the short path above.
  gbl_vldrcurr(SET_DSPOBJ_AGE, dsp_obj, NEW);
}

void
gsw_BuildDisplayableObject(DspObj dsp_obj)
{
  if (no_display() || empty_database())
    return;
  gbl_vldrcurr(SET_DSPOBJ_AGE, dsp_obj, OLD);
  // Lower levels are marked stale but not rebuilt here. For object 2 the ages of 2, 3 and 4 become
  // OLD, yet only 2 is rebuilt now; 3 and 4 follow when they are next updated.
  if (dsp_obj >= 0 && dsp_obj <= kLastLevelObj)
    for (DspObj n = dsp_obj + 1; n <= kLastLevelObj; n++)
      gbl_vldrcurr(SET_DSPOBJ_AGE, n, OLD);
  gsw_UpdateDisplayableObject(dsp_obj);
}

// ---- Features -------------------------------------------------------------------------------

void
gsw_InitFeatures(void)
{
  if (no_display())
    return;
  for (gswSegData &s : F.featureSegList)
    gsw_new_segment(&s);
}

void
gsw_ResetFeatures(void)
{
  if (!no_display())
    for (gswSegData &s : F.featureSegList)
      gsw_empty_segment(&s);
  // The flags are loaded even when nothing can be displayed, so queries answer from the resources
  // in batch mode too.
  const GswResources r = GswGetResources();
  F.featureOn[0] = r.crackFaces;
  F.featureOn[1] = r.crackEdges;
  F.featureOn[2] = r.crackVerts;
  F.featureOn[3] = r.FE_mesh;
}

void
gsw_QueryFeatureView(gswFeatureIndex f_idx, int *on)
{
  if (on)
    *on = f_idx >= 0 && f_idx < kFeatures ? F.featureOn[f_idx] : 0;
}

void
gsw_AlterFeatureView(gswFeatureIndex f_idx, int on)
{
  if (f_idx >= 0 && f_idx < kFeatures)
    F.featureOn[f_idx] = on;
}

void
gsw_BuildFeatureView(gswFeatureIndex f_idx)
{
  if (no_display() || f_idx < 0 || f_idx >= kFeatures || !FeatureExists(f_idx))
    return;
  gswSegData &s = F.featureSegList[GetGenSegmentIndex(f_idx)];
  // The drawing routines change the current model, so the caller's model is saved here and
  // restored on both ways out.
  redPushModel();
  TdgSegment h = TdgOpenSegment(ctx, s.handle);
  if (!h) {
    redPopModel();
    return;
  }
  s.handle = h;
  s.initialized = 1;
  // Recorded as hidden, so that the next gsw_PresentFeatureView turns the rebuilt segment on if
  // its flag is set.
  s.on = 0;
  gsw_set_colormode(GetColorMode(f_idx));
  // The vector buffer is opened inside the open segment and closed before it, so edges, vertices
  // and mesh lines collected there belong to this feature.
  gsw_open_vecbuff(ctx);
  switch (f_idx) {
  case 0:
    crack_faces();
    break;
  case 1:
    crack_edges();
    break;
  case 2:
    crack_vertices();
    break;
  default:
    volume_mesh();
    break;
  }
  gsw_close_vecbuff();
  TdgCloseSegment(ctx);
  redPopModel();
}

void
gsw_PresentFeatureView(void)
{
  if (no_display())
    return;
  // First hides whatever is shown, regardless of flags, then shows the wanted segments that have
  // been built. A flag set for a feature never built has no effect here.
  for (gswSegData &s : F.featureSegList)
    if (s.initialized && s.on) {
      TdgOffSegment(ctx, s.handle);
      s.on = 0;
    }
  for (int f = 0; f < kFeatures; f++) {
    gswSegData &s = F.featureSegList[f];
    if (F.featureOn[f] && s.initialized && !s.on) {
      TdgOnSegment(ctx, s.handle);
      s.on = 1;
    }
  }
}

// ---- The default segment ------------------------------------------------------------------

void
gsw_InitDefaultSegment(void)
{
  F.defaultSeg = gswSegData{};
  F.defSegOpen = 0;
}

void
gsw_ResetDefaultSegment(void)
{
  if (no_display() || !F.defaultSeg.handle)
    return;
  // After a flush the segment is open again: it is closed before it is freed, so that the
  // context never keeps writing into a released segment.
  if (F.defSegOpen) {
    TdgCloseSegment(ctx);
    F.defSegOpen = 0;
  }
  if (F.defaultSeg.on)
    TdgOffSegment(ctx, F.defaultSeg.handle);
  TdgFreeSegment(ctx, F.defaultSeg.handle);
  // Clearing the record drops the freed handle, so the next gsw_open_defseg starts from a null
  // handle and makes a new segment.
  F.defaultSeg = gswSegData{};
}

void
gsw_open_defseg(void)
{
  if (no_display())
    return;
  TdgSegment h = TdgOpenSegment(ctx, F.defaultSeg.handle);
  // A failed open is taken to mean that another segment is still open in the context: that one is
  // closed and the open tried once more. If this fails too, the record is left as it was.
  if (!h) {
    TdgCloseSegment(ctx);
    h = TdgOpenSegment(ctx, F.defaultSeg.handle);
    if (!h)
      return;
  }
  F.defaultSeg.handle = h;
  F.defaultSeg.initialized = 1;
  F.defaultSeg.on = 0;
  F.defSegOpen = 1;
}

void
gsw_close_defseg(void)
{
  if (no_display() || !F.defaultSeg.handle)
    return;
  // The segment is closed before it is turned on, so it appears with its drawing complete.
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, F.defaultSeg.handle);
  F.defaultSeg.on = 1;
  F.defSegOpen = 0;
}

void
gsw_clr_defseg(void)
{
  if (no_display() || !F.defaultSeg.handle || !F.defaultSeg.on)
    return;
  TdgOffSegment(ctx, F.defaultSeg.handle);
  // Only visibility changes: the handle stays for reuse and defSegOpen is untouched.
  F.defaultSeg.on = 0;
}

void
gsw_flush_defseg(void)
{
  if (no_display() || !F.defaultSeg.handle)
    return;
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, F.defaultSeg.handle);
  // Pushes the output to the screen now, while the command is still running, instead of waiting
  // for gsw_close_defseg.
  TdgXFlush(ctx);
  TdgSegment h = TdgOpenSegment(ctx, F.defaultSeg.handle);
  if (h)
    F.defaultSeg.handle = h;
  F.defaultSeg.initialized = 1;
  F.defaultSeg.on = 0;
  // Follows the result of the re-open. If that failed, the old handle is kept but the segment
  // counts as closed, so gsw_tst_defsegopen answers 0.
  F.defSegOpen = h != nullptr;
}

int
gsw_tst_defsegopen(void)
{
  return F.defSegOpen;
}
