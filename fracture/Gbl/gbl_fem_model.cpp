// The finite-element model's state, its assembly driver and release, the mesh-level numbering,
// materials with their temperature records, cohesive surfaces and groups.

#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_fem_int.h"
#include "Gbl/gbl_fem_results.h"

#include "Gas/gas_crk.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps the assembled finite-element model in one global struct, and fills and empties it.
// gbl_fem_initialize first releases the previous model, hashes and numbers the mesh entities, then
// runs a table of steps that stops at the first failure. The steps here read the geometry,
// subdomain and mesh levels through the current-model setting, so OnLevel guards switch the level
// around each walk. Nodes and elements are numbered before the steps because those counts are
// passed to them. gbl_fem_done releases what the steps allocated and zeroes the struct; the steps
// rely on that, as they append at counters they never reset.
GblFemModel gbl_fem = {};
// The code here sets -1 on release, which also remains after a failed assembly, and the init_flag
// of the run once every step has succeeded.
int gbl_fem_initialized = 0;

const char *const elem_types[12] = {"Tet1I",     "Tet2I",     "Brick2I",    "Wedge2I",
                                    "Pyramid2I", "SurfTri2I", "SurfQuad2I", "Brick1I",
                                    "Wedge1I",   "Pyramid1I", "SurfTri1I",  "SurfQuad1I"};

namespace gbl_fem_detail {

namespace {

// The pointer is preset to null, so callers see a null model when no model is handed back.
Model *
current_model(void)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m;
}

// Collects a linked ring into a vector, starting with first, and ends on a null link or on return
// to first. The pool count caps the walk: with a count of 10 at most 11 entries are taken, so a
// ring that never leads back to first cannot loop forever. A null first gives an empty vector.
template <class T, class Next>
std::vector<T *>
ring(T *first, Next next, Desc_type kind)
{
  std::vector<T *> out;
  const int bound = red_pool_count(kind) + 1;
  for (T *x = first; x && int(out.size()) < bound;) {
    out.push_back(x);
    x = next(x);
    if (x == first)
      break;
  }
  return out;
}

} // namespace

// Walks the region ring of whichever model is current, so the caller must select the level first.
// Without a current model the list is empty.
std::vector<Region *>
level_regions(void)
{
  Model *m = current_model();
  return ring(
      m ? m->mr_ptr : nullptr, [](Region *r) { return r->mr_next; }, REGION);
}
std::vector<Face *>
level_faces(void)
{
  Model *m = current_model();
  return ring(
      m ? m->mf_ptr : nullptr, [](Face *f) { return f->f_next; }, FACE);
}
std::vector<Edge *>
level_edges(void)
{
  Model *m = current_model();
  return ring(
      m ? m->me_ptr : nullptr, [](Edge *e) { return e->e_next; }, EDGE);
}
std::vector<Vertex *>
level_vertices(void)
{
  Model *m = current_model();
  return ring(
      m ? m->mv_ptr : nullptr, [](Vertex *v) { return v->v_next; }, VERTEX);
}

// Index 0, the head of the region ring, is dropped without a test, and crack regions are filtered
// from the rest. The result therefore depends on the ring order and on the level that is current
// at the call.
std::vector<Region *>
fem_regions(void)
{
  std::vector<Region *> all = level_regions(), out;
  for (size_t i = 1; i < all.size(); ++i)
    if (!red_chk_reg_is_crk(all[i]))
      out.push_back(all[i]);
  return out;
}

// The number is kept in the subdomain region's attribute record. A null region or one without that
// record gives -1, which region_mesh treats as no mesh.
int
region_mesh_num(Region *r_sdm)
{
  return r_sdm && r_sdm->a_ptr
             ? int(num(sas_sdm_region(GET_FEMDOMAIN_NUM, arg(r_sdm->a_ptr), 0, 0, 0)))
             : -1;
}

// Goes from the region to its mesh number and from that to the mesh handle; a negative number or a
// failed lookup gives null.
mshMesh3dHandle
region_mesh(Region *r_sdm)
{
  mshMesh3dHandle m = nullptr;
  const int key = region_mesh_num(r_sdm);
  if (key < 0 || gas_GetMSH(key, &m) != gasTrue)
    return nullptr;
  return m;
}

// Without an installed message callback the text is dropped silently.
void
fem_message(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

} // namespace gbl_fem_detail

using namespace gbl_fem_detail;

namespace {

// Saves the current level, makes another current, and gives the saved one back on every way
// out.
class OnLevel {
public:
  // The push must come before the level change, since the pushed model is the one the destructor
  // brings back. Guards may nest, as in gbl_fem_define_cohesion, where the geometry level is
  // selected for a moment inside a mesh-level walk.
  explicit OnLevel(M_sub_type level)
  {
    redPushModel();
    red_setmodel(level);
  }
  ~OnLevel()
  {
    redPopModel();
  }
  // A copy would pop the model stack a second time for a single push, so copying is disabled.
  OnLevel(const OnLevel &) = delete;
  OnLevel &operator=(const OnLevel &) = delete;
};

// Keeps a running count as the highest insert result plus one. With count 3, a result of 4 gives
// 5; a later result of 2 leaves 5, and a result of -1 never lowers the count.
int
entry_count(int result, int count)
{
  return result + 1 > count ? result + 1 : count;
}

OdcReturnVal
send(OdcObject o, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, 0, 0, 0, 0);
}

// The integer after the last "_" of a crack's name (0 when there is none).
int
crack_number(OdcObject crk)
{
  const char *name = reinterpret_cast<const char *>(send(crk, "nameOf"));
  if (!name)
    return 0;
  // The search runs from the end, so "a_b_12" gives 12. Text after the underscore that does not
  // start with a number also gives 0, because atoi does.
  const char *us = std::strrchr(name, '_');
  return us ? std::atoi(us + 1) : 0;
}

using gbl_crk::solid_cracks;

// The type is preset to MODEL and tested afterwards, so a mesh face whose parent is not a geometry
// face, or for which nothing is filled in, gives null.
Face *
geo_parent_face(Face *f_msh)
{
  sasTopEntity p{};
  p.type = MODEL;
  sas_GetMshFaceParentEntity(f_msh, GEO, &p);
  return p.type == FACE ? p.top.f : nullptr;
}

// Enters a mesh-level face with, when it has at most 4 vertices, its vertices and (with_edges)
// its edges.
void
enter_face(Face *f,
           HashPtrTable fh,
           HashPtrTable vh,
           HashPtrTable eh,
           int *fc,
           int *vc,
           int *ec,
           bool with_edges)
{
  *fc = entry_count(HashPtrInsert(fh, f->cnt, cp(f)), *fc);
  // The face itself is already entered at this point. A face with more than four vertices thus
  // counts in *fc but adds no vertices or edges, which also keeps the lists within the
  // four-element arrays below.
  int nv = 0;
  red_g_nvf(f, &nv);
  if (nv > 4 || nv < 1)
    return;
  Vertex *vs[4] = {};
  red_g_vflist(f, vs, nv);
  for (int i = 0; i < nv; ++i)
    if (vs[i])
      *vc = entry_count(HashPtrInsert(vh, vs[i]->cnt, cp(vs[i])), *vc);
  if (!with_edges)
    return;
  // The edge count is checked on its own, since es also has room for just four entries.
  int ne = 0;
  red_g_nef(f, &ne);
  if (ne < 1 || ne > 4)
    return;
  Edge *es[4] = {};
  red_g_eflist(f, es, ne);
  for (int i = 0; i < ne; ++i)
    if (es[i])
      *ec = entry_count(HashPtrInsert(eh, es[i]->cnt, cp(es[i])), *ec);
}

// The id list of each group goes before the array that holds the pointers to them. A null array
// skips the loop.
void
free_group_lists(gblGroup *g, int n)
{
  for (int i = 0; g && i < n; ++i)
    fem_free(g[i].id);
  fem_free(g);
}

void
report_step(const char *short_text, const char *long_text)
{
  fem_message(short_text);
  utl_echo_printf("%s\n", long_text);
}

} // namespace

int
gbl_fem_num_nodes(void)
{
  return gbl_fem.num_global_nodes;
}

// Rebuilds the table from mesh vertex count number to vertex pointer, freeing the old table first
// so that repeated calls do not leak. The return value is the running count from entry_count.
int
gbl_fem_hash_vt(void)
{
  OnLevel lv(MSH_MODEL);
  HashPtrFree(gbl_fem.vt_hash);
  gbl_fem.vt_hash = NewHashPtrTable();
  int n = 0;
  for (Vertex *v : level_vertices())
    n = entry_count(HashPtrInsert(gbl_fem.vt_hash, v->cnt, cp(v)), n);
  return n;
}

// The same rebuild for mesh edges, keyed by the edge's count number.
int
gbl_fem_hash_et(void)
{
  OnLevel lv(MSH_MODEL);
  HashPtrFree(gbl_fem.et_hash);
  gbl_fem.et_hash = NewHashPtrTable();
  int n = 0;
  for (Edge *e : level_edges())
    n = entry_count(HashPtrInsert(gbl_fem.et_hash, e->cnt, cp(e)), n);
  return n;
}

// Gives the mesh vertices consecutive numbers from 0 in ring order and, for quad_flag 1 or 3,
// continues with one node per mesh edge. With 8 vertices and 12 edges the vertices get 0 to 7, the
// edges 8 to 19, and 20 is returned; other flags return 8. All corner numbers thus lie below all
// mid-side numbers.
int
gbl_femio_number_nodes(int quad_flag)
{
  OnLevel lv(MSH_MODEL);
  int k = 0;
  for (Vertex *v : level_vertices())
    sas_msh_vertex(SET_NODE_NUM, arg(v->a_ptr), k++, 0, 0);
  if (quad_flag == 1 || quad_flag == 3)
    for (Edge *e : level_edges()) {
      sas_msh_edge(SET_MIDSIDE_ME, arg(e->a_ptr), 0, 0, 0);
      sas_msh_edge(SET_NODE_NUM, arg(e->a_ptr), k++, 0, 0);
    }
  return k;
}

// Numbers the mesh faces from 0 in ring order and returns how many there are.
int
gbl_femio_number_elems(void)
{
  OnLevel lv(MSH_MODEL);
  int k = 0;
  for (Face *f : level_faces())
    sas_msh_face(SET_BEMELEM_NUM, arg(f->a_ptr), k++, 0, 0);
  return k;
}

// Builds the table in stages: base materials, their temperature records, sorting by temperature,
// then the meshes that use each material. Every record is read into a local list first, because a
// temperature record may come before its base material in key order.
int
gbl_fem_define_mats(void)
{
  int nbase = 0, ntotal = 0;
  gas_GetNumMPs(&nbase);
  gas_GetNumMPsTotal(&ntotal);
  gbl_fem.num_mats = nbase;
  // One entry more than there are base materials, each with its own temperature array.
  // gbl_fem_done runs through the same i <= num_mats range, so the two limits must change
  // together.
  gbl_fem.mat_table = fem_alloc<gblMatList>(nbase + 1);
  for (int i = 0; i <= nbase; ++i)
    gbl_fem.mat_table[i].temp_mat = fem_alloc<gasMatProps>(gasMaxTempRecords + 1);
  std::vector<std::pair<int, gasMatProps>> records;
  int key = -1;
  for (gasBoolean ok = gas_GetFirstMP(&key); ok == gasTrue && int(records.size()) < ntotal;
       ok = gas_GetNextMP(&key)) {
    gasMatProps m{};
    if (gas_GetMPs(key, &m) == gasTrue && m.mp_handle)
      records.emplace_back(key, m);
  }
  // Records with ref_mat 0 are the base materials. They fill the table without gaps, and next
  // stays the number of filled entries for all later loops.
  int next = 0;
  for (const auto &[k, m] : records)
    if (m.mp_handle->ref_mat == 0 && next < nbase) {
      gblMatList &e = gbl_fem.mat_table[next++];
      e.mat = m;
      e.cur_mnum = k;
    }
  // A temperature record is attached by equal name, not through its ref_mat value. One without a
  // namesake is left out, as is one that arrives when the entry already holds gasMaxTempRecords.
  for (const auto &[k, m] : records) {
    if (m.mp_handle->ref_mat == 0)
      continue;
    for (int i = 0; i < next; ++i) {
      gblMatList &e = gbl_fem.mat_table[i];
      if (std::strcmp(e.mat.name, m.name) != 0)
        continue;
      if (e.num_temp < gasMaxTempRecords)
        e.temp_mat[e.num_temp++] = m;
      break;
    }
  }
  // The base material also belongs in its own temperature list unless a record already has its
  // reference temperature. A base at 20 with records at 300 and 100 gives 300, 100, 20 and, after
  // sorting, 20, 100, 300. In a full list the base takes the last slot, so its temperature is
  // present in every case.
  for (int i = 0; i < next; ++i) {
    gblMatList &e = gbl_fem.mat_table[i];
    bool same = false;
    for (int t = 0; t < e.num_temp; ++t)
      if (e.temp_mat[t].mp_handle->ref_temp == e.mat.mp_handle->ref_temp)
        same = true;
    if (!same) {
      if (e.num_temp < gasMaxTempRecords)
        e.temp_mat[e.num_temp++] = e.mat;
      else
        e.temp_mat[gasMaxTempRecords - 1] = e.mat;
    }
    // Exchange of neighbours: equal temperatures keep their order.
    for (int pass = 0; pass < e.num_temp; ++pass)
      for (int t = 0; t + 1 < e.num_temp; ++t)
        if (e.temp_mat[t].mp_handle->ref_temp > e.temp_mat[t + 1].mp_handle->ref_temp) {
          const gasMatProps x = e.temp_mat[t];
          e.temp_mat[t] = e.temp_mat[t + 1];
          e.temp_mat[t + 1] = x;
        }
  }
  // fem_regions reads the current level, and the regions that carry mesh numbers are the subdomain
  // ones.
  OnLevel lv(SDM_MODEL);
  for (Region *r : fem_regions()) {
    const int msh = region_mesh_num(r);
    sasTopEntity p{};
    p.type = MODEL;
    sas_GetSdmRegionParentEntity(r, GEO, &p);
    // A subdomain region without a geometry region as parent gets no material, so its mesh is not
    // entered in the table.
    if (p.type != REGION || !p.top.r)
      continue;
    const int mkey = int(num(sas_geo_region(GET_MATNUM, arg(p.top.r->a_ptr), 0, 0, 0)));
    for (int i = 0; i < next; ++i) {
      gblMatList &e = gbl_fem.mat_table[i];
      // The region stores a material key, which is compared with the key saved in cur_mnum; the
      // table index i is a separate numbering.
      if (e.cur_mnum != mkey)
        continue;
      // The room is made before the write, as the list starts empty and grows with each mesh.
      fem_room(&e.msh, e.num_msh, &e.msh_alloc, 100);
      e.msh[e.num_msh++] = msh;
      break;
    }
  }
  return 1;
}

// Searches the mesh lists of all materials. On a match *mat_num receives the index into mat_table,
// not the material key, and a null mat_num makes this a plain test. Without a match 0 is returned
// and *mat_num stays as it was.
int
gbl_fem_msh_mat(int msh_num, int *mat_num)
{
  for (int i = 0; gbl_fem.mat_table && i <= gbl_fem.num_mats; ++i)
    for (int k = 0; k < gbl_fem.mat_table[i].num_msh; ++k)
      if (gbl_fem.mat_table[i].msh[k] == msh_num) {
        if (mat_num)
          *mat_num = i;
        return 1;
      }
  return 0;
}

// Copies each cohesive surface's name, material and normal and collects the mesh faces lying on
// it. Having no cohesive surfaces counts as success, since a zero return would end the whole
// assembly.
int
gbl_fem_define_cohesion(int quad_flag)
{
  int n = 0;
  gas_GetNumCohSurf(&n);
  if (n < 1)
    return 1;
  OnLevel lv(MSH_MODEL);
  const std::vector<Face *> faces = level_faces();
  gbl_fem.cohesive_surface = fem_alloc<gblCohSurf>(n);
  int key = -1;
  for (gasBoolean ok = gas_GetFirstCohSurf(&key); ok == gasTrue && gbl_fem.num_cohesive_surface < n;
       ok = gas_GetNextCohSurf(&key)) {
    gasCohSurf cs{};
    // An unreadable record is skipped before a slot is taken, so the filled entries stay
    // contiguous and num_cohesive_surface counts just those.
    if (gas_GetCohSurf(key, &cs) != gasTrue || !cs.cohsurf_handle)
      continue;
    gblCohSurf &s = gbl_fem.cohesive_surface[gbl_fem.num_cohesive_surface++];
    std::snprintf(s.name, sizeof s.name, "%s", cs.name);
    s.mat = cs.cohsurf_handle->mat;
    // A surface without geometry faces keeps the zero normal.
    if (cs.cohsurf_handle->num_face > 0 && cs.cohsurf_handle->faces[0]) {
      // The normal is evaluated on the geometry level at the parametric centre of the first face
      // and stands for the whole surface. The guard ends with this block, which returns to the
      // mesh level for the face loop.
      OnLevel geo(GEO_MODEL);
      GeoSurfPar par{};
      sgCoordSys sys{};
      sgParCenter(cs.cohsurf_handle->faces[0], &par);
      sgUnitTriadAtPar(cs.cohsurf_handle->faces[0], &par, &sys);
      s.normal = sys.n3;
    }
    s.vhash = NewHashPtrTable();
    s.ehash = NewHashPtrTable();
    s.fhash = NewHashPtrTable();
    for (Face *f : faces) {
      Face *g = geo_parent_face(f);
      bool member = false;
      // A mesh face belongs to the surface when its geometry parent is one of the surface's faces;
      // a null parent matches none. Edges are entered as well for a nonzero quad_flag.
      for (int i = 0; g && i < cs.cohsurf_handle->num_face; ++i)
        member = member || cs.cohsurf_handle->faces[i] == g;
      if (member)
        enter_face(f, s.fhash, s.vhash, s.ehash, &s.fcnt, &s.vcnt, &s.ecnt, quad_flag != 0);
    }
  }
  return 1;
}

namespace {

// Crack-front regions: the first edge use of each loop use whose subdomain edge lies on a
// crack front names the region's crack.
void
define_front_regions(void)
{
  OnLevel lv(SDM_MODEL);
  const std::vector<Region *> all = level_regions();
  // Both arrays are sized by all regions, which is enough because the done flag allows at most one
  // entry per region.
  gbl_fem.grp_reg = fem_alloc<Region *>(int(all.size()) + 1);
  gbl_fem.crk_num_reg = fem_alloc<int>(int(all.size()) + 1);
  // The four nested loops share one step counter per region, so a use ring that never closes
  // cannot hang the walk.
  const int bound = red_pool_count(EDGEUSE) + red_pool_count(FACEUSE) + 16;
  for (Region *r : fem_regions()) {
    bool done = false;
    Shell *s0 = r->rs_ptr;
    int guard = 0;
    for (Shell *s = s0; s && !done && guard++ < bound;) {
      if (s->downptr == FACEUSE && s->dwn.sfu_ptr) {
        Faceuse *fu0 = s->dwn.sfu_ptr;
        for (Faceuse *fu = fu0; fu && !done && guard++ < bound;) {
          Loopuse *lu0 = fu->fulu_ptr;
          for (Loopuse *lu = lu0; lu && !done && guard++ < bound;) {
            if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
              Edgeuse *eu0 = lu->dwn.lueu_ptr;
              for (Edgeuse *eu = eu0; eu && guard++ < bound;) {
                sasTopEntity p{};
                p.type = MODEL;
                sas_GetSdmEdgeParentEntity(eu->eue_ptr, GEO, &p);
                // Two tests decide: the subdomain edge must descend from a geometry edge, and that
                // edge must be classed as crack front boundary.
                if (p.type == EDGE && p.top.e && sas_GetDCedge(p.top.e) == eFrntBdry) {
                  OdcObject crk = 0;
                  int frt = -1;
                  if (sas_GetCrkGeoEdge(p.top.e, &crk) && crk &&
                      send(crk, "getFrontFromEdge", OdcPtrToArg(p.top.e), OdcPtrToArg(&frt))) {
                    // A region without a mesh gets no entry, yet the search still ends for it. The
                    // region and its crack number share one index, so the counter moves on only
                    // after the second write.
                    if (region_mesh(r)) {
                      gbl_fem.grp_reg[gbl_fem.num_grp_reg] = r;
                      gbl_fem.crk_num_reg[gbl_fem.num_grp_reg++] = crack_number(crk);
                    }
                    done = true;
                  }
                  // Leaves this loop use after its first front edge even if no crack was found for
                  // it; the next loop use is then tried, as done is still false.
                  break;
                }
                eu = eu->fwd.lueu_cw;
                if (eu == eu0)
                  break;
              }
            }
            lu = lu->fulu_next;
            if (lu == lu0)
              break;
          }
          fu = fu->sfu_next;
          if (fu == fu0)
            break;
        }
      }
      s = s->rs_next;
      if (s == s0)
        break;
    }
  }
}

} // namespace

// Fills one entry per named group and a last one, "crack_nodes", that gathers the mesh faces of
// all cracks. Mesh entities are selected by their geometry parent. With neither groups nor cracks
// it returns success at once; with groups alone the crack entry exists but stays empty.
int
gbl_fem_define_groups(int)
{
  int n = 0;
  gas_GetNumGroup(&n);
  const std::vector<OdcObject> cracks = solid_cracks();
  if (n < 1 && cracks.empty())
    return 1;
  // The extra slot is for "crack_nodes". The loop below stops at n entries, so that slot stays
  // free.
  gbl_fem.group = fem_alloc<gblGrp>(n + 1);
  {
    OnLevel lv(MSH_MODEL);
    const std::vector<Face *> faces = level_faces();
    const std::vector<Edge *> edges = level_edges();
    const std::vector<Vertex *> verts = level_vertices();
    int key = -1;
    for (gasBoolean ok = gas_GetFirstGroup(&key); ok == gasTrue && gbl_fem.num_groups < n;
         ok = gas_GetNextGroup(&key)) {
      gasGroup g{};
      if (gas_GetGroup(key, &g) != gasTrue)
        continue;
      gblGrp &e = gbl_fem.group[gbl_fem.num_groups++];
      std::snprintf(e.name, sizeof e.name, "%s", g.name);
      e.vhash = NewHashPtrTable();
      e.ehash = NewHashPtrTable();
      e.fhash = NewHashPtrTable();
      e.rhash = NewHashPtrTable();
      const groupHandle *h = g.handle;
      // A group without a handle keeps its name and its empty tables, so later code still finds
      // the entry.
      if (!h)
        continue;
      // Membership is decided by pointer identity. The null test on x rejects mesh entities that
      // have no matching parent.
      auto listed = [](void *const *list, int cnt, const void *x) {
        for (int i = 0; x && i < cnt; ++i)
          if (list[i] == x)
            return true;
        return false;
      };
      for (Face *f : faces)
        if (listed(reinterpret_cast<void *const *>(h->faces), h->num_face, geo_parent_face(f)))
          enter_face(f, e.fhash, e.vhash, e.ehash, &e.fcnt, &e.vcnt, &e.ecnt, true);
      // Edges listed in the group bring their two end vertices along, so a group made of edges
      // alone still has nodes.
      for (Edge *ed : edges) {
        sasTopEntity p{};
        p.type = MODEL;
        sas_GetMshEdgeParentEntity(ed, GEO, &p);
        if (p.type != EDGE ||
            !listed(reinterpret_cast<void *const *>(h->edges), h->num_edge, p.top.e))
          continue;
        e.ecnt = entry_count(HashPtrInsert(e.ehash, ed->cnt, cp(ed)), e.ecnt);
        Vertex *v1 = nullptr, *v2 = nullptr;
        red_g_ve(ed, &v1, &v2);
        for (Vertex *v : {v1, v2})
          if (v)
            e.vcnt = entry_count(HashPtrInsert(e.vhash, v->cnt, cp(v)), e.vcnt);
      }
      for (Vertex *v : verts) {
        sasTopEntity p{};
        p.type = MODEL;
        sas_GetMshVtParentEntity(v, GEO, &p);
        if (p.type == VERTEX &&
            listed(reinterpret_cast<void *const *>(h->verts), h->num_vert, p.top.v))
          e.vcnt = entry_count(HashPtrInsert(e.vhash, v->cnt, cp(v)), e.vcnt);
      }
      // Regions are entered straight from the group's list, without the parent lookup used for
      // faces, edges and vertices.
      for (int i = 0; i < h->num_reg; ++i)
        if (h->regions[i])
          e.rcnt =
              entry_count(HashPtrInsert(e.rhash, h->regions[i]->cnt, cp(h->regions[i])), e.rcnt);
    }
    gblGrp &c = gbl_fem.group[gbl_fem.num_groups++];
    std::snprintf(c.name, sizeof c.name, "crack_nodes");
    c.vhash = NewHashPtrTable();
    c.ehash = NewHashPtrTable();
    c.fhash = NewHashPtrTable();
    c.rhash = NewHashPtrTable();
    // All cracks share this one entry, so it does not tell which crack a face came from.
    for (OdcObject crk : cracks)
      for (Face *f : faces) {
        Face *g = geo_parent_face(f);
        if (g && sas_FaceIsPartOfCrkObj(g, crk))
          enter_face(f, c.fhash, c.vhash, c.ehash, &c.fcnt, &c.vcnt, &c.ecnt, true);
      }
  }
  define_front_regions();
  return 1;
}

namespace {

// Each node owns five separate arrays, which must go before the node array itself. It serves both
// the shell nodes and the global nodes.
void
free_node_lists(gblElemNodes *nodes, int n)
{
  for (int i = 0; nodes && i < n; ++i) {
    fem_free(nodes[i].msh_num);
    fem_free(nodes[i].local_node);
    fem_free(nodes[i].incid_edges);
    fem_free(nodes[i].incid_faces);
    fem_free(nodes[i].incid_elems);
  }
  fem_free(nodes);
}

} // namespace

// Releases everything the model owns, inner arrays and hash tables before the arrays that point to
// them. The counts steer these loops and must therefore stay intact until the struct is reset at
// the end. A new array or table in GblFemModel needs its release here, because the reset would
// otherwise lose the pointer.
void
gbl_fem_done(void)
{
  gbl_fem_initialized = -1;
  gbl_fem_dsp_mrp_done();
  GblFemModel &m = gbl_fem;
  free_node_lists(m.shell_nodes, m.num_shell_nodes);
  fem_free(m.shell_elems);
  for (int i = 0; m.mat_table && i <= m.num_mats; ++i) {
    fem_free(m.mat_table[i].msh);
    fem_free(m.mat_table[i].temp_mat);
  }
  fem_free(m.mat_table);
  for (int i = 0; m.cohesive_surface && i < m.num_cohesive_surface; ++i) {
    HashPtrFree(m.cohesive_surface[i].vhash);
    HashPtrFree(m.cohesive_surface[i].ehash);
    HashPtrFree(m.cohesive_surface[i].fhash);
  }
  fem_free(m.cohesive_surface);
  for (int i = 0; m.cohesive_nodes && i < m.num_cohesive_nodes; ++i)
    fem_free(m.cohesive_nodes[i].coh_nodes);
  fem_free(m.cohesive_nodes);
  for (int i = 0; m.group && i < m.num_groups; ++i) {
    HashPtrFree(m.group[i].vhash);
    HashPtrFree(m.group[i].ehash);
    HashPtrFree(m.group[i].fhash);
    HashPtrFree(m.group[i].rhash);
  }
  fem_free(m.group);
  free_group_lists(m.node_group, m.num_node_groups);
  free_group_lists(m.elem_group, m.num_elem_groups);
  free_node_lists(m.global_nodes, m.num_global_nodes);
  fem_free(m.elem_table);
  fem_free(m.face_table);
  fem_free(m.edge_table);
  fem_free(m.cs_table);
  // These groups own a second array, norm, beside id, so free_group_lists would not release them
  // completely.
  for (int i = 0; m.shell_node_group && i < m.num_shell_node_groups; ++i) {
    fem_free(m.shell_node_group[i].id);
    fem_free(m.shell_node_group[i].norm);
  }
  fem_free(m.shell_node_group);
  HashPtrFree(m.vt_hash);
  HashPtrFree(m.et_hash);
  HashNodeFree(m.local_node_hash);
  HashMidNodeFree(m.local_midnode_hash);
  HashEdgeVtsFree(m.edge_vts_hash);
  HashFaceVtsFree(m.face_vts_hash);
  HashFaceParentFree(m.face_parent_hash);
  HashGlobalCntFree(m.node_cnt_hash);
  HashGlobalCntFree(m.midnode_cnt_hash);
  fem_free(m.local_global_node);
  fem_free(m.node_vert_list);
  fem_free(m.node_edge_list);
  fem_free(m.fem_ait_node_map);
  fem_free(m.grp_reg);
  fem_free(m.crk_num_reg);
  // Clears all pointers and counters at once. A second call then finds nothing left to free, and
  // the next assembly starts appending at zero.
  m = GblFemModel{};
}

// Assembles the model and returns 1, or reports the cause and returns 0. init_flag doubles as the
// quad_flag of the steps: 1 and 3 number mid-side nodes, while 0 and 1 also run the cohesive
// surface, group, boundary condition and coordinate system steps. So 3 gives mid-side nodes
// without those four. A failure leaves the parts built so far in gbl_fem until the next release.
int
gbl_fem_initialize(int init_flag, int shell_flag)
{
  gbl_fem_done();
  // Every step walks the subdomain and mesh levels and reads their records of each region,
  // face, edge and vertex. A model without them (its geometry level alone, or nothing at all)
  // has nothing to assemble; walking it anyway would read its geometry records as records of
  // the levels below.
  if (!red_has_level(GEO_MODEL) || !red_has_level(SDM_MODEL) || !red_has_level(MSH_MODEL)) {
    report_step("No mesh level to assemble",
                "gbl_fem_initialize:  The model has no subdomain or mesh level.");
    return 0;
  }
  gbl_fem_hash_vt();
  gbl_fem_hash_et();
  // Both counts are fixed before any step runs, as the shell step takes both and the node step
  // takes the node count.
  const int cnt_nd = gbl_femio_number_nodes(init_flag);
  const int cnt_el = gbl_femio_number_elems();
  const bool full = init_flag == 0 || init_flag == 1;
  // The lambdas capture nothing, so they convert to one plain function pointer type. Each takes
  // the same four values, init_flag, shell_flag, node count and element count, and ignores those
  // it does not need.
  struct Step {
    bool runs;
    int (*run)(int, int, int, int);
    const char *short_text, *long_text;
  };
  const Step steps[] = {
      {shell_flag == 1,
       [](int q, int, int nd, int el) { return gbl_fem_define_shellmesh(q, nd, el); },
       "Not able to handle more than one shell region",
       "gbl_fem_initialize: more than one shell region."},
      {true, [](int, int, int, int) { return gbl_fem_define_mats(); }, "Invalid materials",
       "gbl_fem_initialize:  Invalid materials."},
      {full, [](int q, int, int, int) { return gbl_fem_define_cohesion(q); },
       "Invalid cohesive surface", "gbl_fem_initialize:  Invalid cohesive surface."},
      {full, [](int q, int, int, int) { return gbl_fem_define_groups(q); }, "Invalid group",
       "gbl_fem_initialize:  Invalid group."},
      {true, [](int q, int s, int nd, int) { return gbl_fem_define_nodes(q, s, nd); },
       "Invalid nodes", "gbl_fem_initialize:  Invalid nodes."},
      {true, [](int q, int s, int, int) { return gbl_fem_define_elems(q, s); }, "Invalid elements",
       "gbl_fem_initialize:  Invalid elements."},
      {true, [](int, int, int, int) { return gbl_fem_define_incidence(); },
       "Invalid element incidence", "gbl_fem_initialize:  Invalid element incidence."},
      {full, [](int, int, int, int) { return gbl_fem_define_bcs(); }, "Invalid boundary conditions",
       "gbl_fem_initialize:  Invalid boundary conditions."},
      {full, [](int, int, int, int) { return gbl_fem_define_coordsys(); },
       "Invalid coordinate systems", "gbl_fem_initialize:  Invalid coordinate systems."},
  };
  // Steps run strictly in table order, and one whose runs flag is false is passed over without
  // counting as a failure.
  for (const Step &s : steps)
    if (s.runs && !s.run(init_flag, shell_flag, cnt_nd, cnt_el)) {
      // The shell step also fails on faces without a surface mesh, which it counts.
      if (&s == &steps[0] && gbl_fem.num_unmeshed_shell_faces > 0) {
        // The fixed text takes 69 characters, so even a ten-digit face count fits in the 96.
        char long_text[96];
        std::snprintf(long_text, sizeof long_text,
                      "gbl_fem_initialize:  %d faces of the shell region have no surface mesh.",
                      gbl_fem.num_unmeshed_shell_faces);
        report_step("Shell region has faces without a surface mesh", long_text);
        return 0;
      }
      report_step(s.short_text, s.long_text);
      return 0;
    }
  // Set after the last step, so a partly built model keeps the -1 from gbl_fem_done.
  gbl_fem_initialized = init_flag;
  return 1;
}
