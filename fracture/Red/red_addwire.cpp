// Wire edges through points, added on the geometry or subdomain level and copied to every level
// below, and linear volume elements entered into a subdivision region as mesh regions.

#include "Red/red_nmanif.h"

#include "Err/err_pckg.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif_int.h"
#include "Red/red_orient.h"
#include "Red/red_wing.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mesh_type.h"

#include <cstddef>
#include <vector>

namespace {

// The count is cast to an unsigned size, so callers must have rejected a negative n_pts; both
// check for at least 2 first.
std::vector<GeoPoint>
positions(int n_pts, const Map_pnt *pts)
{
  std::vector<GeoPoint> out(static_cast<std::size_t>(n_pts));
  for (int i = 0; i < n_pts; i++)
    out[static_cast<std::size_t>(i)] = GeoPoint{pts[i].x, pts[i].y, pts[i].z};
  return out;
}

// Declared ahead because add_wire hands its finished edge to this function, which is defined after
// it.
int carry_wire(int lv,
               Region *r,
               int *found,
               int n_pts,
               Map_pnt *pts,
               Vertex *v0_up,
               Vertex *v1_up,
               Edge *e_up);

// The wire edge on its own level (GEO or SDM): made, recorded, given its geometry from the
// points ordered from its first vertex, and copied down. r_geo: the GEO region that is the
// parent of SDM entities, null on GEO.
int
add_wire(
    int lv, Region *r, int *found, int n_pts, Map_pnt *pts, Vertex **v0, Vertex **v1, Edge **newe)
{
  // The topology calls below take no model argument, so the model of this level has to be current
  // before them.
  red_setmodel(nm_model(lv));
  if (n_pts < 2 || !pts || !r)
    return 0;
  // Two points make a straight edge; three or more make a spline through all of them.
  const Geo_type type = n_pts == 2 ? LINE_EDGE : BSPL_EDGE;
  std::vector<GeoPoint> gp = positions(n_pts, pts);
  // Looked up before any topology is made, so a subdomain region without a GEO parent ends the
  // call with nothing added.
  Region *r_geo = nullptr;
  if (lv == SDM) {
    r_geo = reinterpret_cast<Region *>(red_lvl_parent(SDM, REGION, nm_ptr(r)));
    if (!r_geo)
      return 0;
  }
  Edge *e = nullptr;
  if (!red_a_nmanif_e(static_cast<Hchy_level>(lv), r, found, n_pts, gp.data(), v0, v1, &e))
    return 0;
  sas_edge(rh_make_request(lv, EDGE), go_arg(e->a_ptr), 0, 0, 0);
  if (r_geo)
    red_lvl_set_parent(SDM, EDGE, nm_ptr(e), REGION, nm_ptr(r_geo));
  // Only ends made by this call get a record and a parent; a found vertex keeps the ones it has.
  Vertex *ends[2] = {*v0, *v1};
  for (int k = 0; k < 2; k++) {
    if (found[k])
      continue;
    sas_vertex(rh_make_request(lv, VERTEX), go_arg(ends[k]->a_ptr), 0, 0, 0);
    if (r_geo)
      red_lvl_set_parent(SDM, VERTEX, nm_ptr(ends[k]), REGION, nm_ptr(r_geo));
  }

  // Points from the first point's nearer end of the edge.
  Vertex *a = nullptr, *b = nullptr;
  // When only the second vertex was found the edge was grown from that end, so its own first
  // vertex need not lie at pts[0]. The geometry has to follow the edge's direction, hence the
  // comparison of distances.
  red_g_ve(e, &a, &b);
  const GeoPoint pa = go_xyz(a), pb = go_xyz(b);
  const float d0 = GeoDist(&gp[0], &pa), d1 = GeoDist(&gp[0], &pb);
  std::vector<float> ordered;
  for (int i = 0; i < n_pts; i++) {
    // If pts[0] lies on b, then d1 is 0 and three points are taken as 2, 1, 0. Equal distances, as
    // on a closed wire, also give the reversed order.
    const GeoPoint &p = gp[static_cast<std::size_t>(d1 > d0 ? i : n_pts - 1 - i)];
    ordered.insert(ordered.end(), {p.x, p.y, p.z});
  }
  // ep only points into the buffer of ordered, which holds x, y, z packed per point, so ordered
  // must not change or go away before the call below has run.
  Intrp_pts ep{n_pts - 1, 0, ordered.data()};
  sas_edge(SET_E_GEOTYPE, go_arg(e->a_ptr), type, go_arg(&ep), 0);
  if (type == BSPL_EDGE && !red_reparm_spl(e, n_pts))
    return 0;
  *newe = e;

  // Runs before nm_child is asked for the SDM region that receives the copy.
  if (lv == GEO)
    red_d_sdmregion(r);
  // Relies on the levels being consecutive integers: carry_wire finds the level above again as lv
  // - 1.
  if (!carry_wire(lv + 1, nm_child(lv, REGION, r), found, n_pts, pts, *v0, *v1, e))
    return 0;
  // The copies below each made their own level's model current, so this level's model is put back
  // for the caller.
  red_setmodel(nm_model(lv));
  return 1;
}

// The copy on level lv (SDM to MSH) in its region r of the wire edge e_up of the level above.
int
carry_wire(int lv,
           Region *r,
           int *found,
           int n_pts,
           Map_pnt *pts,
           Vertex *v0_up,
           Vertex *v1_up,
           Edge *e_up)
{
  // The null test also covers the recursive call, where r is whatever nm_child gave for the region
  // one level up.
  if (!r || n_pts < 2)
    return 0;
  const int up = lv - 1;
  Vertex *ends_up[2] = {v0_up, v1_up};
  // A found end must be the child of the vertex above, or the copy would hang on a different
  // vertex than its parent. An end that was not found starts null and is created by
  // red_a_nmanif_e.
  Vertex *ends[2] = {found[0] ? nm_child(up, VERTEX, v0_up) : nullptr,
                     found[1] ? nm_child(up, VERTEX, v1_up) : nullptr};
  if ((found[0] && !ends[0]) || (found[1] && !ends[1]))
    return 0;
  red_setmodel(nm_model(lv));
  std::vector<GeoPoint> gp = positions(n_pts, pts);
  Edge *e = nullptr;
  if (!red_a_nmanif_e(static_cast<Hchy_level>(lv), r, found, n_pts, gp.data(), &ends[0], &ends[1],
                      &e))
    return 0;
  // Found ends were reached through their link to the level above, so only new vertices still need
  // one.
  for (int k = 0; k < 2; k++) {
    if (found[k])
      continue;
    sas_vertex(rh_make_request(lv, VERTEX), go_arg(ends[k]->a_ptr), 0, 0, 0);
    red_lvl_link_pair(static_cast<Hchy_level>(up), VERTEX, nm_ptr(ends_up[k]), nm_ptr(ends[k]));
  }
  // Levels past SRG take no geometry type from the edge above.
  if (lv <= SRG)
    sas_edge(CPY_E_GEOTYPE, go_arg(e->a_ptr), go_arg(e_up->a_ptr), 0, 0);
  sas_edge(rh_make_request(lv, EDGE), go_arg(e->a_ptr), 0, 0, 0);
  red_lvl_link_pair(static_cast<Hchy_level>(up), EDGE, nm_ptr(e_up), nm_ptr(e));
  if (lv == MSH)
    return 1;
  // What was made here becomes the upper entity of the next level, while found and pts pass down
  // unchanged. An end found at the top is therefore expected to have a child on each level.
  return carry_wire(lv + 1, nm_child(lv, REGION, r), found, n_pts, pts, ends[0], ends[1], e);
}

// The h-members take the region of their own level and the entities of the level above.
int
carry_from(
    int lv, Region *r, int *found, int n_pts, Map_pnt *pts, Vertex **v0, Vertex **v1, Edge **newe)
{
  // These pointers are inputs here: they carry the entities of the level above and are not
  // written, so the caller gets no handle to the copies.
  if (!v0 || !v1 || !newe)
    return 0;
  return carry_wire(lv, r, found, n_pts, pts, *v0, *v1, *newe);
}

// ---- Mesh regions ----

struct ElementKind {
  // Number of corner points, which is also the key element_of searches by.
  int corners;
  Mesh_type type;
  int n_faces;
  // Indices into the element's corner points, one row per face; only the first face_n[i] entries
  // of row i count.
  int face[6][4];
  int face_n[6];
};

// The triangle rows list three indices and the fourth is filled with 0, which looks like a valid
// corner. Face {2, 5, 3} of W6 must therefore be read with its face_n of 3.
constexpr ElementKind kElements[] = {
    {4, T4, 4, {{0, 1, 2}, {3, 2, 1}, {3, 1, 0}, {3, 0, 2}}, {3, 3, 3, 3}},
    {5, P5, 5, {{4, 3, 2}, {4, 2, 1}, {4, 1, 0}, {4, 0, 3}, {0, 1, 2, 3}}, {3, 3, 3, 3, 4}},
    {6, W6, 5, {{0, 1, 2, 3}, {0, 3, 5, 4}, {2, 5, 3}, {5, 2, 1, 4}, {0, 4, 1}}, {4, 4, 3, 4, 3}},
    {8,
     B8,
     6,
     {{0, 1, 2, 3}, {0, 4, 5, 1}, {1, 5, 6, 2}, {6, 7, 3, 2}, {0, 3, 7, 4}, {7, 6, 5, 4}},
     {4, 4, 4, 4, 4, 4}},
};

// Corner counts are unique in the table, so the first match is the only one. Counts other than 4,
// 5, 6 and 8 give null.
const ElementKind *
element_of(int numpts)
{
  for (const ElementKind &k : kElements)
    if (k.corners == numpts)
      return &k;
  return nullptr;
}

} // namespace

// The level argument is ignored; r has to be a region on GEO.
int
red_a_nm_ge(Hchy_level,
            Region *r,
            int *found,
            int n_pts,
            Map_pnt *pts,
            Vertex **v0,
            Vertex **v1,
            Edge **newe)
{
  return add_wire(GEO, r, found, n_pts, pts, v0, v1, newe);
}

// Starts one level lower than red_a_nm_ge: r is an SDM region and must have a GEO parent.
int
red_a_nm_de(Hchy_level,
            Region *r,
            int *found,
            int n_pts,
            Map_pnt *pts,
            Vertex **v0,
            Vertex **v1,
            Edge **newe)
{
  return add_wire(SDM, r, found, n_pts, pts, v0, v1, newe);
}

// r is an SDM region, while v0, v1 and newe hold GEO entities.
int
red_a_nm_hde(Hchy_level,
             Region *r,
             int *found,
             int n_pts,
             Map_pnt *pts,
             Vertex **v0,
             Vertex **v1,
             Edge **newe)
{
  return carry_from(SDM, r, found, n_pts, pts, v0, v1, newe);
}

// r is an SRG region, with the entities taken from SDM.
int
red_a_nm_hse(Hchy_level,
             Region *r,
             int *found,
             int n_pts,
             Map_pnt *pts,
             Vertex **v0,
             Vertex **v1,
             Edge **newe)
{
  return carry_from(SRG, r, found, n_pts, pts, v0, v1, newe);
}

int
red_a_nm_hve(Hchy_level,
             Region *r,
             int *found,
             int n_pts,
             Map_pnt *pts,
             Vertex **v0,
             Vertex **v1,
             Edge **newe)
{
  return carry_from(SDV, r, found, n_pts, pts, v0, v1, newe);
}

// MSH ends the recursion, so exactly one copy is made.
int
red_a_nm_hme(Hchy_level,
             Region *r,
             int *found,
             int n_pts,
             Map_pnt *pts,
             Vertex **v0,
             Vertex **v1,
             Edge **newe)
{
  return carry_from(MSH, r, found, n_pts, pts, v0, v1, newe);
}

// The edge, vertex and skip arrays run in parallel over num_e entries. A nonzero skip flag leaves
// that entity's record and parent alone.
void
red_elemface_attrib(
    Face *newf, int num_e, Edge **e_face, Vertex **v_face, int *skip_e, int *skip_v, Region *sdv_r)
{
  sas_face(MAKE_MSH_FACE, go_arg(newf->a_ptr), 0, 0, 0);
  red_lvl_set_parent(MSH, FACE, nm_ptr(newf), REGION, nm_ptr(sdv_r));
  for (int i = 0; i < num_e; i++) {
    if (!skip_v[i]) {
      sas_vertex(MAKE_MSH_VERTEX, go_arg(v_face[i]->a_ptr), 0, 0, 0);
      red_lvl_set_parent(MSH, VERTEX, nm_ptr(v_face[i]), REGION, nm_ptr(sdv_r));
    }
    if (!skip_e[i]) {
      sas_edge(MAKE_MSH_EDGE, go_arg(e_face[i]->a_ptr), 0, 0, 0);
      red_lvl_set_parent(MSH, EDGE, nm_ptr(e_face[i]), REGION, nm_ptr(sdv_r));
    }
  }
}

// Builds an element by adding those of its faces that are missing, starting from one that exists.
// Returns 1 on success; when all faces exist, the status of red_chk_newfr is passed on if it is
// not 1.
int
red_a_mreg(float tol, int numpts, GeoPoint *pts, Region *r_sdv)
{
  red_setmodel(MSH_MODEL);
  const ElementKind *kind = element_of(numpts);
  if (!kind || !pts) {
    err_direct_error(ERR_INFORMATION, "RED", "CANT_ADD_ELEM", "red_a_mreg: Cannot add element.  \n",
                     "Wrong number of corner points.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  // The centroid is the reference point that tells the later checks on which side of a face the
  // element lies.
  GeoPoint c{0, 0, 0};
  GeoCentroid(&numpts, pts, &c);

  const int nf = kind->n_faces;
  std::vector<std::vector<GeoPoint>> faces(static_cast<std::size_t>(nf));
  std::vector<int> exists(static_cast<std::size_t>(nf), 0);
  // Ends up as the last existing face in table order, and serves as the anchor for finding the
  // region to fill.
  Face *exf = nullptr;
  for (int i = 0; i < nf; i++) {
    std::vector<GeoPoint> &fp = faces[static_cast<std::size_t>(i)];
    for (int k = 0; k < kind->face_n[i]; k++)
      fp.push_back(pts[kind->face[i][k]]);
    Face *f = nullptr;
    if (red_chk_face_exists(tol, kind->face_n[i], fp.data(), &f) == 1 && f) {
      exists[static_cast<std::size_t>(i)] = 1;
      exf = f;
    }
  }
  if (!exf) {
    err_direct_error(ERR_INFORMATION, "RED", "NOFACE_EXIST_ERR",
                     "red_a_mreg: None of element's faces already \n",
                     "exist in red-database.  Can not add element.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  // exf goes in by address, so the steps below use whichever face the check leaves there.
  if (sas_GetDSface(exf) != sNot && !red_chk_fmshcrkside(&c, &exf))
    return 0;

  // The element is closed only by its last missing face. For a T4 with just face 1 present, faces
  // 0, 2 and 3 are added and last_missing is 3, so a region that appears with face 0 is marked
  // NO_ELEMENT and one that appears with face 3 gets T4.
  int last_missing = -1;
  for (int i = 0; i < nf; i++)
    if (!exists[static_cast<std::size_t>(i)])
      last_missing = i;
  // With every face present no topology is needed; the enclosed region only receives its element
  // type.
  if (last_missing < 0) {
    Region *home = nullptr;
    const int st = red_chk_newfr(exf, r_sdv, &home);
    if (st != 1)
      return st;
    sas_msh_region(SET_M_R_TYPE, go_arg(home->a_ptr), kind->type, 0, 0);
    return 1;
  }
  for (int i = 0; i < nf; i++) {
    if (exists[static_cast<std::size_t>(i)])
      continue;
    // Looked up anew for each face, because the face added in the previous pass may have split off
    // a region.
    Region *home = nullptr;
    if (red_chk_newfr(exf, r_sdv, &home) != 1 || !home)
      return 0;
    red_setmodel(MSH_MODEL);
    const int n = kind->face_n[i];
    // Four slots are enough, since no face in kElements has more than four corners.
    Edge *edges[4] = {};
    Vertex *verts[4] = {};
    int fe[4] = {}, fv[4] = {};
    Face *newf = nullptr;
    Region *newr = nullptr;
    if (!red_a_genelemf(tol, &c, n, faces[static_cast<std::size_t>(i)].data(), home, edges, fe,
                        verts, fv, &newf, &newr) ||
        !newf)
      return 0;
    red_elemface_attrib(newf, n, edges, verts, fe, fv, r_sdv);
    sas_msh_face(SET_M_F_TYPE, go_arg(newf->a_ptr), n == 3 ? T3 : Q4, 0, 0);
    if (newr) {
      sas_region(MAKE_MSH_REGION, go_arg(newr->a_ptr), 0, 0, 0);
      red_lvl_set_parent(MSH, REGION, nm_ptr(newr), REGION, nm_ptr(r_sdv));
      sas_msh_region(SET_M_R_TYPE, go_arg(newr->a_ptr), i == last_missing ? kind->type : NO_ELEMENT,
                     0, 0);
    }
  }
  return 1;
}
