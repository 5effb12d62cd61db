// The copy of one face mesh onto another face of the same topology: the target's boundary
// subdivisions are made to agree with the source's, every source mesh point is carried into
// the target through the best planes of the two corner polygons, and one mesh face is added
// on the target for every source mesh face, reusing the target's boundary mesh vertices.

#include "Msh/msh_sweep.h"

#include "Dgb/dgb_Message.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Msh/msh_int.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_hedit.h"
#include "Red/red_locate.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_parent.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

MshCopyFaults msh_copy_faults = {0};

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// One distinct source mesh vertex: its place in the source plane, the vertex, whether it lies
// on the boundary of the SRG face.
struct SurfParPt {
  GeoPoint par;
  Vertex *vt;
  int bdry;
};
// One source mesh face as positions in the point list.
struct MshFacePts {
  int npts;
  int pts[4];
};

// The message line and its echo.
void
tell(const char *hook, const char *printed)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, hook);
  utl_echo_printf("%s\n", printed);
}

bool
sdv_meshed(Face *f_sdv)
{
  return f_sdv && f_sdv->a_ptr && sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0);
}

// The vertices of the face's first loop in loop order.
std::vector<Vertex *>
loop_vertices(Face *f)
{
  std::vector<Vertex *> out;
  Loopuse *lu = f && f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return out;
  const int limit = red_pool_count(EDGEUSE) + 1;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  for (int k = 0; eu && k < limit; ++k) {
    out.push_back(eu->euvu_ptr->vuv_ptr);
    eu = eu->fwd.lueu_cw;
    if (eu == eu0)
      break;
  }
  return out;
}

// The loop's vertices from start, forward (dir 1) or backward; empty when start is not there.
std::vector<Vertex *>
rotated(const std::vector<Vertex *> &loop, Vertex *start, int dir)
{
  std::vector<Vertex *> out;
  const auto it = std::find(loop.begin(), loop.end(), start);
  if (it == loop.end())
    return out;
  const long n = long(loop.size()), s = it - loop.begin();
  for (long k = 0; k < n; ++k)
    out.push_back(loop[size_t(((s + dir * k) % n + n) % n)]);
  return out;
}

bool
face_has_edge(Face *f, Edge *e)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> edges(static_cast<size_t>(std::max(n, 0)));
  red_g_eflist(f, edges.data(), n);
  return std::find(edges.begin(), edges.end(), e) != edges.end();
}

bool
edge_has_vertex(Edge *e, Vertex *v)
{
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  return v == v1 || v == v2;
}

// The corner order of a face: from start along edge (dir 1 when the loop runs that way).
std::vector<Vertex *>
corner_order(Face *f, Vertex *start, Edge *edge, int *dir)
{
  const std::vector<Vertex *> loop = loop_vertices(f);
  std::vector<Vertex *> fwd = rotated(loop, start, 1);
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(edge, &v1, &v2);
  Vertex *other = v1 == start ? v2 : v1;
  *dir = fwd.size() > 1 && fwd[1] == other ? 1 : -1;
  return *dir == 1 ? fwd : rotated(loop, start, -1);
}

// The MSH vertices of the SDV face's loop from the first corner, in the corner order.
std::vector<Vertex *>
boundary_mesh_vertices(Face *f_sdv, const std::vector<Vertex *> &corners)
{
  std::vector<Vertex *> sdv_corners;
  for (Vertex *c : corners)
    sdv_corners.push_back(msh_level_link(sas_srg_vertex, GET_S_V_PTR, c));
  const std::vector<Vertex *> loop = loop_vertices(f_sdv);
  std::vector<Vertex *> walk = rotated(loop, sdv_corners[0], 1);
  if (sdv_corners.size() > 2) {
    // The SDV loop is walked the way that meets the second corner before the last one.
    const auto pos = [&walk](Vertex *v) { return std::find(walk.begin(), walk.end(), v); };
    if (pos(sdv_corners[1]) > pos(sdv_corners.back()))
      walk = rotated(loop, sdv_corners[0], -1);
  }
  std::vector<Vertex *> out;
  for (Vertex *v : walk)
    out.push_back(msh_level_link(sas_sdv_vertex, GET_V_M_PTR, v));
  return out;
}

// The polygon frame of the corners and every corner's (u, v) in it.
bool
corner_plane(const std::vector<Vertex *> &corners, GeoNormPlane *frame, std::vector<GeoPoint> *uv)
{
  std::vector<GeoPoint> p;
  for (Vertex *c : corners)
    p.push_back(msh_vol_xyz(c));
  const int n = int(p.size());
  if (n < 3 || GeoGenPoly(&n, p.data(), frame) != GeoValid)
    return false;
  uv->clear();
  for (const GeoPoint &q : p) {
    GeoPoint out{0, 0, 0};
    GeoSurfPar par{0, 0};
    GeoPointPar t = 0;
    GeoPoint q1{q.x + frame->n.x, q.y + frame->n.y, q.z + frame->n.z};
    GeoLine line;
    GeoGenLine(&q, &q1, &line);
    const GeoPlane plane{frame->a, frame->u, frame->v};
    if (GeoIntscLinePlane(&line, &plane, &out, &t, &par) != GeoValid)
      return false;
    uv->push_back(GeoPoint{par.u, par.v, 0});
  }
  return true;
}

// (u, v) of p in the frame, by projection along its normal.
GeoPoint
plane_par(const GeoNormPlane &frame, const GeoPoint &p)
{
  GeoPoint q1{p.x + frame.n.x, p.y + frame.n.y, p.z + frame.n.z}, out{0, 0, 0};
  GeoLine line;
  GeoGenLine(&p, &q1, &line);
  const GeoPlane plane{frame.a, frame.u, frame.v};
  GeoSurfPar par{0, 0};
  GeoPointPar t = 0;
  GeoIntscLinePlane(&line, &plane, &out, &t, &par);
  return GeoPoint{par.u, par.v, 0};
}

void
extent(const std::vector<GeoPoint> &uv, float *du, float *dv)
{
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (const GeoPoint &p : uv) {
    lo[0] = std::min(lo[0], p.x);
    hi[0] = std::max(hi[0], p.x);
    lo[1] = std::min(lo[1], p.y);
    hi[1] = std::max(hi[1], p.y);
  }
  *du = hi[0] - lo[0];
  *dv = hi[1] - lo[1];
}

int
edge_segments(Edge *e)
{
  return int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, arg(e->a_ptr), 0, 0, 0)));
}

float
edge_ratio(Edge *e)
{
  const float *r =
      reinterpret_cast<const float *>(sas_srg_edge(GET_RATIO_SE, arg(e->a_ptr), 0, 0, 0));
  return r ? *r : 1.0f;
}

// The MSH faces whose SDV parent is f_sdv.
int
count_mesh_faces(Face *f_sdv)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Face *first = m ? m->mf_ptr : nullptr, *f = first;
  int n = 0;
  const int limit = red_pool_count(FACE) + 1;
  for (int k = 0; f && k < limit; ++k) {
    n += msh_level_link(sas_msh_face, GET_M_V_PTR, f) == f_sdv;
    f = f->f_next;
    if (f == first)
      break;
  }
  return n;
}

// Whether every MSH face under the SRG face has at most four vertices (the copy's face
// records hold four).
bool
source_faces_fit(Face *f_srg)
{
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Face *first = m ? m->mf_ptr : nullptr, *f = first;
  bool fit = true;
  const int limit = red_pool_count(FACE) + 1;
  for (int k = 0; f && k < limit && fit; ++k) {
    if (msh_level_link(sas_sdv_face, GET_V_S_PTR, msh_level_link(sas_msh_face, GET_M_V_PTR, f)) ==
        f_srg)
      fit = loop_vertices(f).size() <= 4;
    f = f->f_next;
    if (f == first)
      break;
  }
  redPopModel();
  return fit;
}

} // namespace

int
msh3d_edge_btwn_vts(Face * /*f*/, Vertex *v0, Vertex *v1, Edge **edge, int *ne)
{
  int n = 0;
  red_g_nev(v0, &n);
  std::vector<Edge *> edges(static_cast<size_t>(std::max(n, 0)));
  red_g_evlist(v0, edges.data(), n);
  for (Edge *e : edges)
    if (e && edge_has_vertex(e, v1)) {
      *edge = e;
      *ne = 1;
      return 1;
    }
  *ne = 0;
  return 0;
}

int
msh3d_duplicate_surfmesh(DuplMesh *dm)
{
  Face *src = dm->face1.face, *tgt = dm->face2.face;
  Vertex *vert1 = dm->vert1.vertex, *vert2 = dm->vert2.vertex;
  Edge *edge1 = dm->edge1.edge, *edge2 = dm->edge2.edge;
  red_setmodel(SRG_MODEL);

  // 1. Topology.
  struct Count {
    void (*count)(Face *, int *);
    const char *hook, *printed;
  };
  static const Count counts[] = {
      {red_g_nlf, "Face topology differs; # of loops not the same",
       "Face topology differs; # of loops not the same."},
      {red_g_nef, "Face topology differs; # of edges not the same.",
       "Face topology differs; # of edges not the same."},
      {red_g_nvf, "Face topology differs; # of vertices not the same",
       "Face topology differs; # of vertices not the same."},
  };
  for (const Count &c : counts) {
    int ns = 0, nt = 0;
    c.count(src, &ns);
    c.count(tgt, &nt);
    if (ns != nt) {
      tell(c.hook, c.printed);
      return 0;
    }
  }
  if (!face_has_edge(src, edge1)) {
    tell("Edge not on source face", "Edge not on source face");
    return 0;
  }
  if (!face_has_edge(tgt, edge2)) {
    tell("Edge not on target face", "Edge not on target face");
    return 0;
  }
  if (!edge_has_vertex(edge1, vert1)) {
    tell("Vertex and edge on source face not adjacent",
         "Vertex and edge on source face not adjacent");
    return 0;
  }
  if (!edge_has_vertex(edge2, vert2)) {
    tell("Vertex and edge on target face not adjacent",
         "Vertex and edge on target face not adjacent");
    return 0;
  }

  // 2. The source must carry a mesh.
  Face *src_sdv = msh_level_link(sas_srg_face, GET_S_V_PTR, src);
  if (!sdv_meshed(src_sdv)) {
    utl_echo_printf("First face is not meshed.\n");
    return 0;
  }

  // A source face of more than four vertices would not fit the face records.
  if (!source_faces_fit(src)) {
    tell("Can only copy 3 or 4 noded elements", "Can only copy 3 or 4 noded elements.");
    return 0;
  }

  // Corners and their planes come first: a corner box without extent in u or v would leave
  // the scale undefined, and the copy is refused before anything is changed.
  int src_dir = 1, tgt_dir = 1;
  const std::vector<Vertex *> src_c = corner_order(src, vert1, edge1, &src_dir);
  const std::vector<Vertex *> tgt_c = corner_order(tgt, vert2, edge2, &tgt_dir);
  GeoNormPlane src_plane{}, tgt_plane{};
  std::vector<GeoPoint> src_uv, tgt_uv;
  float su = 0, sv = 0, tu = 0, tv = 0;
  if (src_c.size() != tgt_c.size() || !corner_plane(src_c, &src_plane, &src_uv) ||
      !corner_plane(tgt_c, &tgt_plane, &tgt_uv)) {
    tell("Face corners do not span a plane; mesh not copied",
         "Face corners do not span a plane; mesh not copied.");
    return 0;
  }
  extent(src_uv, &su, &sv);
  extent(tgt_uv, &tu, &tv);
  if (!(su > 0) || !(sv > 0) || !(tu > 0) || !(tv > 0)) {
    tell("Face corners do not span a plane; mesh not copied",
         "Face corners do not span a plane; mesh not copied.");
    return 0;
  }

  // 3. A meshed target is cleared only when the user agrees.
  Face *tgt_sdv = msh_level_link(sas_srg_face, GET_S_V_PTR, tgt);
  if (sdv_meshed(tgt_sdv)) {
    static const char *const lines[] = {" Target surface already meshed - clear it?", nullptr};
    static const char *const labels[] = {"Ok", "Cancel", nullptr};
    if (DgbBlockingMessage(lines, labels) == 1)
      return 1;
    if (echo_file)
      utl_echo_printf("Mesh on target face is deleted.\nThis will delete the volume mesh.\n");
    else
      utl_echo_printf("Any mesh on target face is deleted.\nThis will delete the volume mesh.\n");
    red_setmodel(SRG_MODEL);
    red_d_srgmesh(tgt);
  }

  // 5. Boundary subdivisions as on the source.
  red_setmodel(SRG_MODEL);
  const size_t nc = src_c.size();
  for (size_t k = 0; k < nc; ++k) {
    Edge *es = nullptr, *et = nullptr;
    int found = 0;
    if (!msh3d_edge_btwn_vts(src, src_c[k], src_c[(k + 1) % nc], &es, &found) ||
        !msh3d_edge_btwn_vts(tgt, tgt_c[k], tgt_c[(k + 1) % nc], &et, &found))
      continue;
    const int n = edge_segments(es);
    const float r = edge_ratio(es);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(es, &a, &b);
    const int sdir = r == 1.0f ? 0 : a == src_c[k] ? 1 : -1;
    const int nt_seg = edge_segments(et);
    const float rt = edge_ratio(et);
    red_g_ve(et, &a, &b);
    const bool t_forward = a == tgt_c[k];
    float wanted = r;
    if (rt != r && ((t_forward && sdir == -1) || (!t_forward && sdir == 1)))
      wanted = 1.0f / r;
    if (nt_seg != n || std::fabs(rt - wanted) > 1e-5f) {
      Edge *e = sas_GetDSedge(et) == sOther ? sas_GetMateEdge(et) : et;
      red_setmodel(SRG_MODEL);
      red_sdv_ve(e ? e : et, n, &wanted, 0);
    }
  }

  // 6. The target's SDV face and both boundary lists.
  tgt_sdv = msh_level_link(sas_srg_face, GET_S_V_PTR, tgt);
  src_sdv = msh_level_link(sas_srg_face, GET_S_V_PTR, src);
  Face *tgt_msh = msh_level_link(sas_sdv_face, GET_V_M_PTR, tgt_sdv);
  red_setmodel(SDV_MODEL);
  const std::vector<Vertex *> src_bdry = boundary_mesh_vertices(src_sdv, src_c);
  const std::vector<Vertex *> tgt_bdry = boundary_mesh_vertices(tgt_sdv, tgt_c);

  // 8. The source mesh points.
  redPushModel();
  red_setmodel(MSH_MODEL);
  std::vector<SurfParPt> pts;
  std::unordered_map<Vertex *, int> pos_of;
  std::vector<MshFacePts> faces;
  {
    Model *m = nullptr;
    red_getcurrmodel(&m);
    Face *first = m ? m->mf_ptr : nullptr, *f = first;
    const int limit = red_pool_count(FACE) + 1;
    for (int k = 0; f && k < limit; ++k) {
      if (msh_level_link(sas_sdv_face, GET_V_S_PTR, msh_level_link(sas_msh_face, GET_M_V_PTR, f)) ==
          src) {
        const std::vector<Vertex *> fv = loop_vertices(f);
        MshFacePts fp{0, {0, 0, 0, 0}};
        for (Vertex *v : fv) {
          if (fp.npts == 4)
            break;
          const auto [it, added] = pos_of.emplace(v, int(pts.size()));
          const size_t pos = size_t(it->second);
          if (added) {
            sasTopEntity parent{};
            parent.type = VERTEX;
            parent.top.v = nullptr;
            sas_GetMshVtParentEntity(v, SRG, &parent);
            const int bdry = parent.type == EDGE || parent.type == VERTEX;
            pts.push_back(SurfParPt{plane_par(src_plane, msh_vol_xyz(v)), v, bdry});
          }
          fp.pts[fp.npts++] = int(pos);
        }
        faces.push_back(fp);
      }
      f = f->f_next;
      if (f == first)
        break;
    }
  }

  // 9 - 10. Every point carried into the target face.
  const float xscale = tu / su, yscale = tv / sv;
  float c_tol = dm->face1.c_tol;
  msh_set_tolerance(&c_tol);
  msh_face_state.surfc = tgt;
  msh_face_state.surfc_level = SRG;
  Fgeomdesc_attr *desc = msh_face_desc(tgt);
  std::vector<Map_pnt> map(pts.size());
  std::vector<Vertex *> reuse(pts.size(), nullptr);
  const GeoPlane tplane{tgt_plane.a, tgt_plane.u, tgt_plane.v};
  std::unordered_map<Vertex *, size_t> bdry_pos;
  for (size_t k = 0; k < src_bdry.size(); ++k)
    bdry_pos.emplace(src_bdry[k], k);
  for (size_t i = 0; i < pts.size(); ++i) {
    const SurfParPt &sp = pts[i];
    GeoSurfPar tp{sp.par.x * xscale, sp.par.y * yscale};
    GeoPoint q{0, 0, 0};
    GeoEvalPlane(&tp, &tplane, &q);
    GeoPoint q1{q.x + tgt_plane.n.x, q.y + tgt_plane.n.y, q.z + tgt_plane.n.z};
    GeoLine line;
    GeoGenLine(&q, &q1, &line);
    GeoPoint hit{0, 0, 0};
    GeoSurfPar hp{0, 0};
    Map_pnt &mp = map[i];
    mp = Map_pnt{};
    mp.face = tgt;
    mp.f_type = SRG;
    mp.c_tol = dm->face1.c_tol;
    mp.mu_tol = 0.1f * dm->face1.mu_tol;
    mp.mv_tol = 0.1f * dm->face1.mv_tol;
    const auto in_src = bdry_pos.find(sp.vt);
    Vertex *listed = in_src != bdry_pos.end() && in_src->second < tgt_bdry.size()
                         ? tgt_bdry[in_src->second]
                         : nullptr;
    if (msh_hitface(&line, tgt, &hit, &hp)) {
      mp.u = hp.u;
      mp.v = hp.v;
      if (desc && desc->geo_func && desc->geo_func->eval_func)
        desc->geo_func->eval_func(desc, &mp, 0, nullptr);
      if (sp.bdry) {
        reuse[i] = listed;
        if (!listed) {
          GeoPoint at{mp.x, mp.y, mp.z};
          Vertex *v = nullptr;
          int found = 0;
          red_chk_verts(dm->face1.c_tol, 1, &at, &v, &found);
          reuse[i] = found ? v : nullptr;
        }
      }
    } else {
      Vertexuse *vu = nullptr;
      if (!sp.bdry || !listed || !red_chk_vuonface(listed, tgt_msh, &vu) || !vu) {
        redPopModel();
        tell("Source mesh point not on target face; mesh not copied",
             "Source mesh point not on target face; mesh not copied.");
        return 0;
      }
      const GeoPoint p = msh_vol_xyz(listed);
      mp.x = p.x;
      mp.y = p.y;
      mp.z = p.z;
      GeoSurfPar uv{0, 0};
      if (vu->a_ptr)
        sas_vertexuse(GET_UV, arg(vu->a_ptr), arg(&uv), 0, 0);
      mp.u = uv.u;
      mp.v = uv.v;
      reuse[i] = listed;
    }
  }

  // 11. The faces, laid out to face the target's way.
  const bool other_side = sas_GetDSface(tgt_sdv) == sOther;
  bool reverse = src_dir != tgt_dir;
  if (other_side)
    reverse = !reverse;
  Face *into = other_side && sas_GetMateFace(tgt_sdv) ? sas_GetMateFace(tgt_sdv) : tgt_sdv;
  bool ok = true;
  int added = 0;
  for (const MshFacePts &fp : faces) {
    Map_pnt mp[4];
    Vertex *vts[4] = {};
    for (int k = 0; k < fp.npts; ++k) {
      const int i = fp.pts[reverse ? fp.npts - 1 - k : k];
      mp[k] = map[size_t(i)];
      vts[k] = reuse[size_t(i)];
      if (other_side) {
        if (sas_GetMateFace(mp[k].face))
          mp[k].face = sas_GetMateFace(mp[k].face);
        // The faces go into the mate: a vertex of this side stands for its mate there, while
        // the mate's own vertices (those the earlier faces made) are taken as they are.
        if (vts[k] && sas_GetDSvt(vts[k]) == sOther && sas_VtHasMate(vts[k]))
          vts[k] = sas_GetMateVt(vts[k]);
      }
    }
    red_setmodel(MSH_MODEL);
    ++added;
    if (added == msh_copy_faults.fail_face || red_a_mf(fp.npts, mp, vts, into) != 1) {
      tell("Problem duplicating mesh face on target surface",
           "Problem duplicating mesh face on target surface.");
      ok = false;
      break;
    }
    // The points made with this face are the ones later faces must reuse.
    for (int k = 0; k < fp.npts; ++k)
      reuse[size_t(fp.pts[reverse ? fp.npts - 1 - k : k])] = vts[k];
  }

  // 12. Both faces must hold as many mesh faces.
  if (ok) {
    red_setmodel(MSH_MODEL);
    if (count_mesh_faces(src_sdv) != count_mesh_faces(into)) {
      tell("Error duplicating mesh", "msh3d_duplicate_surfmesh: error in duplication");
      ok = false;
    }
  }
  if (!ok) {
    // A half-made copy is taken off again: the target is left unmeshed, not half meshed. Faces
    // meant for the other side of a crack went into its mate, whose mesh goes with them.
    Face *made_on = into == tgt_sdv ? tgt : msh_level_link(sas_sdv_face, GET_V_S_PTR, into);
    red_setmodel(SRG_MODEL);
    red_d_srgmesh(made_on ? made_on : tgt);
  }
  redPopModel();
  return ok ? 1 : 0;
}
