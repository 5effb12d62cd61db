// Groups on a model read from a geometry file with a crack patch: the group page's commands
// with the headless list window, scrolled list and name dialog; crack mates following their
// entities in and out; entities taken out of every group; geometry-level entities freed by the
// kernel leaving every group at once; and the groups through the model file in both forms.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Gas/gas_group.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Host/host_display.h"
#include "Host/host_lists.h"
#include "Red/red_delmanif.h"
#include "Red/red_tear.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

namespace {

// Fixture for the group tests: each starts on cracked_box.dat with an empty group table, and tests
// that need another model call reset() and load() again. main_face and other_face are plain
// pointers into the kernel's model, so they mean nothing once that model has been reset.
class GblGroup : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    host_lists_reset();
    load("cracked_box.dat");
    // The assertions inside load() only return from load(). A failed read leaves main_face at its
    // initial null, so this check also keeps the test body from running on a half-read model.
    ASSERT_NE(main_face, nullptr) << "the crack pair";
  }
  // The page goes down while the list window records and the model still exist; only then are both
  // cleared. Tests that never brought the page up, or already took it down, pass through here as
  // well.
  void TearDown() override
  {
    gbl_trdwn_grouppage();
    host_lists_reset();
    GblModel::TearDown();
  }

  /// Reads the fixture model and starts with no group at all.
  void load(const char *name)
  {
    const std::string path = std::string(FR_GBL_GROUP_GEOM_DIR) + "/" + name;
    FILE *fd = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fd, nullptr) << path;
    const int ok = gbl_readgeom(fd);
    std::fclose(fd);
    ASSERT_EQ(ok, 1) << path << ": " << gbl_readgeom_fault();
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
    gas_InitGroup();
    // The active group's number is kept in gbl_page_selection, apart from the group table, and
    // would outlive the groups it refers to. -1 stands for no active group.
    gbl_page_selection.active_group_num = -1;
    red_setmodel(GEO_MODEL);
    // The crack pair of the file: the face on z = 0.5 of the main side and its mate.
    main_face = nullptr;
    // The walk visits all faces, so the !main_face test is what keeps the first match. Asking for
    // the sMain side fixes which face of the pair is main_face, and the tests rely on that for the
    // order of the entries in a group.
    walk_faces([&](Face *f) {
      if (!main_face && sas_FaceHasMate(f) && sas_GetDSface(f) == sMain)
        main_face = f;
    });
    // A model without a crack pair leaves both pointers null and load() still succeeds; only
    // SetUp() insists on a pair.
    other_face = main_face ? sas_GetMateFace(main_face) : nullptr;
  }
  // Calls f on each geometry face. red_g_b(NEXT) is given no face, so it goes on from a position
  // the kernel keeps, and after the last face it comes round to the first, which ends the loop.
  // The callback must therefore not start a face walk of its own or delete faces. The geometry
  // level stays the current model afterwards.
  template <class F> void walk_faces(F f)
  {
    red_setmodel(GEO_MODEL);
    Face *first = reinterpret_cast<Face *>(red_g_b(FIRST, FACE));
    for (Face *x = first; x;) {
      f(x);
      x = reinterpret_cast<Face *>(red_g_b(NEXT, FACE));
      if (x == first)
        break;
    }
  }

  /// The list window's lines as one text.
  static std::string window()
  {
    // Every line is closed with a bar, so window().substr(0, 8) == "group_2|" compares the whole
    // first line (seven characters and the bar) and not just the beginning of a longer name.
    std::string s;
    for (int i = 0; i < host_lists.n_lines; i++)
      s += std::string(host_lists.lines[i]) + "|";
    return s;
  }
  // Gives the group's own record, not a copy, so a handle fetched once shows later edits of the
  // group. Null when the key is not in the table.
  static groupHandle *lists(int key)
  {
    gasGroup g{};
    return gas_GetGroup(key, &g) ? g.handle : nullptr;
  }
  static groupHandle *active()
  {
    return lists(gbl_page_selection.active_group_num);
  }
  /// A new group through the page's command with the name the dialog shows.
  static void new_group()
  {
    // The answer has to be set before the command, which asks the dialog while it runs. 1 accepts,
    // 0 cancels, and a null name keeps the preset text.
    host_name_answer(1, nullptr);
    gbl_create_group();
  }
  // Runs any of the face commands on a list of faces, all given as geometry-level faces. The
  // collection only points into d, so d has to live until cmd returns.
  static void faces_cmd(void (*cmd)(gblFaceCollection *), std::vector<Face *> fs)
  {
    std::vector<FaceData> d;
    for (Face *f : fs)
      d.push_back(FaceData{f, GEO});
    gblFaceCollection c{int(d.size()), d.data()};
    cmd(&c);
  }
  // Zero-based place of a name in the table's own order, used as the answer for the scrolled list.
  // A name that is not found gives -1, which the list takes as Cancel.
  static int position_of(const char *name)
  {
    int p = 0, key;
    if (gas_GetFirstGroup(&key))
      do {
        char *n = nullptr;
        if (gas_GetGroupName(key, &n) && std::string(n) == name)
          return p;
        p++;
      } while (gas_GetNextGroup(&key));
    return -1;
  }

  Face *main_face = nullptr, *other_face = nullptr;
};

// Reads in binary mode so that the comparison of model files sees each byte as written. A file
// that cannot be opened gives an empty string.
std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives a face a position that can be compared after its pointer is gone. Only the first loop of
// the face's first use is walked. A square with corners (0,0,0.5), (1,0,0.5), (1,1,0.5) and
// (0,1,0.5) sums to (2,2,2) over four corners and gives (0.5,0.5,0.5).
GeoPoint
centre(Face *f)
{
  double x = 0, y = 0, z = 0;
  int n = 0;
  // The mean of the face's vertex positions.
  Faceuse *fu = f->ffu_ptr;
  Loopuse *lu = fu ? fu->fulu_ptr : nullptr;
  // downptr tells which member of dwn is in use; lueu_ptr may be read only when it says EDGEUSE.
  // Any other loop leaves n at 0.
  if (lu && lu->downptr == EDGEUSE) {
    Edgeuse *first = lu->dwn.lueu_ptr;
    for (Edgeuse *eu = first; eu;) {
      GeoPoint p = gbl_vertex_xyz(eu->euvu_ptr->vuv_ptr);
      x += p.x;
      y += p.y;
      z += p.z;
      n++;
      // The edge uses form a ring, so coming back to the first one ends the sum before a corner is
      // counted again.
      eu = eu->fwd.lueu_cw;
      if (eu == first)
        break;
    }
  }
  // A face without an edge loop gives the origin, which also avoids a division by zero.
  return n ? GeoPoint{float(x / n), float(y / n), float(z / n)} : GeoPoint{0, 0, 0};
}

TEST_F(GblGroup, DefaultNamesCountOnAndTheWindowShowsTheActiveGroup)
{
  gbl_bldup_grouppage();
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), 22);
  ASSERT_EQ(host_lists.windows, 1);
  EXPECT_STREQ(host_lists.title, "Current Group");
  EXPECT_EQ(host_lists.x, 950);
  EXPECT_EQ(host_lists.y, 100);
  EXPECT_EQ(window(), "none selected|# of Faces: 0|# of Edges: 0|# of Vertices: 0|"
                      "# of Regions: 0|");

  // The preset number is one more than the number of groups: none gives group_1, one gives
  // group_2. It does not look for a free name, which the refusal further down depends on.
  new_group();
  EXPECT_STREQ(host_lists.name_preset, "group_1");
  EXPECT_STREQ(host_lists.name_prompt, "Group Name:");
  new_group();
  EXPECT_STREQ(host_lists.name_preset, "group_2");
  EXPECT_EQ(window(), "group_2|# of Faces: 0|# of Edges: 0|# of Vertices: 0|# of Regions: 0|");
  faces_cmd(gbl_add_face_group, {main_face});
  // One face was handed in, but two are counted, because its crack mate joined with it.
  EXPECT_EQ(window(), "group_2|# of Faces: 2|# of Edges: 0|# of Vertices: 0|# of Regions: 0|");
  EXPECT_EQ(host_lists.windows, 1) << "one window, refreshed";

  // group_1 deleted: the next default is group_2 again, which the table refuses.
  host_scroll_list_answer(position_of("group_1"));
  // The group to delete comes from the list answer, not from the active group. group_2 is active
  // here and stays so.
  gbl_delete_group();
  int num = 0;
  gas_GetNumGroup(&num);
  ASSERT_EQ(num, 1);
  const int active_before = gbl_page_selection.active_group_num;
  // The refusal is told on standard output, so the capture must surround the command that is
  // refused.
  testing::internal::CaptureStdout();
  new_group();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_STREQ(host_lists.name_preset, "group_2");
  EXPECT_NE(out.find("Group name already exists"), std::string::npos);
  gas_GetNumGroup(&num);
  EXPECT_EQ(num, 1);
  EXPECT_EQ(gbl_page_selection.active_group_num, active_before);

  // Cancel in the name dialog or the list changes nothing.
  host_name_answer(0, nullptr);
  gbl_create_group();
  host_scroll_list_answer(-1);
  gbl_delete_group();
  gas_GetNumGroup(&num);
  EXPECT_EQ(num, 1);

  EXPECT_EQ(gbl_trdwn_grouppage(), 1);
  EXPECT_EQ(host_lists.windows, 0);
  // Groups can still be made while the page is down; only the window stays away.
  new_group();
  EXPECT_EQ(host_lists.windows, 0) << "no window while the page is down";
}

TEST_F(GblGroup, CrackMatesFollowTheirEntitiesInAndOut)
{
  new_group();
  // The handle is fetched once and read after every edit below, so these checks also rely on the
  // group keeping its record while its lists grow and shrink.
  groupHandle *g = active();
  ASSERT_NE(g, nullptr);
  faces_cmd(gbl_add_face_group, {main_face});
  // The face handed in comes first and its mate directly after it.
  ASSERT_EQ(g->num_face, 2);
  EXPECT_EQ(g->faces[0], main_face);
  EXPECT_EQ(g->faces[1], other_face);
  // Each of the two faces would also bring the other, so the pair is offered from both sides, and
  // the group must still hold two entries.
  faces_cmd(gbl_add_face_group, {main_face, other_face});
  EXPECT_EQ(g->num_face, 2) << "the same face twice keeps one entry";
  Face *plain = nullptr;
  walk_faces([&](Face *f) {
    if (!plain && !sas_FaceHasMate(f))
      plain = f;
  });
  faces_cmd(gbl_add_face_group, {plain});
  ASSERT_EQ(g->num_face, 3);
  // Taking out the other side takes out its main side too; the plain face stays.
  faces_cmd(gbl_delete_face_group, {other_face});
  ASSERT_EQ(g->num_face, 1);
  EXPECT_EQ(g->faces[0], plain);
  faces_cmd(gbl_delete_face_group, {plain});
  EXPECT_EQ(g->num_face, 0);
  EXPECT_EQ(g->faces, nullptr) << "an emptied list loses its array";

  // Edges and vertices of the crack front bring their mates when they have them.
  red_setmodel(GEO_MODEL);
  std::vector<EdgeData> ed;
  std::vector<VtData> vd;
  Edge *fe = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  for (Edge *e = fe; e;) {
    // ed.empty() keeps the first mated edge only, while the walk itself still goes round to its
    // start. The vertex loop below works the same way.
    if (sas_EdgeHasMate(e) && ed.empty())
      ed.push_back(EdgeData{e, GEO});
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == fe)
      break;
  }
  Vertex *fv = reinterpret_cast<Vertex *>(red_g_b(FIRST, VERTEX));
  for (Vertex *v = fv; v;) {
    if (sas_VtHasMate(v) && vd.empty())
      vd.push_back(VtData{v, GEO});
    v = reinterpret_cast<Vertex *>(red_g_b(NEXT, VERTEX));
    if (v == fv)
      break;
  }
  ASSERT_FALSE(ed.empty());
  ASSERT_FALSE(vd.empty());
  gblEdgeCollection ec{1, ed.data()};
  gblVtCollection vc{1, vd.data()};
  gbl_add_edge_group(&ec);
  gbl_add_vert_group(&vc);
  // The collections hold one edge and one vertex; the second entry of each list is the mate.
  EXPECT_EQ(g->num_edge, 2);
  EXPECT_EQ(g->num_vert, 2);
  gbl_delete_edge_group(&ec);
  gbl_delete_vert_group(&vc);
  EXPECT_EQ(g->num_edge, 0);
  EXPECT_EQ(g->num_vert, 0);

  // A region once; deleting it empties the list.
  Region *r = nullptr;
  Region *fr = reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
  // Ends after one pass, since r is set from the first region and the loop runs only while r is
  // null.
  for (Region *x = fr; x && !r;) {
    r = x;
    x = reinterpret_cast<Region *>(red_g_b(NEXT, REGION));
    if (x == fr)
      break;
  }
  RegData rd{r, GEO};
  gbl_add_region_group(&rd);
  gbl_add_region_group(&rd);
  EXPECT_EQ(g->num_reg, 1);
  gbl_delete_region_group(&rd);
  EXPECT_EQ(g->num_reg, 0);
}

TEST_F(GblGroup, DeletingTheActiveGroupActivatesItsNeighbour)
{
  gbl_bldup_grouppage();
  for (int i = 0; i < 3; i++)
    new_group();
  // The last one active and deleted: the one before becomes active.
  host_scroll_list_answer(2);
  gbl_delete_group();
  EXPECT_EQ(window().substr(0, 8), "group_2|");
  // The first of two, active: the next becomes active.
  host_scroll_list_answer(0);
  gbl_select_group();
  EXPECT_EQ(window().substr(0, 8), "group_1|");
  EXPECT_EQ(host_lists.n_offered, 2);
  EXPECT_STREQ(host_lists.offered[1], "group_2");
  // No new list answer is given, so position 0 is picked again, now to delete group_1.
  gbl_delete_group();
  EXPECT_EQ(window().substr(0, 8), "group_2|");
  // A group that is not active goes without changing the active one.
  host_name_answer(1, "group_3");
  gbl_create_group();
  host_scroll_list_answer(position_of("group_2"));
  gbl_delete_group();
  EXPECT_EQ(window().substr(0, 8), "group_3|");
  // The only group: none selected.
  host_scroll_list_answer(0);
  gbl_delete_group();
  EXPECT_EQ(window(), "none selected|# of Faces: 0|# of Edges: 0|# of Vertices: 0|"
                      "# of Regions: 0|");
  EXPECT_EQ(gbl_page_selection.active_group_num, -1);
  // An empty table has no key at position 0 and answers -1.
  EXPECT_EQ(gbl_group_key_at_position0(0), -1);
}

TEST_F(GblGroup, EntitiesLeaveEveryGroupAndTheActiveOneStaysActive)
{
  gbl_bldup_grouppage();
  new_group();
  faces_cmd(gbl_add_face_group, {main_face});
  const int first = gbl_page_selection.active_group_num;
  new_group();
  faces_cmd(gbl_add_face_group, {main_face});
  const int second = gbl_page_selection.active_group_num;
  // Creating the second group made it active. Selecting position 0 puts the first back, so the
  // removal below has both an active and an inactive group to deal with.
  host_scroll_list_answer(0);
  gbl_select_group();
  ASSERT_EQ(gbl_page_selection.active_group_num, first);
  const int refreshes = host_lists.modifies;
  // Unlike gbl_delete_face_group, which edits the active group, this takes the face out of all
  // groups. Each count falls from 2 to 0, so the mate has left too.
  faces_cmd(gbl_group_del_gf, {main_face});
  EXPECT_EQ(lists(first)->num_face, 0);
  EXPECT_EQ(lists(second)->num_face, 0) << "also from the group that is not active";
  EXPECT_EQ(gbl_page_selection.active_group_num, first);
  EXPECT_EQ(host_lists.modifies, refreshes + 1) << "the window refreshed once";
}

TEST_F(GblGroup, TheHighlightShowsWithAFinishButtonThatRemovesIt)
{
  // The stand-in segments draw nothing, whatever the window.
  static char window_stand_in;
  // ctx is a global, so it is put back to null at the end. The test uses only EXPECT checks, which
  // do not return early, so that last line is reached.
  ctx = reinterpret_cast<TdgCtxPtr>(&window_stand_in);
  gbl_bldup_grouppage();
  gbl_display_group();
  EXPECT_EQ(host_display.live_finish, 0) << "nothing without an active group";
  new_group();
  faces_cmd(gbl_add_face_group, {main_face});
  // Taken before the first highlight, so the checks compare against whatever segments are already
  // live instead of assuming none.
  const int live = host_display.live_segments;
  gbl_display_group();
  EXPECT_EQ(host_display.live_segments, live + 1);
  EXPECT_EQ(host_display.live_finish, 1);
  gbl_display_group();
  EXPECT_EQ(host_display.live_segments, live + 1) << "a new highlight replaces the old";
  EXPECT_EQ(host_PressFinish(), 1);
  EXPECT_EQ(host_display.live_segments, live);
  EXPECT_EQ(host_display.live_finish, 0);
  // An edit of the group removes the highlight too.
  gbl_display_group();
  faces_cmd(gbl_delete_face_group, {main_face});
  EXPECT_EQ(host_display.live_segments, live);
  EXPECT_EQ(host_display.live_finish, 0);
  ctx = nullptr;
}

// The kernel frees grouped entities and hands their descriptors out again at once: the groups
// let go of them when they were freed, so they never name the new entities.
TEST_F(GblGroup, FreedEntitiesLeaveEveryGroupBeforeTheirSlotsAreHandedOutAgain)
{
  // SetUp() has already loaded cracked_box.dat, so that model is cleared before the other is read.
  reset();
  load("two_boxes.dat");
  // The face shared by the two boxes, and every region.
  Face *shared = nullptr;
  walk_faces([&](Face *f) {
    Region *r0 = nullptr, *r1 = nullptr;
    if (f->ffu_ptr && f->ffu_ptr->fufu_mate_ptr && f->ffu_ptr->fus_ptr &&
        f->ffu_ptr->fufu_mate_ptr->fus_ptr) {
      r0 = f->ffu_ptr->fus_ptr->sr_ptr;
      r1 = f->ffu_ptr->fufu_mate_ptr->fus_ptr->sr_ptr;
    }
    // Different regions on the two sides are not enough on their own, as an outer face can also
    // part a box from the space around it. The height of the centre singles out the face between
    // the boxes.
    if (!shared && r0 && r1 && r0 != r1) {
      GeoPoint c = centre(f);
      if (std::fabs(c.z - 0.5f) < 1e-4f)
        shared = f;
    }
  });
  ASSERT_NE(shared, nullptr);
  Face *other = nullptr;
  // A face that outlives the deletion. It shows that the groups lose only what was freed, not
  // their whole list.
  walk_faces([&](Face *f) {
    if (!other && f != shared)
      other = f;
  });
  std::vector<RegData> regs;
  red_setmodel(GEO_MODEL);
  Region *fr = reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
  for (Region *r = fr; r;) {
    regs.push_back(RegData{r, GEO});
    r = reinterpret_cast<Region *>(red_g_b(NEXT, REGION));
    if (r == fr)
      break;
  }
  // Two groups with the same content, of which only the second is active, so an inactive group is
  // tested as well.
  for (int i = 0; i < 2; i++) {
    new_group();
    faces_cmd(gbl_add_face_group, {shared, other});
    for (RegData &rd : regs)
      gbl_add_region_group(&rd);
  }
  red_setmodel(GEO_MODEL);
  // Without the face between them two regions become one, so a group that held all N regions keeps
  // N - 1. From here on shared is only an address to compare with and must not be followed.
  ASSERT_EQ(red_d_gf(shared), 1) << "the two boxes made one";
  int key;
  ASSERT_TRUE(gas_GetFirstGroup(&key));
  do {
    groupHandle *g = lists(key);
    ASSERT_EQ(g->num_face, 1) << "group " << key;
    EXPECT_EQ(g->faces[0], other);
    EXPECT_EQ(g->num_reg, int(regs.size()) - 1) << "the region that went has left too";
  } while (gas_GetNextGroup(&key));
  // Every face meshed: the mesh level's new faces take the freed descriptors.
  gbl_vldrcurr(SET_NUM_SEGS, 2, 0);
  gbl_sdv_all();
  gblSetMeshParams(1, 1.25f, 0.75f, 1, 1);
  std::vector<Map_pnt> picks;
  red_setmodel(SRG_MODEL);
  Face *sf = reinterpret_cast<Face *>(red_g_b(FIRST, FACE));
  for (Face *f = sf; f;) {
    Map_pnt m{};
    m.face = f;
    m.f_type = SRG;
    m.c_tol = 1e-4f;
    picks.push_back(m);
    f = reinterpret_cast<Face *>(red_g_b(NEXT, FACE));
    if (f == sf)
      break;
  }
  // Built only when picks is complete, because a further push_back could move the array that the
  // collection points to.
  gblPtCollection all = {int(picks.size()), picks.data()};
  ASSERT_EQ(gbl_msh_auto_ArbReg(&all), 1);
  bool reused = false;
  red_setmodel(MSH_MODEL);
  Face *mf = reinterpret_cast<Face *>(red_g_b(FIRST, FACE));
  for (Face *f = mf; f;) {
    // Without a mesh face at the old address the group checks that follow would prove nothing, so
    // the reuse itself is tested.
    reused = reused || f == shared;
    f = reinterpret_cast<Face *>(red_g_b(NEXT, FACE));
    if (f == mf)
      break;
  }
  EXPECT_TRUE(reused) << "a mesh face took the freed descriptor";
  // Kept as coordinates, since the pointer does not survive the reset and the reading back.
  const GeoPoint kept = centre(other);
  ASSERT_TRUE(gas_GetFirstGroup(&key));
  do {
    groupHandle *g = lists(key);
    ASSERT_EQ(g->num_face, 1);
    EXPECT_EQ(g->faces[0], other) << "no mesh face in the group";
  } while (gas_GetNextGroup(&key));
  // Written and read back, the groups name the same face.
  const std::string path = "/tmp/gbl_group_freed_" + std::to_string(getpid()) + ".afys";
  ASSERT_EQ(gbl_write_fys(path.c_str(), "freed", 1), 1);
  gbl_vldrreset();
  int vers[2];
  ASSERT_EQ(gbl_read_fys(path.c_str(), vers, 1), 1);
  unlink(path.c_str());
  ASSERT_TRUE(gas_GetFirstGroup(&key));
  do {
    groupHandle *g = lists(key);
    ASSERT_EQ(g->num_face, 1);
    ASSERT_NE(g->faces[0], nullptr);
    const GeoPoint c = centre(g->faces[0]);
    EXPECT_NEAR(c.x, kept.x, 1e-6);
    EXPECT_NEAR(c.y, kept.y, 1e-6);
    EXPECT_NEAR(c.z, kept.z, 1e-6);
    EXPECT_EQ(g->num_reg, int(regs.size()) - 1);
  } while (gas_GetNextGroup(&key));
}

// The same for cohesive surfaces: a face the kernel frees leaves every surface, so the mesh
// face that takes its descriptor later is in none.
TEST_F(GblGroup, FreedFacesLeaveEveryCohesiveSurface)
{
  reset();
  load("two_boxes.dat");
  Face *shared = nullptr, *other = nullptr;
  walk_faces([&](Face *f) {
    // The pointer tests come first so that the region comparison never follows a null link.
    if (!shared && f->ffu_ptr && f->ffu_ptr->fufu_mate_ptr && f->ffu_ptr->fus_ptr &&
        f->ffu_ptr->fufu_mate_ptr->fus_ptr &&
        f->ffu_ptr->fus_ptr->sr_ptr != f->ffu_ptr->fufu_mate_ptr->fus_ptr->sr_ptr &&
        std::fabs(centre(f).z - 0.5f) < 1e-4f)
      shared = f;
  });
  ASSERT_NE(shared, nullptr);
  walk_faces([&](Face *f) {
    if (!other && f != shared)
      other = f;
  });
  std::vector<int> keys;
  for (const char *name : {"glue_a", "glue_b"}) {
    gasCohSurf c{};
    int key = -1;
    ASSERT_EQ(gas_NewCohSurf(name, &c, &key), 1);
    ASSERT_TRUE(gas_GetCohSurf(key, &c));
    // The list is filled directly through the handle, with the shared face twice around the other
    // one. Removal has to drop both entries and close the gap: {shared, other, shared} with count
    // 3 must become {other} with count 1.
    c.cohsurf_handle->faces = static_cast<Face **>(utl_calloc(3, sizeof(Face *)));
    c.cohsurf_handle->faces[0] = shared;
    c.cohsurf_handle->faces[1] = other;
    c.cohsurf_handle->faces[2] = shared;
    c.cohsurf_handle->num_face = 3;
    keys.push_back(key);
  }
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(red_d_gf(shared), 1);
  // Looks each surface up again by key, so the same check serves right after the deletion and
  // again after meshing.
  auto only_other = [&](const char *when) {
    for (int key : keys) {
      gasCohSurf c{};
      ASSERT_TRUE(gas_GetCohSurf(key, &c));
      ASSERT_EQ(c.cohsurf_handle->num_face, 1) << when << " " << key;
      EXPECT_EQ(c.cohsurf_handle->faces[0], other) << when;
    }
  };
  only_other("freed");
  // Meshing hands the freed descriptor to a mesh face.
  gbl_vldrcurr(SET_NUM_SEGS, 2, 0);
  gbl_sdv_all();
  gblSetMeshParams(1, 1.25f, 0.75f, 1, 1);
  std::vector<Map_pnt> picks;
  red_setmodel(SRG_MODEL);
  Face *sf = reinterpret_cast<Face *>(red_g_b(FIRST, FACE));
  for (Face *f = sf; f;) {
    Map_pnt m{};
    m.face = f;
    m.f_type = SRG;
    m.c_tol = 1e-4f;
    picks.push_back(m);
    f = reinterpret_cast<Face *>(red_g_b(NEXT, FACE));
    if (f == sf)
      break;
  }
  gblPtCollection all = {int(picks.size()), picks.data()};
  ASSERT_EQ(gbl_msh_auto_ArbReg(&all), 1);
  only_other("meshed");
}

// Three groups holding all four kinds, written and read in both forms: the third write is the
// first byte for byte, and the groups read back name the same places.
TEST_F(GblGroup, GroupsOfAllFourKindsSurviveTheModelFileInBothForms)
{
  reset();
  load("two_boxes.dat");
  red_setmodel(GEO_MODEL);
  std::vector<Face *> fs;
  walk_faces([&](Face *f) { fs.push_back(f); });
  // Group i takes faces i and i + 3, giving the pairs 0 and 3, 1 and 4, 2 and 5, so six faces are
  // needed.
  ASSERT_GE(fs.size(), 6u);
  Edge *e0 = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  Edge *e1 = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
  Vertex *v0 = reinterpret_cast<Vertex *>(red_g_b(FIRST, VERTEX));
  Region *r0 = reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
  for (int i = 0; i < 3; i++) {
    new_group();
    faces_cmd(gbl_add_face_group, {fs[size_t(i)], fs[size_t(i + 3)]});
    // The edge alternates: groups 0 and 2 get e0, group 1 gets e1. The vertex and the region are
    // the same in all three, so entities shared between groups go through the file too.
    std::vector<EdgeData> ed = {EdgeData{i % 2 ? e1 : e0, GEO}};
    gblEdgeCollection ec{1, ed.data()};
    gbl_add_edge_group(&ec);
    std::vector<VtData> vd = {VtData{v0, GEO}};
    gblVtCollection vc{1, vd.data()};
    gbl_add_vert_group(&vc);
    RegData rd{r0, GEO};
    gbl_add_region_group(&rd);
  }
  // Where the faces of each group are, by their centres.
  auto places = [&]() {
    // One list of points per group: face centres, then vertex positions, then a last entry that
    // carries the edge and region counts as x and y. One edge and one region give (1, 1, 0). Edges
    // and regions are thus compared by number only. A null entry becomes (-9, -9, -9), so it shows
    // up as a difference and is not followed.
    std::vector<std::vector<GeoPoint>> out;
    int key;
    if (gas_GetFirstGroup(&key))
      do {
        groupHandle *g = lists(key);
        std::vector<GeoPoint> p;
        for (int i = 0; i < g->num_face; i++)
          p.push_back(g->faces[i] ? centre(g->faces[i]) : GeoPoint{-9, -9, -9});
        for (int i = 0; i < g->num_vert; i++)
          p.push_back(g->verts[i] ? gbl_vertex_xyz(g->verts[i]) : GeoPoint{-9, -9, -9});
        p.push_back(GeoPoint{float(g->num_edge), float(g->num_reg), 0});
        out.push_back(p);
      } while (gas_GetNextGroup(&key));
    return out;
  };
  const auto before = places();
  ASSERT_EQ(before.size(), 3u);
  // With the date fixed, two writes cannot differ merely because the clock moved on between them.
  gbl_fys_set_date("Tue Dec 29 00:00:00 2026  \n");
  const std::string base = "/tmp/gbl_group_" + std::to_string(getpid());
  // The ASCII round starts from the model that the binary round read back, while before still
  // describes the original, so its groups have been through both forms.
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ASCII" : "binary");
    const std::string a = base + (ascii ? "_a.afys" : "_a.fys");
    const std::string b = base + (ascii ? "_b.afys" : "_b.fys");
    const std::string c = base + (ascii ? "_c.afys" : "_c.fys");
    ASSERT_EQ(gbl_write_fys(a.c_str(), "groups", ascii), 1);
    int vers[2];
    // The model is emptied before each read, so what is checked afterwards comes from the file and
    // not from memory.
    gbl_vldrreset();
    ASSERT_EQ(gbl_read_fys(a.c_str(), vers, ascii), 1);
    ASSERT_EQ(gbl_write_fys(b.c_str(), "groups", ascii), 1);
    gbl_vldrreset();
    ASSERT_EQ(gbl_read_fys(b.c_str(), vers, ascii), 1) << messages();
    const auto after = places();
    ASSERT_EQ(after.size(), before.size());
    for (size_t g = 0; g < after.size(); g++) {
      ASSERT_EQ(after[g].size(), before[g].size()) << "group " << g;
      for (size_t i = 0; i < after[g].size(); i++) {
        EXPECT_NEAR(after[g][i].x, before[g][i].x, 1e-6) << g << " " << i;
        EXPECT_NEAR(after[g][i].y, before[g][i].y, 1e-6) << g << " " << i;
        EXPECT_NEAR(after[g][i].z, before[g][i].z, 1e-6) << g << " " << i;
      }
    }
    ASSERT_EQ(gbl_write_fys(c.c_str(), "groups", ascii), 1);
    // a is written from the model in memory, b from a read back, and c from b read back. Equal
    // bytes in a and c mean two full cycles changed nothing in the file.
    EXPECT_EQ(slurp(c), slurp(a)) << "the third write is the first";
    for (const std::string &p : {a, b, c}) {
      unlink(p.c_str());
      // Removes a backup of the same name where there is one; for a file that does not exist
      // unlink just fails, and the result is not looked at.
      unlink((p + ".bck").c_str());
    }
  }
  // Takes the fixed date away again so that it does not carry over into later tests.
  gbl_fys_set_date(nullptr);
}

} // namespace
