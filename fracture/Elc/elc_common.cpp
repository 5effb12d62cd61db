// What the element classes share over the mesh: the isotropic D matrix, node-number mappings, the
// faces, vertices, material, element and topology type of a mesh region, the regions around a
// vertex or an edge, and small lists of addresses.
#include "Elc/elc_common.h"

#include "Err/err_pckg.h"
#include "Gas/gas_mp.h"
#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"
#include "Utl/utl_mm.h"

#include <vector>

namespace {

// The sas queries take their operands as Sas_arg, so an attribute pointer is carried in that type
// by its bits; nothing is dereferenced here.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The sas queries answer as char * even when the answer is a code or a number. The value then sits
// in the pointer itself, so it must be converted and never read as text.
intptr_t
num(const char *answer)
{
  return reinterpret_cast<intptr_t>(answer);
}

// Faces of the element regions of the mesh level (bricks, wedges, pyramids, tetrahedra).
constexpr int kMaxRegionFaces = 6;
// Eight is the corner count of a brick, the largest of these shapes.
constexpr int kMaxRegionVerts = 8;
// Most vertex uses one region's element delivers.
constexpr int kMaxElemVus = 20;

// A mesh face lies on the geometry level when it lies on a face of the level above, and so on
// up to the subdomain face, which must lie on a geometry face.
bool
on_geo_face(Face *f)
{
  // The kind of the entity above is asked first: a mesh face that does not lie on a face fails
  // here, before the pointer to a face above it is fetched. Each later step climbs one level and
  // gives up on a null link.
  if (!f || num(sas_msh_face(GET_M_UPPTR, arg(f->a_ptr), 0, 0, 0)) != FACE)
    return false;
  Face *sdv = reinterpret_cast<Face *>(sas_msh_face(GET_M_V_PTR, arg(f->a_ptr), 0, 0, 0));
  if (!sdv)
    return false;
  Face *srg = reinterpret_cast<Face *>(sas_sdv_face(GET_V_S_PTR, arg(sdv->a_ptr), 0, 0, 0));
  if (!srg)
    return false;
  Face *sdm = reinterpret_cast<Face *>(sas_srg_face(GET_S_D_PTR, arg(srg->a_ptr), 0, 0, 0));
  if (!sdm)
    return false;
  return num(sas_sdm_face(GET_D_UPPTR, arg(sdm->a_ptr), 0, 0, 0)) == FACE;
}

// Vertices around the first loop of a face, from the first until it comes back.
std::vector<Vertex *>
loop_vertices(Face *f)
{
  std::vector<Vertex *> out;
  Loop *l = nullptr;
  red_g_lf(f, FIRST, &l);
  if (!l)
    return out;
  Vertex *first = nullptr, *v = nullptr;
  red_g_vl(l, FIRST, &first);
  for (v = first; v;) {
    out.push_back(v);
    red_g_vl(l, NEXT, &v);
    // The cap stops a ring that never comes back to its first vertex; the walk then ends with 1001
    // entries.
    if (v == first || out.size() > 1000)
      break;
  }
  return out;
}

// Adds r to the list unless it is there; false when the list is full.
bool
add_region(Region *r, int size, Region **list, int *n)
{
  // The search comes before the size test, so a region already listed succeeds even in a full
  // list. With size 2 and the list {A, B}, adding A gives true and adding C gives false.
  for (int i = 0; i < *n; i++)
    if (list[i] == r)
      return true;
  if (*n >= size)
    return false;
  list[(*n)++] = r;
  return true;
}

// Faces of the region's first shell, from the first until it comes back (the mesh model made
// current first).
std::vector<Face *>
shell_faces(Region *reg)
{
  std::vector<Face *> out;
  // The model stays set after the return, and callers that go on to loop_vertices rely on that,
  // since loop_vertices sets no model itself.
  red_setmodel(MSH_MODEL);
  Shell *s = nullptr;
  red_g_sr(reg, FIRST, &s);
  if (!s)
    return out;
  Face *first = nullptr, *f = nullptr;
  red_g_fs(s, FIRST, &first);
  for (f = first; f;) {
    out.push_back(f);
    red_g_fs(s, NEXT, &f);
    if (f == first)
      break;
  }
  return out;
}

Region *
region_of_loopuse(Loopuse *lu)
{
  // The way up from a loop use is face use, shell, region; a missing link gives null, which the
  // callers skip.
  if (!lu || !lu->lufu_ptr || !lu->lufu_ptr->fus_ptr)
    return nullptr;
  return lu->lufu_ptr->fus_ptr->sr_ptr;
}

} // namespace

void
elc_compute_dmatrix(float e, float nu, double d[6][6])
{
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      d[i][j] = 0;
  const double E = e, v = nu;
  // Requires -1 < nu < 0.5, as the divisor vanishes at both ends. For E = 200 and nu = 0.25, a =
  // 200 / (1.25 * 0.5) = 320, so the normal block holds 240 on its diagonal and 80 beside it.
  const double a = E / ((1 + v) * (1 - 2 * v));
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      d[i][j] = i == j ? a * (1 - v) : a * v;
  // This is the plain shear modulus, with no factor of 2, because the shear strains are
  // engineering strains. The numbers above give 0.5 * 200 / 1.25 = 80.
  for (int i = 3; i < 6; i++)
    d[i][i] = 0.5 * E / (1 + v);
}

int
elc_mapping(const int *elc_gn, int numelc_gn, const int *app_gn, int numapp_gn, int *elc_os)
{
  // With elc_gn = {7, 3, 9} and app_gn = {9, 7}, elc_os becomes {2, 0}. Reaching j == numelc_gn
  // means the number is absent.
  for (int i = 0; i < numapp_gn; i++) {
    int j = 0;
    while (j < numelc_gn && elc_gn[j] != app_gn[i])
      j++;
    if (j == numelc_gn) {
      err_direct_error(ERR_WARNING, "ELC", "MAPPING FAILED", "elc_mapping: a global node number\n",
                       "returned from the element class mechanism\n", nullptr, ERR_NO_PARAM);
      return 0;
    }
    elc_os[i] = j;
  }
  return 1;
}

void
elc_get_faces(Region *reg, Face **flist, int *numf)
{
  const std::vector<Face *> faces = shell_faces(reg);
  for (size_t i = 0; i < faces.size(); i++)
    flist[i] = faces[i];
  *numf = static_cast<int>(faces.size());
}

void
elc_get_vertsonsurf(Region *reg, Vertex **vlist, int *numvt)
{
  *numvt = 0;
  const std::vector<Face *> faces = shell_faces(reg);
  char *seen[kMaxRegionVerts + 1] = {};
  int nseen = 0;
  for (size_t i = 0; i < faces.size() && i < kMaxRegionFaces; i++)
    for (Vertex *v : loop_vertices(faces[i])) {
      // Neighbouring faces share corners, a brick corner lying on three of them, so without this
      // test a vertex would be reported once per face.
      if (elc_sup_inlist(seen, reinterpret_cast<char *>(v), nseen))
        continue;
      // A ninth distinct vertex ends the whole search; the vertices found up to then stay in vlist
      // and are counted.
      if (nseen >= kMaxRegionVerts)
        return;
      elc_sup_addtolist(seen, reinterpret_cast<char *>(v), nseen);
      nseen++;
      int n = 0;
      red_g_nfv(v, &n);
      if (n < 1)
        continue;
      // These are the faces around the vertex, whichever region they bound, so a vertex also
      // counts when the geometry face it touches belongs to a neighbouring region.
      Face **around = static_cast<Face **>(utl_calloc(n, sizeof(Face *)));
      red_g_fvlist(v, around, n);
      for (int k = 0; k < n; k++)
        if (on_geo_face(around[k])) {
          // One geometry face is enough; leaving the loop keeps the vertex from being stored again
          // for the next one.
          vlist[(*numvt)++] = v;
          break;
        }
      utl_free(around);
    }
}

int
elc_get_isomatprops(Region *r_msh, float *e_mod, float *nu, int *matnum)
{
  sasTopEntity parent{};
  // Starting from MODEL makes the REGION test below reject a lookup that fills nothing in.
  parent.type = MODEL;
  sas_GetMshRegionParentEntity(r_msh, GEO, &parent);
  if (parent.type != REGION || !parent.top.r)
    return 0;
  const int mat =
      static_cast<int>(num(sas_geo_region(GET_MATNUM, arg(parent.top.r->a_ptr), 0, 0, 0)));
  gasMatProps mp{};
  if (gas_GetMPs(mat, &mp) != gasTrue || !mp.mp_handle)
    return 0;
  *e_mod = mp.mp_handle->E11;
  *nu = mp.mp_handle->v12;
  *matnum = mat;
  return 1;
}

int
elc_get_elemtype(Region *r_msh, Mesh_type *type)
{
  const intptr_t code = num(sas_msh_region(GET_M_R_TYPE, arg(r_msh->a_ptr), 0, 0, 0));
  if (code == NO_ELEMENT)
    return 0;
  // These two codes also lie in the B8 to T10 range tested further down, so they must be accepted
  // first. Code 10 (B20) returns 1 here, while code 9 (B8) falls through to the report.
  if (code == B20 || code == W15) {
    *type = static_cast<Mesh_type>(code);
    return 1;
  }
  // The line and surface types are written too: callers dispatch on what they get.
  if (code >= L2 && code <= QT5) {
    *type = static_cast<Mesh_type>(code);
    return 1;
  }
  if (code >= B8 && code <= T10) {
    err_direct_error(ERR_INFORMATION, "ELC", "NOTYETIMP_ERR",
                     "elc_get_elemtype: An element is not yet \n",
                     "implemented in the element class mech.", nullptr, ERR_NO_PARAM);
    return 0;
  }
  // A code outside all the ranges is refused without a report.
  return 0;
}

int
elc_get_toptype(Region *r_msh, TopologyType *t_type)
{
  red_setmodel(MSH_MODEL);
  int nshells = 0;
  red_g_nsr(r_msh, &nshells);
  // A region with an inner cavity has a second shell and is none of the four shapes.
  if (nshells != 1)
    return 0;
  const std::vector<Face *> faces = shell_faces(r_msh);
  const int nf = static_cast<int>(faces.size());
  if (nf != 4 && nf != 5 && nf != 6)
    return 0;
  // The shape follows from the face count and the split into triangles and quadrilaterals. Five
  // faces are ambiguous alone: one quadrilateral with four triangles is a pyramid, three with two
  // triangles a wedge, and any other split returns 0.
  int tri = 0, quad = 0;
  for (int i = 0; i < nf; i++) {
    int nl = 0, ne = 0;
    red_g_nlf(faces[i], &nl);
    if (nl != 1)
      return 0;
    Loop *l = nullptr;
    red_g_lf(faces[i], FIRST, &l);
    red_g_nel(l, &ne);
    if (ne == 3)
      tri++;
    else if (ne == 4)
      quad++;
    else
      return 0;
  }
  if (nf == 6 && quad == 6)
    *t_type = Brick;
  else if (nf == 5 && quad == 1 && tri == 4)
    *t_type = Pyramid;
  else if (nf == 5 && quad == 3 && tri == 2)
    *t_type = Wedge;
  else if (nf == 4 && tri == 4)
    *t_type = Tetrahedron;
  else
    return 0;
  return 1;
}

void
elc_get_gblnumscrners(Face *ft, int *numverts, int *gblnum)
{
  red_setmodel(MSH_MODEL);
  *numverts = 0;
  // gblnum carries no size, so the caller must provide room for every vertex of the loop.
  for (Vertex *v : loop_vertices(ft))
    gblnum[(*numverts)++] =
        static_cast<int>(num(sas_msh_vertex(GET_NODE_NUM, arg(v->a_ptr), 0, 0, 0)));
}

int
elc_get_regvert(Vertex *vert, int r_listsize, Region **r_list, int *numreg)
{
  elc_sup_clearlist(reinterpret_cast<char **>(r_list), r_listsize);
  int n = 0;
  Vertexuse *first = nullptr, *vu = nullptr;
  red_g_vuv(vert, FIRST, &first);
  for (vu = first; vu;) {
    Region *r = nullptr;
    // A vertex use can hang from a loop use, an edge use or directly from a shell, and the edge
    // use in turn from a loop use or a shell. Each case takes its own path to the region; a use
    // that leads to none is passed over.
    if (vu->upptr == LOOPUSE) {
      r = region_of_loopuse(vu->up.vulu_ptr);
    } else if (vu->upptr == EDGEUSE && vu->up.vueu_ptr) {
      Edgeuse *eu = vu->up.vueu_ptr;
      if (eu->upptr == LOOPUSE)
        r = region_of_loopuse(eu->up.eulu_ptr);
      else if (eu->upptr == SHELL && eu->up.eus_ptr)
        r = eu->up.eus_ptr->sr_ptr;
    } else if (vu->upptr == SHELL && vu->up.vus_ptr) {
      r = vu->up.vus_ptr->sr_ptr;
    }
    // On overflow *numreg is left unwritten, although r_list already holds the first r_listsize
    // regions.
    if (r && !add_region(r, r_listsize, r_list, &n))
      return 0;
    red_g_vuv(vert, NEXT, &vu);
    if (vu == first)
      break;
  }
  *numreg = n;
  return 1;
}

int
elc_get_regedge(Edge *edge, int r_listsize, Region **r_list, int *numreg)
{
  elc_sup_clearlist(reinterpret_cast<char **>(r_list), r_listsize);
  int n = 0;
  // Start at the mate of the reference use: the tail that is not the reference use's.
  Vertex *tail = nullptr;
  if (edge->eeu_ptr && edge->eeu_ptr->eueu_mate_ptr && edge->eeu_ptr->eueu_mate_ptr->euvu_ptr)
    tail = edge->eeu_ptr->eueu_mate_ptr->euvu_ptr->vuv_ptr;
  Face *first = nullptr, *f = nullptr;
  Loop *l = nullptr;
  red_g_fe(edge, tail, FIRST, &first, &l);
  int guard = 0;
  for (f = first; f && guard < 10000; guard++) {
    Region *r1 = nullptr, *r2 = nullptr;
    // Successive faces around the edge share the region between them, so add_region drops the
    // repeats: four bricks about an inner edge have four faces and eight sides, but give four
    // regions.
    red_g_rf(f, &r1, &r2);
    if (r1 && !add_region(r1, r_listsize, r_list, &n))
      return 0;
    if (r2 && !add_region(r2, r_listsize, r_list, &n))
      return 0;
    red_g_fe(edge, tail, NEXT, &f, &l);
    if (f == first)
      break;
  }
  *numreg = n;
  return 1;
}

int
elc_chk_ongeoface(Region *reg)
{
  for (Face *f : shell_faces(reg))
    if (on_geo_face(f))
      return 1;
  return 0;
}

int
elc_chk_uniquevus(void)
{
  red_setmodel(MSH_MODEL);
  Region *first = reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
  if (!first)
    return 1;
  // Every region can deliver up to kMaxElemVus uses: the list grows by that much per region.
  std::vector<char *> seen;
  Vertexuse **vus = static_cast<Vertexuse **>(utl_calloc(kMaxElemVus, sizeof(Vertexuse *)));
  // Failures inside the loop set this and break instead of returning, so that vus is freed on
  // every path.
  int result = 1;
  for (Region *r = reinterpret_cast<Region *>(red_g_b(NEXT, REGION)); r && r != first;
       r = reinterpret_cast<Region *>(red_g_b(NEXT, REGION))) {
    Mesh_type type = NO_ELEMENT;
    // The null test covers type codes that elc_get_elemtype accepts but that have no class in the
    // table, such as T6F.
    if (!elc_get_elemtype(r, &type) || !elem_class[type].get_data) {
      result = 0;
      break;
    }
    // 129 = 128 + 1 asks for the vertex uses in linear element order.
    ElcFlag flag = 129;
    ElcDataBlock data{};
    // The buffer serves all regions, so it is emptied each time; a pointer left from the previous
    // region would otherwise look like a repeat.
    for (int k = 0; k < kMaxElemVus; k++)
      vus[k] = nullptr;
    data.vu = vus;
    if (!elem_class[type].get_data(r, &flag, &data)) {
      err_direct_error(ERR_INFORMATION, "ELC.H", "ELC_NOSUCCESS",
                       "A call to the element class mechanism \n", "was unsuccessful.", nullptr,
                       ERR_NO_PARAM);
      result = 0;
      break;
    }
    // The count is held to 0 .. 20 so that the loop below stays inside vus: 27 becomes 20 and -1
    // becomes 0.
    const int nvals =
        data.num_vals < 0 ? 0 : (data.num_vals > kMaxElemVus ? kMaxElemVus : data.num_vals);
    bool repeat = false;
    // Each use joins the list as soon as it is checked, so a use delivered twice by the same
    // region is caught as well as one shared between regions.
    for (int k = 0; k < nvals && !repeat; k++) {
      char *vu = reinterpret_cast<char *>(vus[k]);
      if (!vu)
        continue;
      for (char *s : seen)
        if (s == vu)
          repeat = true;
      if (!repeat)
        seen.push_back(vu);
    }
    if (repeat) {
      // Reported, but the program goes on: the answer 0 tells the caller.
      err_direct_error(ERR_WARNING, "ELC", "NONUNIQUEVU",
                       "elc_chk_uniquevus: The vertexuses returned \n",
                       "from elc-mech. not unique to all elems (FIX)", nullptr, ERR_NO_PARAM);
      result = 0;
      break;
    }
  }
  utl_free(vus);
  return result;
}

void
elc_sup_clearlist(char **list, int len)
{
  for (int i = 0; i < len; i++)
    list[i] = nullptr;
}

int
elc_sup_inlist(char **list, const char *addr_to_chk, int len)
{
  for (int i = 0; i < len; i++)
    if (list[i] == addr_to_chk)
      return 1;
  return 0;
}

void
elc_sup_addtolist(char **list, char *addr_to_add, int len)
{
  // The bound includes len, so a caller with len filled entries gets the address appended in slot
  // len; the array must have that extra entry.
  for (int i = 0; i <= len; i++)
    if (!list[i]) {
      list[i] = addr_to_add;
      return;
    }
}

void
elc_sup_trimlist(char **list, const char *addr_to_trim, int len)
{
  for (int i = 0; i < len; i++)
    if (list[i] == addr_to_trim) {
      // The gap stays and later entries do not move up: {A, B, C} without B is {A, null, C}, and
      // the next elc_sup_addtolist fills slot 1 first.
      list[i] = nullptr;
      return;
    }
}
