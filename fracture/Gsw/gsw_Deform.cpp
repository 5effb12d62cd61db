// The analysed mesh in the results window: outlines, springs and rivets, boundary lines and
// filled elements, undeformed or deformed, filtered by material, property and layer.
#include "Gsw/gsw_tdg.h"

#include "Gsw/gsw_Deform.h"

#include "Err/err_pckg.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Red/red_adj.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"

#include <cstdint>

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(const_cast<void *>(p));
}

bool
mask_empty(const int *mask)
{
  return !mask || (mask[0] == 0 && mask[1] == 0 && mask[2] == 0 && mask[3] == 0);
}

bool
mask_bit(const int *mask, int word, int bit)
{
  // The cast to unsigned keeps the shift free of sign extension when bit 31 is set.
  return (static_cast<unsigned>(mask[word]) >> bit) & 1u;
}

TdgVertex
tv(const Ait3DVect &p)
{
  return {p.x, p.y, p.z};
}

// The element's nodes in connectivity order, at most AIT_MAX_ELEM_NODES; 0 on failure.
int
element_nodes(aitElem el, int *nodes)
{
  int count = 0;
  if (AitGetConnectivity(el, &count, nodes) != 1 || count < 0)
    return 0;
  // Capped to the size of the point arrays the callers declare.
  return count > AIT_MAX_ELEM_NODES ? AIT_MAX_ELEM_NODES : count;
}

// Layer-offset positions of the element's nodes, displaced by factor x displacement when
// factor is given; 0 when a position or (deformed) a response is missing.
int
element_points(aitElem el, const float *factor, TdgVertex *pts, int *count)
{
  int nodes[AIT_MAX_ELEM_NODES];
  // With no connectivity n is 0, the loop is skipped and the result is 1 with a count of 0: such
  // an element draws nothing and is not counted as left out.
  const int n = element_nodes(el, nodes);
  for (int i = 0; i < n; i++) {
    Ait3DVect p{};
    if (AitGetDiscreteCoord(nodes[i], &p) != 1)
      return 0;
    pts[i] = tv(p);
    if (factor) {
      float *v = nullptr;
      int *codes = nullptr;
      if (AitGetNodeResponse(nodes[i], &v, &codes) != 1 || !v)
        return 0;
      // Moves the point just stored in place; without factor it stays at its undeformed position.
      gsw_GetPointResponse(const_cast<float *>(factor), v, &pts[i]);
    }
  }
  *count = n;
  return 1;
}

void
outline(const TdgVertex *pts, int n)
{
  for (int i = 0; i < n; i++) {
    // The modulo closes the outline: with n = 4 the pairs are 0-1, 1-2, 2-3 and 3-0.
    TdgVertex pair[2] = {pts[i], pts[(i + 1) % n]};
    gsw_vectors(MDMD_VECTOR, 2, pair);
  }
}

void
report_left_out(int count)
{
  if (count <= 0)
    return;
  Param p;
  p.param_i = count;
  err_direct_error(ERR_WARNING, "GSW", "DEFMESH_PARTIAL", "Deformed mesh drawn without",
                   "elements whose nodes have no displacements", &p, ERR_INT_PARAM);
}

void
rivet_lines(int option)
{
  int num = 0;
  AitGetNumNodes(&num);
  for (aitNode nd = 1; nd <= num; nd++) {
    if (AitNodeRivetOpt(nd) != option)
      continue;
    aitNode other = 0;
    Ait3DVect a{}, b{};
    if (AitGetSpringConnNode(nd, &other) != 1 || AitGetDiscreteCoord(nd, &a) != 1 ||
        AitGetDiscreteCoord(other, &b) != 1)
      continue;
    TdgVertex pair[2] = {tv(a), tv(b)};
    gsw_vectors(MDMD_VECTOR, 2, pair);
  }
}

// Every mesh edge whose parent on the geometry level is an edge, with the mesh level current.
template <class Fn>
void
each_boundary_edge(Fn fn)
{
  redPushModel();
  red_setmodel(MSH_MODEL);
  Edge *first = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE)), *e = first;
  for (int k = red_pool_count(EDGE); e && k >= 0; k--) {
    sasTopEntity parent{};
    // Preset to a type other than EDGE, so a query that finds no parent and leaves it untouched
    // does not count as a boundary edge.
    parent.type = MODEL;
    sas_GetMshEdgeParentEntity(e, GEO, &parent);
    if (parent.type == EDGE)
      fn(e);
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  redPopModel();
}

} // namespace

int
gsw_SlotSelected(const int *mask, int slot)
{
  if (!mask || slot < 1 || slot > 64)
    return 0;
  // Each word serves 16 slots, in its low and high half by turns: slot 20 is word 19 / 16 = 1, bit
  // 19, and slot 40 is word 2, bit 39 mod 32 = 7. Code that fills the masks must use the same
  // layout.
  return mask_bit(mask, (slot - 1) / 16, (slot - 1) % 32);
}

int
gsw_LayerSelected(const int *mask, int layer)
{
  if (!mask || layer < 0 || layer > 63)
    return 0;
  // Layers count from 0, unlike slots: layer 40 is word 2, bit 8.
  return mask_bit(mask, layer / 16, layer % 32);
}

// The masks combine as material OR (property AND layer), where an empty property or layer mask
// drops out of its pair. With material 2, property 5 and layer 1 selected, an element of material
// 3, property 5 and layer 1 passes, and one of material 3, property 5 and layer 0 does not.
int
gsw_ChkElement(aitElem el, int *mp_chk, int *gp_chk, int *ly_chk)
{
  const bool mp_empty = mask_empty(mp_chk), gp_empty = mask_empty(gp_chk),
             ly_empty = mask_empty(ly_chk);
  if (mp_empty && gp_empty && ly_empty)
    return 1;
  if (!mp_empty) {
    int num = 0;
    aitMat mat = 0;
    gas_GetNumMPs(&num);
    if (AitGetMatPropNum(el, &mat) == 1 && mat >= 1 && mat <= num && gsw_SlotSelected(mp_chk, mat))
      return 1;
  }
  bool gp_ok = false, ly_ok = false;
  if (!gp_empty) {
    int num = 0;
    aitGeomProp gp = 0;
    gas_GetNumGPs(&num);
    gp_ok = AitGetGeomPropNum(el, &gp) == 1 && gp >= 1 && gp <= num && gsw_SlotSelected(gp_chk, gp);
  }
  if (!ly_empty)
    ly_ok = gsw_LayerSelected(ly_chk, AitElemLayer(el));
  if (!gp_empty && ly_empty)
    return gp_ok;
  if (gp_empty && !ly_empty)
    return ly_ok;
  if (!gp_empty && !ly_empty)
    return gp_ok && ly_ok;
  // Reached when the material mask alone is set and did not match.
  return 0;
}

void
gsw_GetPointResponse(float *factor, float *disp, TdgVertex *line)
{
  // A factor of 10 and a displacement of 0.02 move the coordinate by 0.2.
  line->x += *factor * disp[0];
  line->y += *factor * disp[1];
  line->z += *factor * disp[2];
}

// Works in three passes, each setting the colour mode before it opens the vector buffer. The masks
// filter the outlines but not the spring and rivet lines, and an element lacking a position is
// skipped without a message.
void
gsw_UndeformMesh(TdgCtxPtr ctx, int *mp_chk, int *gp_chk, int *ly_chk)
{
  if (!ctx)
    return;
  int num = 0;
  AitGetNumElements(&num);
  gsw_set_colormode(DEFAULT_COLOR);
  gsw_open_vecbuff(ctx);
  for (aitElem el = 1; el <= num; el++) {
    TdgVertex pts[AIT_MAX_ELEM_NODES];
    int n = 0;
    if (gsw_ChkElement(el, mp_chk, gp_chk, ly_chk) && element_points(el, nullptr, pts, &n))
      outline(pts, n);
  }
  gsw_close_vecbuff();
  gsw_set_colormode(DEFMESH_COLOR);
  gsw_open_vecbuff(ctx);
  rivet_lines(3);
  gsw_close_vecbuff();
  gsw_set_colormode(HILITE_VECTOR);
  gsw_open_vecbuff(ctx);
  rivet_lines(2);
  gsw_close_vecbuff();
}

// Goes through the elements once, counting those that pass the masks but fail in element_points,
// and reports the count after the buffer is closed.
void
gsw_DeformMesh(TdgCtxPtr ctx, float *factor, int *mp_chk, int *gp_chk, int *ly_chk)
{
  if (!ctx || !factor)
    return;
  int num = 0, left_out = 0;
  AitGetNumElements(&num);
  gsw_set_colormode(DEFMESH_COLOR);
  gsw_open_vecbuff(ctx);
  for (aitElem el = 1; el <= num; el++) {
    if (!gsw_ChkElement(el, mp_chk, gp_chk, ly_chk))
      continue;
    TdgVertex pts[AIT_MAX_ELEM_NODES];
    int n = 0;
    if (element_points(el, factor, pts, &n))
      outline(pts, n);
    else
      left_out++;
  }
  gsw_close_vecbuff();
  report_left_out(left_out);
}

void
gsw_DeformSolidMesh(TdgCtxPtr ctx, float *factor, int *mp_chk, int *gp_chk, int *ly_chk)
{
  if (!ctx || !factor)
    return;
  int num = 0, left_out = 0;
  AitGetNumElements(&num);
  for (aitElem el = 1; el <= num; el++) {
    if (!gsw_ChkElement(el, mp_chk, gp_chk, ly_chk))
      continue;
    TdgVertex pts[AIT_MAX_ELEM_NODES];
    int n = 0;
    if (element_points(el, factor, pts, &n)) {
      // An element without connectivity succeeds with no points, and no polygon is sent for it.
      if (n > 0)
        gsw_polygon(ctx, DEFAULT_POLYGON, n, pts, nullptr);
    } else
      left_out++;
  }
  report_left_out(left_out);
}

void
gsw_dsp_edge(Edge *e)
{
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  if (!v1 || !v2)
    return;
  GeoPoint p1{}, p2{};
  sas_vertex(GET_XYZ, arg(v1->a_ptr), arg(&p1), 0, 0);
  sas_vertex(GET_XYZ, arg(v2->a_ptr), arg(&p2), 0, 0);
  TdgVertex pair[2] = {{p1.x, p1.y, p1.z}, {p2.x, p2.y, p2.z}};
  gsw_vectors(MDMD_VECTOR, 2, pair);
}

// Both ends must have a position and a response before anything is drawn, so no half-displaced
// line can appear. Base positions come from AitGetCoord, while the element outlines use
// AitGetDiscreteCoord.
void
gsw_dsp_defedge(Edge *e, float *factor)
{
  Vertex *ends[2] = {nullptr, nullptr};
  red_g_ve(e, &ends[0], &ends[1]);
  TdgVertex pair[2];
  for (int i = 0; i < 2; i++) {
    if (!ends[i])
      return;
    // The node number comes back in a pointer-sized result, hence the cast through intptr_t.
    const aitNode nd = static_cast<aitNode>(
        reinterpret_cast<intptr_t>(sas_msh_vertex(GET_NODE_NUM, arg(ends[i]->a_ptr), 0, 0, 0)));
    Ait3DVect p{};
    float *v = nullptr;
    int *codes = nullptr;
    if (AitGetCoord(nd, &p) != 1 || AitGetNodeResponse(nd, &v, &codes) != 1 || !v)
      return;
    pair[i] = tv(p);
    gsw_GetPointResponse(factor, v, &pair[i]);
  }
  gsw_vectors(MDMD_VECTOR, 2, pair);
}

void
gsw_UndeformBdryMesh(TdgCtxPtr ctx)
{
  if (!ctx)
    return;
  gsw_set_colormode(DEFAULT_COLOR);
  gsw_open_vecbuff(ctx);
  each_boundary_edge([](Edge *e) { gsw_dsp_edge(e); });
  gsw_close_vecbuff();
}

void
gsw_DeformBdryMesh(TdgCtxPtr ctx, float *factor)
{
  if (!ctx || !factor)
    return;
  gsw_set_colormode(DEFMESH_COLOR);
  gsw_open_vecbuff(ctx);
  each_boundary_edge([factor](Edge *e) { gsw_dsp_defedge(e, factor); });
  gsw_close_vecbuff();
}
