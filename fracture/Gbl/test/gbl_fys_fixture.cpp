// A model of all five levels that carries every kind of record the model file holds.

#include "Gbl/test/gbl_fys_fixture.h"

#include "Err/err_vldr.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_group.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_pnts.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <ftw.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Prepares the state of each test and builds the model the tests save and read. The builders make
// each level's topology, then messages to the sas_ handlers fill the records hanging from a_ptr,
// and the tables are pointed at geometry-level entities. A level has to exist before another can
// link to it, so SDM comes before the GEO links and SDV before MSH. What returns is a set of ids,
// not addresses, because a test looks the entities up again after the file is read.
int
remove_entry(const char *path, const struct stat *, int, struct FTW *)
{
  // A nonzero result ends the nftw walk, so cleanup stops at the first entry that cannot be
  // removed.
  return remove(path);
}

} // namespace

void
GblFysTest::SetUp()
{
  // The messages are registered once per process, while the resets below run for every test.
  static bool registered = false;
  if (!registered) {
    err_vldr();
    registered = true;
  }
  gbl_vldrreset();
  gbl_fys_set_date(gbl_fys_test_date);
  // mkdtemp overwrites the six X characters in place, so this must be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/gbl_fys_XXXXXX";
  dir_ = mkdtemp(tmpl);
}

void
GblFysTest::TearDown()
{
  gbl_fys_set_date(nullptr);
  gbl_vldrreset();
  // Deepest entries first, links removed rather than followed.
  nftw(dir_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// Passed to the builders as their step check. EXPECT rather than ASSERT lets building go on, so
// later steps are reported too, each under its name.
void
GblFysTest::check(const char *step)
{
  EXPECT_EQ(red_check_report(), "") << "after " << step;
}

// Binary mode keeps byte offsets exact. An unreadable or empty file inserts nothing into ss and
// leaves the result empty.
std::string
gbl_fys_slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stream closes when it goes out of scope, so the bytes are flushed before a caller opens the
// file.
void
gbl_fys_spit(const std::string &path, const std::string &bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The vertex must already have its attribute record; a_ptr is read without a null test.
GeoPoint
gbl_fys_xyz(Vertex *v)
{
  const Vertex_attrib *a = reinterpret_cast<const Vertex_attrib *>(v->a_ptr);
  return {a->x_coord, a->y_coord, a->z_coord};
}

namespace {

// Sas_arg carries plain numbers as well as addresses, and the message decides how it is read. The
// pointed-to object must live at least through the call.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

GeoPoint
xyz(Vertex *v)
{
  return gbl_fys_xyz(v);
}

// Asks for the count first, sizes the buffer with it, then has it filled.
std::vector<Vertex *>
loop_vertices(Face *f)
{
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex *> v(static_cast<size_t>(n));
  red_g_vflist(f, v.data(), n);
  return v;
}

void
plane(Face *f)
{
  std::vector<GeoPoint> corners;
  for (Vertex *v : loop_vertices(f))
    corners.push_back(xyz(v));
  // The count is in points, while the data is passed as a flat run of x, y, z. This relies on
  // GeoPoint being three floats without padding.
  Tplgy_pts tp{static_cast<int>(corners.size()), reinterpret_cast<float *>(corners.data())};
  Intrp_pts none{0, 0, nullptr};
  sas_face(SET_F_GEOTYPE, arg(f->a_ptr), PLAN_FACE, arg(&none), arg(&tp));
  const float box[4] = {0, 1, 0, 1};
  sas_face(SET_FACE_BOX, arg(f->a_ptr), arg(box), 0, 0);
}

// A patch through a 3 x 3 grid over the face at height z.
void
patch(Face *f, float z)
{
  std::vector<GeoPoint> corners;
  for (Vertex *v : loop_vertices(f))
    corners.push_back(xyz(v));
  std::vector<GeoPoint> grid;
  // x runs fastest. With z = 1 the nine points lie at height 1 except the centre (0.5, 0.5), which
  // is at 1.1, so the patch is not flat.
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++)
      grid.push_back({0.5f * i, 0.5f * j, z + (i == 1 && j == 1 ? 0.1f : 0.0f)});
  Tplgy_pts tp{static_cast<int>(corners.size()), reinterpret_cast<float *>(corners.data())};
  // Two spans each way, hence three points each way.
  Intrp_pts ip{2, 2, reinterpret_cast<float *>(grid.data())};
  sas_face(SET_F_GEOTYPE, arg(f->a_ptr), BSPL_FACE, arg(&ip), arg(&tp));
}

void
line(Edge *e)
{
  Intrp_pts none{1, 0, nullptr};
  sas_edge(SET_E_GEOTYPE, arg(e->a_ptr), LINE_EDGE, arg(&none), 0);
}

// Runs through both end points and their midpoint lowered by 0.05 in y: ends (0,0,0) and (1,0,0)
// would give a middle point of (0.5,-0.05,0).
void
curve(Edge *e)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const GeoPoint pa = xyz(a), pb = xyz(b);
  std::vector<GeoPoint> pts = {
      pa, {(pa.x + pb.x) / 2, (pa.y + pb.y) / 2 - 0.05f, (pa.z + pb.z) / 2}, pb};
  Intrp_pts ip{2, 0, reinterpret_cast<float *>(pts.data())}; // two spans
  sas_edge(SET_E_GEOTYPE, arg(e->a_ptr), BSPL_EDGE, arg(&ip), 0);
}

// Parameters on every vertex use of both sides of the face, from the vertex's x and y.
void
parameters(Face *f)
{
  for (Faceuse *fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
    // The edge uses form a ring, so the walk ends on returning to eu0. Only the loop at fulu_ptr
    // is visited.
    Edgeuse *eu0 = fu->fulu_ptr->dwn.lueu_ptr, *eu = eu0;
    do {
      Vertexuse *vu = eu->euvu_ptr;
      // A record already present is kept; SET_UV needs one to write to.
      if (!vu->a_ptr)
        vu->a_ptr = sas_vertexuse(INSTANCE, arg(vu), 0, 0, 0);
      const GeoPoint p = xyz(vu->vuv_ptr);
      const GeoSurfPar uv{p.x, p.y};
      sas_vertexuse(SET_UV, arg(vu->a_ptr), arg(&uv), 0, 0);
      eu = eu->fwd.lueu_cw;
    } while (eu != eu0);
  }
}

} // namespace

// Expects freshly reset state, as the levels and table entries are added to what is there.
GblFysIds
gbl_fys_build_model(const RedStepCheck &check)
{
  // GEO: the cube cut in two, with geometry on every face and edge.
  RedFixture geo = red_build_split_cube(GEO_MODEL, check);
  for (Face *f : geo.f)
    plane(f);
  // Replaces the plane just given to this face; the curve on e[0] below likewise replaces a line.
  patch(geo.f[9], 1.0f);
  for (Edge *e : geo.e)
    line(e);
  curve(geo.e[0]);
  parameters(geo.f[0]);
  parameters(geo.f[10]);
  sas_face(SET_FRAC_CODE, arg(geo.f[10]->a_ptr), 0x0101, 0, 0);
  sas_edge(SET_FRAC_CODE, arg(geo.e[4]->a_ptr), 0x0102, 0, 0);
  sas_vertex(SET_FRAC_CODE, arg(geo.v[4]->a_ptr), 0x0002, 0, 0);
  sas_geo_region(SET_MATNUM, arg(geo.regions[1]->a_ptr), 1, 0, 0);
  sas_geo_face(SET_GPNUM, arg(geo.f[3]->a_ptr), 0, 0, 0);
  sas_geo_face(ADD_BC, arg(geo.f[0]->a_ptr), 2, 0, 0);
  const float angle = 30.0f;
  sas_geo_face(SET_ROTANG, arg(geo.f[0]->a_ptr), arg(&angle), 0, 0);
  sas_geo_edge(SET_CRKNUM, arg(geo.e[4]->a_ptr), 0, 0, 0);
  sas_geo_vertex(SET_TMPL, arg(geo.v[7]->a_ptr), 3, 0, 0);

  // SDM, SRG, SDV: level records with their own numbers and links.
  RedFixture sdm = red_build_cube(SDM_MODEL, check);
  // The cube has fewer faces than the split cube, so its count bounds the loop and the remaining
  // GEO faces stay unlinked.
  for (size_t i = 0; i < sdm.f.size(); i++)
    sas_geo_face(SET_G_D_PTR, arg(geo.f[i]->a_ptr), arg(sdm.f[i]), 0, 0);
  sas_geo_region(SET_G_D_PTR, arg(geo.regions[0]->a_ptr), arg(sdm.regions[0]), 0, 0);
  sas_sdm_region(SET_BEMDOMAIN_NUM, arg(sdm.regions[0]->a_ptr), 4, 0, 0);
  RedFixture srg = red_build_tetrahedron(SRG_MODEL, check);
  sas_srg_face(SET_MESH_CLASS, arg(srg.f[1]->a_ptr), 2, 0, 0);
  // Passed by address, because converting 1.5 to the integral Sas_arg would leave 1.
  const float ratio = 1.5f;
  sas_srg_edge(SET_SUBDV_SE, arg(srg.e[2]->a_ptr), 1, 6, arg(&ratio));
  RedFixture sdv = red_build_cube(SDV_MODEL, check);
  sas_sdv_region(SET_MESH_FLAG, arg(sdv.regions[0]->a_ptr), 0, 0, 0);

  // MSH: element types and numbers, node numbers, links up to the SDV level, edge-use records
  // and a mesh-level vertex-use record.
  RedFixture msh = red_build_tetrahedron(MSH_MODEL, check);
  sas_msh_region(SET_M_R_TYPE, arg(msh.regions[0]->a_ptr), T4, 0, 0);
  sas_msh_region(SET_M_V_PTR, arg(msh.regions[0]->a_ptr), arg(sdv.regions[0]), 0, 0);
  for (size_t i = 0; i < msh.f.size(); i++) {
    sas_msh_face(SET_M_UPPTR, arg(msh.f[i]->a_ptr), FACE, arg(sdv.f[i]), 0);
    sas_msh_face(SET_M_F_TYPE, arg(msh.f[i]->a_ptr), T3, 0, 0);
    sas_msh_face(SET_BEMELEM_NUM, arg(msh.f[i]->a_ptr), static_cast<Sas_arg>(i + 1), 0, 0);
  }
  // Edge nodes count from 10 and vertex nodes from 1, so a tetrahedron's four vertices and six
  // edges get distinct numbers. Even edges are marked quarter-point and odd ones midside.
  for (size_t i = 0; i < msh.e.size(); i++) {
    sas_msh_edge(SET_NODE_NUM, arg(msh.e[i]->a_ptr), static_cast<Sas_arg>(10 + i), 0, 0);
    sas_msh_edge(i % 2 ? SET_MIDSIDE_ME : SET_QURTPNT_ME, arg(msh.e[i]->a_ptr), 0, 0, 0);
    Edgeuse *eu = msh.e[i]->eeu_ptr;
    for (Edgeuse *u : {eu, eu->eueu_mate_ptr})
      if (!u->a_ptr)
        u->a_ptr = sas_edgeuse(INSTANCE, 0, 0, 0, 0);
  }
  // The plain record must be made first, since MAKE_MSH_VERTUSE works on it.
  Vertexuse *mvu = msh.e[0]->eeu_ptr->euvu_ptr;
  mvu->a_ptr = sas_vertexuse(INSTANCE, arg(mvu), 0, 0, 0);
  sas_vertexuse(MAKE_MSH_VERTUSE, arg(mvu->a_ptr), 0, 0, 0);
  for (size_t i = 0; i < msh.v.size(); i++)
    sas_msh_vertex(SET_NODE_NUM, arg(msh.v[i]->a_ptr), static_cast<Sas_arg>(i + 1), 0, 0);

  // Tables: a second material, a coordinate system, a group and a cohesive surface of
  // geometry-level entities.
  gasMatProps mat;
  gas_DefaultMP(&mat);
  std::strcpy(mat.name, "aluminium");
  mat.mp_handle->E11 = 1.0e7f;
  int key = 0;
  gas_AddMPs(&mat, 0, nullptr, &key);
  gasCoordSys cs;
  gas_DefaultCS(&cs);
  std::strcpy(cs.name, "tilted");
  cs.cs_handle->rot[1] = 15;
  gas_AddCS(&cs, &key);
  gasGroup g;
  EXPECT_EQ(gas_NewGroup("cut", &g, &key), 1);
  // Each count must match the length of its array. The order of the two faces matters as well,
  // since a test expects f[10] before f[0] after reading.
  g.handle->num_reg = 1;
  g.handle->regions = static_cast<Region **>(utl_calloc(1, sizeof(Region *)));
  g.handle->regions[0] = geo.regions[1];
  g.handle->num_face = 2;
  g.handle->faces = static_cast<Face **>(utl_calloc(2, sizeof(Face *)));
  g.handle->faces[0] = geo.f[10];
  g.handle->faces[1] = geo.f[0];
  g.handle->num_edge = 1;
  g.handle->edges = static_cast<Edge **>(utl_calloc(1, sizeof(Edge *)));
  g.handle->edges[0] = geo.e[4];
  g.handle->num_vert = 1;
  g.handle->verts = static_cast<Vertex **>(utl_calloc(1, sizeof(Vertex *)));
  g.handle->verts[0] = geo.v[4];
  gasCohSurf coh;
  EXPECT_EQ(gas_NewCohSurf("glued middle", &coh, &key), 1);
  coh.cohsurf_handle->num_face = 1;
  coh.cohsurf_handle->faces = static_cast<Face **>(utl_calloc(1, sizeof(Face *)));
  coh.cohsurf_handle->faces[0] = geo.f[10];
  coh.cohsurf_handle->mat.sigma_crit = 250.0f;

  // A crack mate set last, so that nothing above is repeated onto it.
  sas_face(SET_CRK_MATE, arg(geo.f[10]->a_ptr), arg(geo.f[0]), 0, 0);

  // The initialisers are positional and all int, so they must follow the field order of GblFysIds;
  // a swap would still compile. The last two share index 2 because the MSH loop linked faces of
  // equal index.
  return {geo.f[10]->cnt, geo.f[9]->cnt,       geo.f[0]->cnt, geo.e[0]->cnt,
          geo.v[4]->cnt,  geo.regions[1]->cnt, msh.f[2]->cnt, sdv.f[2]->cnt};
}
