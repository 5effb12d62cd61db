// The front end of the planar unstructured mesher: boundary, isolated and interior points, the
// mesh made from them, smoothing, the output mesh and the mesher's release.
#include "Msh/mesh_surface.h"

#include "Msh/mdb.h"
#include "Msh/mesh_geom.h"
#include "Msh/mesh_qtree.h"
#include "Msh/msh_arbreg.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One split side, filed in seTB under the lower of its two end keys. far_vt is the higher end and
// split_vt the vertex between them, so a side has the same entry whichever way it is walked.
struct mshseEntry {
  tblKey far_vt;
  tblKey split_vt;
};

// The state of the single mesher, shared by the msh_ entry points. inited, live and mshFreeCalled
// are separate because msh_FreeBdryPts clears live while msh_Free still has the triangulator and
// the output to release.
struct MshState {
  bool inited; // msh_Init has run
  bool live;   // initialised, and neither freed nor given up since
  // Keys run without gaps: boundary points from 0 to orig_bdry_pts - 1, then isolated points, the
  // given interior points and those of the quadtree. Range checks and node numbers in the output
  // depend on this order.
  tblHandle vertTB;
  // Holds a table only while smooth_with_undo runs; null otherwise.
  tblHandle spare_vertTB;
  // One list of mshseEntry per vertex key. init_all_quads fills it for the boundary, and
  // mtpSplitPolygons receives it so that the boundary is split at the caller's own points.
  tblHandle seTB;
  mshBdry rgn_bdry;
  mshBdry coarse_rgn_bdry;
  mdbMesh mixed_mesh;
  mdbMesh quad_mesh;
  int orig_bdry_pts;
  int num_intbdry_pts;
  // Counts isolated, given and quadtree points together, so orig_bdry_pts + num_internal_pts is
  // the number of vertices before any polygon is split.
  int num_internal_pts;
  mshBoolean IntPtsAddedByUser;
  mshBoolean IntPtsUserOnly;
  mshGenType gen_type;
  mshQtreeParams qtree_params;
  mshMergeParams merge_params;
  mshDisplayParams display_params;
  mshBoolean map_func;
  mshIntFunc CartesianPtFunc;
  mshBoolean mshFreeCalled;
  mshBoolean mesh_alloc;
};
MshState st = {};

// Entries used out of order: before msh_Init or after the mesher freed itself.
bool
refuse_dead(const char *routine)
{
  // True means the caller must return at once, since the tables in st may already be null.
  if (st.live)
    return false;
  mshWarning(routine, "Mesher not initialised; call msh_Init() first.");
  return true;
}

// Appends a copy of the point and checks that the table gave it the expected key. Callers refer to
// points by number in msh_AddEdge, so a gap would attach edges to the wrong vertices.
mshBoolean
add_vertex(const mshPt *pt, tblKey expect)
{
  mshVtTBEntry e = {*pt};
  tblKey key;
  tblADD(st.vertTB, reinterpret_cast<tblPtr>(&e), &key);
  if (key != expect)
    return mshWarning("msh_AddBdryPt", "Key returned for vertTB not contiguous.");
  return mshTrue;
}

const mshEdge *
edge_at(lstHandle l, lstPos p)
{
  lstPtr d;
  lstRETRIEVE(l, p, &d);
  return reinterpret_cast<mshEdge *>(d);
}

// Prints the input before any point is generated. Isolated points are counted and listed as
// interior here, since everything from key orig_bdry_pts on is treated that way.
void
dump_input()
{
  std::printf("DUMP of INPUT INFO. FOLLOWS.\n");
  const int total = tblSIZE(st.vertTB);
  std::printf("   %d total vertices.  (%d on boundary)  (%d in interior)\n", total,
              st.orig_bdry_pts, total - st.orig_bdry_pts);
  std::printf("   %d total boundary edges.\n", lstSIZE(st.rgn_bdry.edge_list));
  std::printf("Boundary Vertices.\n");
  tblPtr d;
  tblKey k;
  for (tblBoolean ok = tblFIRST(st.vertTB, &d, &k); ok; ok = tblNEXT(st.vertTB, &d, &k)) {
    // The heading appears when the first key past the boundary comes up, so it is left out when
    // there are no such points.
    if (k == st.orig_bdry_pts)
      std::printf("Interior Vertices.\n");
    const mshPt &p = reinterpret_cast<mshVtTBEntry *>(d)->vt;
    std::printf("\tvert[%d] : (%f,%f)\n", static_cast<int>(k), p.u, p.v);
  }
  lstHandle l = st.rgn_bdry.edge_list;
  std::printf("\tThere are %d edges, which follow:\n", lstSIZE(l));
  int i = 0;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p), ++i)
    std::printf("edge: %d  (%ld,%ld)\n", i, edge_at(l, p)->nd0, edge_at(l, p)->nd1);
}

// Every second boundary point becomes the mid point of an edge of a boundary of half the
// resolution; the split table remembers it for the quadrilateral split.
mshBoolean
init_all_quads()
{
  if (st.orig_bdry_pts % 2 != 0)
    return mshWarning("mshInitAllQuads", "There are not an even number of boundary points.");
  // Gives each boundary vertex an empty list, with key i belonging to vertex i, so the lookup by
  // vertex key below needs no translation.
  for (int i = 0; i < st.orig_bdry_pts; ++i) {
    lstHandle splits;
    lstINIT(&splits, sizeof(mshseEntry));
    tblKey key;
    tblADD(st.seTB, reinterpret_cast<tblPtr>(&splits), &key);
    if (key != i)
      return mshWarning("mshInitAllQuads", "Key returned for seTB not contiguous.");
  }
  lstHandle l = st.rgn_bdry.edge_list;
  const int n = lstSIZE(l);
  lstPos p = lstFIRST(l);
  // Takes the edges in pairs. With six points joined 0-1-2-3-4-5-0, the coarse edges are 0-2, 2-4
  // and 4-0, and their middle vertices are 1, 3 and 5.
  for (int i = 0; i < n; i += 2) {
    const mshEdge e0 = *edge_at(l, p);
    p = lstNEXT(l, p);
    const lstPos q = p != lstEND(l) ? p : lstFIRST(l);
    const mshEdge e1 = *edge_at(l, q);
    if (i + 1 < n)
      p = lstNEXT(l, p);
    // The two edges must share the middle vertex. A boundary of several loops passes only if each
    // pair stays within one loop, so each loop needs an even number of edges.
    if (e0.nd1 != e1.nd0)
      return mshWarning("mshInitAllQuads", "Region boundary (rgn_bdry) is not contiguous.");
    mshEdge coarse = {e0.nd0, e1.nd1};
    // Inserting at the front reverses the order of the edges but not their direction, so the
    // region stays on the same side of each.
    lstINSERT(st.coarse_rgn_bdry.edge_list, reinterpret_cast<lstPtr>(&coarse),
              lstFIRST(st.coarse_rgn_bdry.edge_list));
    // For the coarse edge 4-0 with middle vertex 5, lo is 0 and hi is 4: the entry {4, 5} goes
    // into the list of vertex 0, next to {2, 1} from the edge 0-2.
    const tblKey lo = coarse.nd0 < coarse.nd1 ? coarse.nd0 : coarse.nd1;
    const tblKey hi = coarse.nd0 < coarse.nd1 ? coarse.nd1 : coarse.nd0;
    if (!tblVALIDKEY(st.seTB, lo))
      return mshWarning("mshInitAllQuads", "Region boundary (rgn_bdry) is not contiguous.");
    tblPtr d;
    tblGET(st.seTB, lo, &d);
    mshseEntry split = {hi, e1.nd0};
    // The table entry is a handle, so the insertion reaches the stored list and the table itself
    // needs no update.
    lstHandle splits = *reinterpret_cast<lstHandle *>(d);
    lstINSERT(splits, reinterpret_cast<lstPtr>(&split), lstEND(splits));
  }
  return mshTrue;
}

// The widest corner, in degrees, that an element of the all-quadrilateral mesh keeps.
constexpr float kMaxQuadCorner = 165.0f;

// Centroid smoothing of the interior points, undone when it turns an element over.
void
smooth_with_undo(mdbMesh mesh)
{
  // The smoothing moves the points in place in vertTB, so the copy has to be made first.
  tblCOPY(st.vertTB, &st.spare_vertTB);
  mdbCentroidSmooth(mesh, st.vertTB, 0);
  if (!mdbConsistent(mesh, st.vertTB)) {
    // The smoothed table is dropped and the copy takes its place. The triangulator was given the
    // old handle in mgmInit and has to be told of the new one, or it would go on using a freed
    // table.
    tblFREE(&st.vertTB);
    st.vertTB = st.spare_vertTB;
    mgmResetVtTB(st.vertTB);
  } else {
    tblFREE(&st.spare_vertTB);
  }
  // Either way the spare no longer owns a table; left set, it would make free_tables free the same
  // table a second time.
  st.spare_vertTB = nullptr;
}

// Copies the final mesh into two plain arrays for the caller. Both checks come before the
// allocation, so a refusal leaves *mesh untouched and mesh_alloc clear.
mshBoolean
build_output(mshMesh *mesh)
{
  mdbMesh final_mesh = st.gen_type == ALL_QUADS ? st.quad_mesh : st.mixed_mesh;
  const int num_nodes = mdbNumVts(final_mesh), num_elems = mdbNumFaces(final_mesh);
  // Elements name their nodes by vertex key and the nodes are written in table order. A vertex in
  // one count but not in the other would make the two disagree.
  if (tblSIZE(st.vertTB) != num_nodes)
    return mshWarning("mshBuildOutput", "Number of mesh vertices inconsistent.");
  tblPtr d;
  tblKey k;
  for (tblBoolean ok = tblFIRST(final_mesh->faceTB, &d, &k); ok;
       ok = tblNEXT(final_mesh->faceTB, &d, &k))
    if (lstSIZE(reinterpret_cast<mdbFTBEntry *>(d)->face_info) > 4)
      return mshWarning("mshBuildOutput", "More than 4 nodes on an element.");
  // At least one item is allocated even for an empty mesh, so the request is never for zero bytes.
  mshPt *nodes = static_cast<mshPt *>(utl_calloc(num_nodes > 0 ? num_nodes : 1, sizeof(mshPt)));
  mshElemConn *elems =
      static_cast<mshElemConn *>(utl_calloc(num_elems > 0 ? num_elems : 1, sizeof(mshElemConn)));
  int i = 0;
  for (tblBoolean ok = tblFIRST(st.vertTB, &d, &k); ok; ok = tblNEXT(st.vertTB, &d, &k))
    nodes[i++] = reinterpret_cast<mshVtTBEntry *>(d)->vt;
  i = 0;
  for (tblBoolean ok = tblFIRST(final_mesh->faceTB, &d, &k); ok;
       ok = tblNEXT(final_mesh->faceTB, &d, &k), ++i) {
    lstHandle loop = reinterpret_cast<mdbFTBEntry *>(d)->face_info;
    elems[i].local_id = 0;
    elems[i].num_nodes = lstSIZE(loop);
    int j = 0;
    for (lstPos p = lstFIRST(loop); p != lstEND(loop); p = lstNEXT(loop, p)) {
      lstPtr e;
      lstRETRIEVE(loop, p, &e);
      // The tail of each side of the loop gives one corner, so the corners come out in loop order.
      // A triangle leaves its fourth number at the zero set by utl_calloc.
      elems[i].nodenum[j++] = static_cast<int>(reinterpret_cast<mdbFaceStruct *>(e)->tail);
    }
  }
  mesh->num_nodes = num_nodes;
  mesh->num_elems = num_elems;
  mesh->nodal_coord = nodes;
  mesh->elemconn = elems;
  // From here on msh_Free has to release the two arrays.
  st.mesh_alloc = mshTrue;
  return mshTrue;
}

// The table holds only handles, so the lists must be freed while it can still be walked; freeing
// it first would lose them.
void
free_split_lists()
{
  if (!st.seTB)
    return;
  tblPtr d;
  tblKey k;
  for (tblBoolean ok = tblFIRST(st.seTB, &d, &k); ok; ok = tblNEXT(st.seTB, &d, &k))
    lstFREE(reinterpret_cast<lstHandle *>(d));
  tblFREE(&st.seTB);
  st.seTB = nullptr;
}

// Releases the tables, lists and meshes, but neither the triangulator's data nor the output.
// Handles are cleared as they go because msh_Free comes through here again after msh_FreeBdryPts.
void
free_tables()
{
  if (st.vertTB)
    tblFREE(&st.vertTB);
  st.vertTB = nullptr;
  if (st.spare_vertTB)
    tblFREE(&st.spare_vertTB);
  st.spare_vertTB = nullptr;
  mdbFreeMesh(&st.mixed_mesh);
  mdbFreeMesh(&st.quad_mesh);
  free_split_lists();
  if (st.rgn_bdry.edge_list)
    lstFREE(&st.rgn_bdry.edge_list);
  st.rgn_bdry.edge_list = nullptr;
  if (st.coarse_rgn_bdry.edge_list)
    lstFREE(&st.coarse_rgn_bdry.edge_list);
  st.coarse_rgn_bdry.edge_list = nullptr;
}

} // namespace

void
mshPause(void)
{
  std::printf("\nmshPause():  Type <return> to continue. . .");
  std::fflush(stdout);
  // The rest of a line longer than the buffer belongs to the same <return>.
  char line[80];
  // A buffer takes at most 79 characters, so a line of 200 with its newline needs three reads: 79,
  // 79 and 42. The end of the input stops the loop too.
  while (std::fgets(line, sizeof line, stdin) && !std::strchr(line, '\n')) {
  }
}

// Only reports and leaves the mesher as it is. The constant mshFalse lets callers report and fail
// in one return statement.
mshBoolean
mshWarning(const char *routine, const char *text)
{
  utl_echo_printf("\nError occurred in MeshSurface file, routine: %s().\n", routine);
  utl_echo_printf("\tFailing message: %s\n", text);
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, "Error occurred in MeshSurface");
  return mshFalse;
}

// Unlike mshWarning, this ends the mesher. Nested stages may each call it for the same failure:
// each level adds its message, but msh_Free acts only the first time.
mshBoolean
mshError(const char *routine, mshMesh *mesh)
{
  utl_echo_printf("\nMesh generation unsuccessful.  %s() returned error status.\n", routine);
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Caution, "Mesh generation unsuccessful");
  msh_Free(mesh);
  return mshFalse;
}

void
msh_Init(mshGenType gen_flag,
         const mshQtreeParams *quadtree_params,
         const mshMergeParams *merging_params,
         const mshDisplayParams *disp_params,
         mshBoolean mapfunc_flag,
         mshIntFunc mapping_func)
{
  // A mesher left running is given up first: one mesher at a time.
  if (st.inited && !st.mshFreeCalled) {
    // The triangulator was handed the vertex table, so it is released before the table is.
    mgmFree();
    free_tables();
  }
  st.gen_type = gen_flag;
  st.qtree_params = *quadtree_params;
  st.merge_params = *merging_params;
  st.display_params = *disp_params;
  // Without major_steps the two detailed displays are switched off as well, whatever the caller
  // asked for.
  if (!st.display_params.major_steps) {
    st.display_params.qtree_construction = mshFalse;
    st.display_params.bdry_contraction = mshFalse;
  }
  st.map_func = mapfunc_flag;
  st.CartesianPtFunc = mapfunc_flag ? mapping_func : nullptr;
  st.mshFreeCalled = mshFalse;
  st.mesh_alloc = mshFalse;
  tblINIT(&st.vertTB, sizeof(mshVtTBEntry), 200);
  st.spare_vertTB = nullptr;
  mdbNewMesh(&st.mixed_mesh, 100, 150);
  tblINIT(&st.seTB, sizeof(lstHandle), 200);
  lstINIT(&st.rgn_bdry.edge_list, sizeof(mshEdge));
  st.coarse_rgn_bdry.edge_list = nullptr;
  st.quad_mesh = nullptr;
  // The coarse boundary and the second mesh exist only for this type; otherwise their handles stay
  // null.
  if (gen_flag == ALL_QUADS) {
    lstINIT(&st.coarse_rgn_bdry.edge_list, sizeof(mshEdge));
    mdbNewMesh(&st.quad_mesh, 400, 600);
  }
  st.orig_bdry_pts = 0;
  st.num_intbdry_pts = 0;
  st.num_internal_pts = 0;
  st.IntPtsAddedByUser = mshFalse;
  st.IntPtsUserOnly = mshFalse;
  st.inited = true;
  st.live = true;
}

mshBoolean
msh_AddBdryPt(const mshPt *bdryPt)
{
  if (refuse_dead("msh_AddBdryPt"))
    return mshFalse;
  // A boundary point added now would get a key behind the interior ones and break the rule that
  // boundary keys come first.
  if (st.IntPtsAddedByUser)
    return mshWarning("msh_AddBdryPt",
                      "Call to msh_AddBdryPt() ignored after call to msh_AddInteriorPts().");
  // The count is raised first, so the expected key is the count less one: the first point must get
  // key 0.
  ++st.orig_bdry_pts;
  return add_vertex(bdryPt, st.orig_bdry_pts - 1);
}

mshBoolean
msh_AddBdryPts(const mshPt *bdryPtList, int num_pts)
{
  if (refuse_dead("msh_AddBdryPts"))
    return mshFalse;
  if (st.IntPtsAddedByUser)
    return mshWarning("msh_AddBdryPts",
                      "Call to msh_AddBdryPts() ignored after call to msh_AddInteriorPts().");
  const int first = tblSIZE(st.vertTB);
  st.orig_bdry_pts = num_pts;
  for (int i = 0; i < num_pts; ++i)
    if (!add_vertex(&bdryPtList[i], first + i))
      return mshFalse;
  return mshTrue;
}

// With 8 boundary points, the first isolated point must get key 8 and the second key 9. The call
// also closes the boundary to further points.
mshBoolean
msh_AddInteriorBdryPt(const mshPt *bdryPt)
{
  if (refuse_dead("msh_AddInteriorBdryPt"))
    return mshFalse;
  st.IntPtsAddedByUser = mshTrue;
  ++st.num_intbdry_pts;
  ++st.num_internal_pts;
  return add_vertex(bdryPt, st.orig_bdry_pts + st.num_intbdry_pts - 1);
}

// With 8 boundary and 2 isolated points, three points given here must get keys 10 to 12, and
// num_internal_pts becomes 5. The expected keys start right behind the isolated points, so those
// must come first and the interior points in one batch.
mshBoolean
msh_AddInteriorPts(mshBoolean just_use_these, const mshPt *intPtList, int num_pts)
{
  if (refuse_dead("msh_AddInteriorPts"))
    return mshFalse;
  st.IntPtsAddedByUser = num_pts >= 1 ? mshTrue : mshFalse;
  st.IntPtsUserOnly = just_use_these;
  st.num_internal_pts += num_pts;
  for (int i = 0; i < num_pts; ++i)
    if (!add_vertex(&intPtList[i], st.orig_bdry_pts + st.num_intbdry_pts + i))
      return mshFalse;
  return mshTrue;
}

// Reversed edges go to the front so that a loop stays head to tail: adding 4-5 and then 5-6
// without out_rt leaves 6-5, 5-4 at the head of the list. The keys are checked later, in
// msh_CreateInternalPts.
mshBoolean
msh_AddEdge(int endpt0, int endpt1, mshBoolean out_rt)
{
  if (refuse_dead("msh_AddEdge"))
    return mshFalse;
  lstHandle l = st.rgn_bdry.edge_list;
  if (out_rt) {
    mshEdge e = {endpt0, endpt1};
    lstINSERT(l, reinterpret_cast<lstPtr>(&e), lstEND(l));
  } else {
    mshEdge e = {endpt1, endpt0};
    lstINSERT(l, reinterpret_cast<lstPtr>(&e), lstFIRST(l));
  }
  return mshTrue;
}

mshBoolean
msh_CreateInternalPts(mshMesh *mesh)
{
  if (refuse_dead("msh_CreateInternalPts"))
    return mshFalse;
  if (st.display_params.major_steps) {
    dump_input();
    mshPause();
  }
  lstHandle bdry = st.rgn_bdry.edge_list;
  // The triangulator and the quadtree read the ends of every boundary edge from the vertex
  // table: an edge naming no boundary point would read outside it.
  for (lstPos p = lstFIRST(bdry); p != lstEND(bdry); p = lstNEXT(bdry, p)) {
    const mshEdge *e = edge_at(bdry, p);
    if (e->nd0 < 0 || e->nd0 >= st.orig_bdry_pts || e->nd1 < 0 || e->nd1 >= st.orig_bdry_pts)
      return mshWarning("msh_CreateInternalPts", "Boundary edge names no boundary point.");
  }
  if (lstSIZE(bdry) < 3)
    return mshWarning("msh_CreateInternalPts", "Region boundary has fewer than three edges.");
  // From here on the mesher works on the boundary of half the resolution. The skipped points stay
  // in the vertex table and return as middle vertices when the polygons are split.
  if (st.gen_type == ALL_QUADS) {
    if (!init_all_quads())
      return mshError("mshInitAllQuads", mesh);
    bdry = st.coarse_rgn_bdry.edge_list;
  }
  mgmInit(st.vertTB, bdry, st.orig_bdry_pts, st.merge_params.quad_cutoff,
          st.merge_params.polygon_cutoff, st.map_func, st.CartesianPtFunc,
          st.display_params.bdry_contraction);
  // The given points are already in the vertex table and in num_internal_pts, so nothing is left
  // to do.
  if (st.IntPtsUserOnly)
    return mshTrue;
  // The offset orig_bdry_pts makes the quadtree keep clear of isolated points as well as given
  // ones, since both lie behind the boundary in the table.
  mqtInit(bdry, st.vertTB, st.IntPtsAddedByUser, st.orig_bdry_pts);
  int count = 0;
  if (!mqtInteriorPts(&st.qtree_params.ref_factor, &st.qtree_params.bdry_factor, 1,
                      st.qtree_params.pts_at_corners, st.display_params.major_steps, &count,
                      st.display_params.qtree_construction))
    return mshFalse;
  // The quadtree has appended its points to the vertex table itself; adding the count keeps the
  // total in step with the table.
  st.num_internal_pts += count;
  return mshTrue;
}

// Needs the triangulator set up with the interior points, as msh_CreateMesh does between its two
// stages. The triangles go into mixed_mesh; for ALL_QUADS they are merged there and then split
// into quad_mesh.
mshBoolean
msh_CreateElements(mshMesh *mesh)
{
  if (refuse_dead("msh_CreateElements"))
    return mshFalse;
  if (!mgmTriangulation(st.mixed_mesh, st.gen_type == ALL_QUADS ? mshTrue : mshFalse))
    return mshError("mgmTriangulation", mesh);
  smooth_with_undo(st.mixed_mesh);
  if (st.gen_type == ALL_QUADS) {
    mtpMergePolygons(st.vertTB, st.mixed_mesh);
    // The third argument is the number of vertices before the split, boundary and interior
    // together, including the boundary points the coarse boundary skipped.
    if (!mtpSplitPolygons(st.vertTB, st.seTB, st.orig_bdry_pts + st.num_internal_pts, st.mixed_mesh,
                          st.quad_mesh))
      return mshError("mtpSplitPolygons", mesh);
    // Smoothing moves vertices and so changes the corners, which is why flat quadrilaterals are
    // looked for only afterwards.
    smooth_with_undo(st.quad_mesh);
    // A quadrilateral with a nearly straight corner is a triangle with a node on one side;
    // it integrates badly and goes out as the two triangles it is.
    if (!mtpSplitFlatQuads(st.vertTB, st.quad_mesh, kMaxQuadCorner))
      return mshError("mtpSplitFlatQuads", mesh);
  }
  if (!build_output(mesh))
    return mshError("mshBuildOutput", mesh);
  return mshTrue;
}

// Runs the stages in their fixed order. mgmInitAfterIntPts comes between them because the number
// of interior points is known only once the quadtree has run.
mshBoolean
msh_CreateMesh(mshMesh *mesh)
{
  if (refuse_dead("msh_CreateMesh"))
    return mshFalse;
  if (!msh_CreateInternalPts(mesh))
    return mshError("msh_CreateInternalPts", mesh);
  if (!mgmInitAfterIntPts(st.num_internal_pts))
    return mshError("mgmInitAfterIntPts", mesh);
  if (!msh_CreateElements(mesh))
    return mshError("msh_CreateElements", mesh);
  return mshTrue;
}

mshBoolean
msh_CreateMesh_PlanarUV(Face *face,
                        mshMesh *mesh,
                        GeoNormPlane *plane,
                        int npts,
                        GeoPoint *pt_list,
                        GeoSurfPar *surfpar_list,
                        mshPt *msh_pt_list,
                        int *n_intpts,
                        int just_userpts)
{
  if (refuse_dead("msh_CreateMesh_PlanarUV"))
    return mshFalse;
  // Replaces whatever just_use_these said in msh_AddInteriorPts.
  st.IntPtsUserOnly = just_userpts ? mshTrue : mshFalse;
  if (!msh_CreateInternalPts(mesh))
    return mshError("msh_CreateInternalPts", mesh);
  *n_intpts = st.num_internal_pts;
  // Gets one model-space point per vertex, in table order, so that a vertex key is also an index
  // into it.
  std::vector<mshPt3d> xyz;
  const GeoPlane pl = {plane->a, plane->u, plane->v};
  tblPtr d;
  tblKey k;
  for (tblBoolean ok = tblFIRST(st.vertTB, &d, &k); ok; ok = tblNEXT(st.vertTB, &d, &k)) {
    const mshPt &p = reinterpret_cast<mshVtTBEntry *>(d)->vt;
    GeoSurfPar par = {p.u, p.v};
    GeoPoint pt;
    if (!msh_chkbdrypts(npts, pt_list, surfpar_list, msh_pt_list, &par, &pt)) {
      GeoPoint p0, p1;
      // The parameters are taken from the vertex again, since par was passed to msh_chkbdrypts by
      // pointer.
      const GeoSurfPar uv = {p.u, p.v};
      GeoEvalPlane(&uv, &pl, &p0);
      // A second point one normal away gives a line through the plane point at right angles to the
      // plane; where it meets the face is the vertex's model-space point.
      p1 = {p0.x + plane->n.x, p0.y + plane->n.y, p0.z + plane->n.z};
      GeoLine line;
      GeoGenLine(&p0, &p1, &line);
      // A vertex whose line misses the face keeps its place in the list (every later vertex
      // is looked up by its key) with the plane point itself.
      if (!msh_hitface(&line, face, &pt, &par))
        pt = p0;
    }
    xyz.push_back({pt.x, pt.y, pt.z});
  }
  *n_intpts = st.num_internal_pts;
  if (!mgmInitWithIntPts(st.num_internal_pts, xyz.data(), static_cast<int>(xyz.size())))
    return mshError("mgmInitAfterIntPts", mesh);
  if (!msh_CreateElements(mesh))
    return mshError("msh_CreateElements", mesh);
  return mshTrue;
}

// Does nothing before msh_Init or on a second call, but still works after msh_FreeBdryPts, because
// it tests mshFreeCalled and not live.
void
msh_Free(mshMesh *mesh)
{
  if (!st.inited || st.mshFreeCalled)
    return;
  mgmFree();
  free_tables();
  // The arrays are released only if build_output made them, so the pointers in a mesh that was
  // never filled are not touched. Clearing them and the counts leaves the caller an empty mesh.
  if (st.mesh_alloc && mesh) {
    utl_free(mesh->nodal_coord);
    utl_free(mesh->elemconn);
    mesh->nodal_coord = nullptr;
    mesh->elemconn = nullptr;
    mesh->num_nodes = 0;
    mesh->num_elems = 0;
  }
  st.mesh_alloc = mshFalse;
  st.mshFreeCalled = mshTrue;
  st.live = false;
}

mshBoolean
msh_FreeBdryPts(void)
{
  if (refuse_dead("msh_FreeBdryPts"))
    return mshFalse;
  free_tables();
  // The tables are gone: only msh_Free (the triangulator's data, the output) and msh_Init are
  // answered from here on.
  st.live = false;
  return mshTrue;
}
