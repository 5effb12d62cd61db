// The two STAGS input decks of the coupler model file: the solution-control deck (.bin) and
// the model deck (.inp), with the wall and rivet lists, the extra nodes of the coupler
// selections and the node and element records.
#include "Ait/ait_int.h"

#include "Dgb/dgb_stags_rec.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_spring.h"
#include "Sas/sas_defs.h"

#include <cmath>
#include <cstring>

namespace {

// Both lists are rebuilt at the start of the model deck. An entry's position, from 1, is its
// number in the deck, so the order must not change while the deck is written.
struct DeckModule {
  lstHandle walls;  ///< WallConfig
  lstHandle rivets; ///< RivetConfig
};
constinit DeckModule deck = {nullptr, nullptr};

// Copies the entries out in list order and gives an empty vector for a null list. T must be plain
// data, since it is filled with memcpy.
template <class T>
std::vector<T>
entries(lstHandle list)
{
  std::vector<T> out;
  const int n = list ? lstSIZE(list) : 0;
  for (int i = 1; i <= n; i++) {
    lstPtr d = nullptr;
    lstRETRIEVE(list, lstNUM(list, i), &d);
    T r{};
    std::memcpy(&r, d, sizeof r);
    out.push_back(r);
  }
  return out;
}

// The list is created when needed and then emptied, so a second deck does not inherit the entries
// of the first.
void
fresh(lstHandle *list, int size)
{
  if (!*list)
    lstINIT(list, size);
  lstCLEAR(*list);
}

lstBoolean
same_wall(lstPtr a, lstPtr b)
{
  return CompareWalls(reinterpret_cast<WallConfig *>(a), reinterpret_cast<WallConfig *>(b))
             ? lstTrue
             : lstFalse;
}

lstBoolean
same_rivet(lstPtr a, lstPtr b)
{
  return CompareRivets(reinterpret_cast<RivetConfig *>(a), reinterpret_cast<RivetConfig *>(b))
             ? lstTrue
             : lstFalse;
}

// Answers 0 for a vertex that is null or has no attributes. Analysis nodes count from 1, so such
// an entry matches no node of an element.
int
vertex_node(Vertex *v)
{
  if (!v || !v->a_ptr)
    return 0;
  return static_cast<int>(ait_n(sas_msh_vertex(GET_NODE_NUM, ait_a(v->a_ptr), 0, 0, 0)));
}

// Numbers the copies consecutively: first 101 and count 3 give 101, 102, 103. out must have room
// for count entries.
void
fill_extra(const VtData *vts, int count, int first, ExtraNodes *out)
{
  for (int i = 0; i < count; i++) {
    out[i].master_num = vertex_node(vts ? vts[i].vt : nullptr);
    out[i].node_num = first + i;
  }
}

int
num_nodes()
{
  int n = 0;
  AitGetNumNodes(&n);
  return n;
}

// A switched-off selection or a negative count gives 0. Array sizes, node numbering and totals all
// go through this, which keeps them in agreement.
int
count_of(int on, int n)
{
  return on && n > 0 ? n : 0;
}

// The spring element type of a property; -1 when it has none.
int
spring_type_of(int prop)
{
  int type = -1;
  return AitGetSpringElemType(prop, &type) ? type : -1;
}

// k runs from 1 to 8; it indexes the table without a check.
void
comment(FILE *fp, int k)
{
  static const char *const text[8] = {"Comment: SUMMARY AND CONTROL PARAMETERS",
                                      "Comment: COMPUTATIONAL STRATEGY PARAMETERS",
                                      "Comment: DATA TABLES",
                                      "Comment: PROPERTIES/LOADS ON SHELL UNITS",
                                      "Comment: PROPERTIES/LOADS ON ELEMENT UNITS",
                                      "Comment: Here follow User Point Records",
                                      "Comment: Here follow finite element records",
                                      "Comment: Here follow loading info. for element units"};
  std::fprintf(fp, "%s\n", text[k - 1]);
}

// Every shell crack of the crack table, in slot order, with its slot number.
template <class F>
void
each_crack(F f)
{
  // The slot number also advances over cracks the callback skips, so it stays the position in the
  // crack table.
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; slot++) {
    OdcObject c = 0;
    if (gas_GetCRK(gas_CrknumOfSlot(slot), &c) == gasTrue && c)
      f(c, slot);
  }
}

bool
is_shell_crack(OdcObject c)
{
  return OdcSendMsg(c, "typeOf", 0, 0, 0, 0, 0, 0) == 0;
}

// The stress-strain curve of the run starts on the elastic line of modulus young.
void
curve_check(const DgbRunSTAGS *run, float young, bool ordinary)
{
  // Compares the first strain with stress / young, relative to the sum of both: stress 500 and
  // modulus 100000 give 0.005, and a strain of 0.0051 gives 0.0001 / 0.0101, about 0.0099, which
  // warns. It is a warning only; the deck is still written.
  const double eps = run->stress[0] / young;
  const double d = std::fabs(run->strain[0] - eps) / (std::fabs(eps) + std::fabs(run->strain[0]));
  // Written as a negation so that the NaN from a curve starting at zero stress and zero strain
  // returns quietly instead of warning.
  if (!(d >= 0.0001))
    return;
  std::printf("WARNING: Failed to define the stags-model material parameters.\n");
  std::printf("Check the stress-strain relationship vs. Young's modulus.\n");
  if (ordinary)
    std::printf("epsilon %10.9e %10.9e \n", eps, run->strain[0]);
}

// The last point ends the record with its tag instead of a comma; with n = 0 nothing is written.
void
curve(FILE *fp, const DgbRunSTAGS *run, int n)
{
  for (int i = 0; i + 1 < n; i++)
    std::fprintf(fp, "%10.9e %10.9e, \n", run->strain[i], run->stress[i]);
  if (n > 0)
    std::fprintf(fp, "%10.9e %10.9e  $ (I-3)\n", run->strain[n - 1], run->stress[n - 1]);
}

void
values(FILE *fp, const float *v, int n, const char *tag)
{
  for (int i = 0; i < n; i++) {
    if (i + 1 < n)
      std::fprintf(fp, "%e, ", v[i]);
    else
      std::fprintf(fp, "%e $ (%s)\n", v[i], tag);
  }
}

// One I-4 table per component of a spring property (adhesive when node is given).
void
tables(FILE *fp, int prop, aitNode node, int *t)
{
  // Six tables are written per property, and t runs on across calls: the first property gets
  // tables 1 to 6, the second 7 to 12. joint_records computes its table numbers from this layout.
  int sheets[6] = {-1, -1, -1, -1, -1, -1};
  AitGetSpringSpdNum(prop, sheets);
  for (int c = 0; c < 6; c++) {
    float stress[gasMaxSheetPoints] = {}, strain[gasMaxSheetPoints] = {};
    int n = 0;
    if (node > 0)
      AitGetAdhProps(node, sheets[c], &n, stress, strain);
    else
      AitGetSpdProps(sheets[c], &n, stress, strain);
    ++*t;
    std::fprintf(fp, " %5d, %3d, 1  $ (I-4A) \n", *t, n);
    values(fp, strain, n, "I-4B");
    std::fprintf(fp, "0.0  $ (I-4C)\n");
    values(fp, stress, n, "I-4D");
  }
}

// An extra node is written under its own number but takes position, frame and fixity from the node
// in from. The flags say which adjustments node_record makes.
struct NodeRec {
  int number;
  aitNode from;
  bool user_frame;
  bool global_fix;
  bool all_free;
};

void
node_record(FILE *fp, const NodeRec &r, const DgbRunSTAGS *run)
{
  Ait3DVect p{};
  AitGetDiscreteCoord(r.from, &p);
  int local = 0;
  aitCoordSys frame{};
  AitGetNodalSys(r.from, &local, &frame);
  // The components are held in fix[1] to fix[6]; entry 0 is unused, whereas run->fix counts from
  // 0.
  int fix[7] = {};
  if (local)
    AitGetLocalFixity(r.from, &frame, fix);
  else
    AitGetFixity(r.from, fix);
  // Replaces just the frame; the fixities were already read with the nodal one.
  if (r.user_frame && AitGetUserLocal(r.from) == 2)
    AitGetUserLocalSys(r.from, &frame);
  // Clearing comes before the global constraints, so an extra crack node loses the fixities of its
  // source node but still obeys those of the run.
  if (r.all_free)
    for (int c = 1; c <= 6; c++)
      fix[c] = 0;
  if (r.global_fix && run->global_contraint)
    for (int c = 0; c < 6; c++)
      if (run->fix[c])
        fix[c + 1] = 1;
  std::fprintf(fp, "%4d, 0 0 0, %8.7e %8.7e %8.7e, ", r.number, p.x, p.y, p.z);
  // The deck digit is the reverse of the fixity: 1 is free and 0 is held. Fixities 1 0 1 0 0 0 are
  // written as "010 111".
  for (int c = 1; c <= 6; c++)
    std::fprintf(fp, c == 3 ? "%s " : "%s", fix[c] == 1 ? "0" : "1");
  std::fprintf(fp, local ? ", 1  $ (S-1)\n" : ", 0  $ (S-1)\n");
  if (local) {
    std::fprintf(fp, "%8.7e %8.7e %8.7e,\n", frame.n1.x, frame.n1.y, frame.n1.z);
    std::fprintf(fp, "%8.7e %8.7e %8.7e  $ (S-2)\n", frame.n2.x, frame.n2.y, frame.n2.z);
  }
}

// The wall number is the 1-based position of the element's layer and property pair, found with the
// same comparison that built the list. STAGSBuildWallConfigLST must have run first; 0 means no
// match.
int
wall_of(aitElem el)
{
  WallConfig w{};
  AitGetGeomPropNum(el, &w.gp_num);
  w.layer = AitElemLayer(el);
  int k = 0;
  for (const WallConfig &c : entries<WallConfig>(deck.walls)) {
    k++;
    if (CompareWalls(&c, &w))
      return k;
  }
  return 0;
}

struct Extras {
  std::vector<ExtraNodes> free, master, crack, scrk;
};

// Answers 0 when the element has no connectivity or fewer than three nodes, which stops the deck.
// Three nodes give the T-3 records, five the 510 form, and four or more than five the 410 form
// with the first four nodes.
int
element_record(FILE *fp, aitElem el, const STAGSInpData *d, const Extras &x, int gnl, int ep)
{
  int n = 0, conn[AIT_MAX_ELEM_NODES] = {};
  if (AitGetConnectivity(el, &n, conn) != 1)
    return 0;
  const int w = wall_of(el);
  // The swap to the extra node numbers has to come before the records are printed, since they take
  // their nodes from conn.
  STAGS_ReplaceConn(el, d, n, x.free.data(), x.master.data(), x.crack.data(), x.scrk.data(), conn);
  float e = 0.0f;
  if (AitElemEccentOpt(el))
    AitElemRelativeEccent(el, &e);
  Ait3DVect u{};
  AitGetElemUVec(el, &u);
  if (n == 3) {
    std::fprintf(fp, "%4d %4d %4d         320, %3d, 0.0, %10.9e", conn[0], conn[1], conn[2], w, e);
    std::fprintf(fp, "  %d %d 1 $ (T-3A)\n", gnl, ep);
    std::fprintf(fp, "%10.9e %10.9e %10.9e  $ (T-3B)\n", u.x, u.y, u.z);
    return 1;
  }
  if (n < 4)
    return 0;
  std::fprintf(fp,
               n == 5 ? "%4d %4d %4d %4d   510, %3d, 0.0, %10.9e"
                      : "%4d %4d %4d %4d   410, %3d, 0.0, %10.9e",
               conn[0], conn[1], conn[2], conn[3], w, e);
  std::fprintf(fp, "  %d %d 0 0 1 $ (T-4A)\n", gnl, ep);
  // The first four nodes are already on the T-4A line; the fifth goes here.
  if (n == 5)
    std::fprintf(fp, "  0 0 0 %4d 0 $ (T-4B)\n", conn[4]);
  std::fprintf(fp, "%10.9e %10.9e %10.9e  $ (T-4C)\n", u.x, u.y, u.z);
  return 1;
}

// The pattern nodes of a node, in a buffer as large as the node needs.
std::vector<aitNode>
pattern(aitNode p, bool least_squares)
{
  // The extra entry keeps the buffer non-empty for a node without a pattern; the resize then cuts
  // it to the nodes delivered.
  std::vector<aitNode> q(static_cast<size_t>(AitGetNumRivetPatternNds(p)) + 1);
  int m = 0;
  if (least_squares)
    AitGetRivetPatternLeastSQNds(p, q.data(), &m);
  else
    AitGetRivetPatternNds(p, q.data(), &m);
  q.resize(static_cast<size_t>(m));
  return q;
}

// Stays 0 when the query writes nothing; partner_not_rivet rejects that through its range test.
aitNode
partner(aitNode p)
{
  aitNode r = 0;
  AitGetSpringConnNode(p, &r);
  return r;
}

// A partner that is a rivet node itself is visited by the caller's own loop, so taking it here as
// well would write its pattern twice. The range test comes first to keep a missing partner out of
// the query.
bool
partner_not_rivet(aitNode r)
{
  return r >= 1 && r <= num_nodes() && AitNodeRivetOpt(r) != 2;
}

void
least_squares(FILE *fp, aitNode p, bool is_partner)
{
  const std::vector<aitNode> q = pattern(p, true);
  const int m = static_cast<int>(q.size());
  // The count covers the lines that follow: one per pattern node plus a separator between
  // neighbours, so 4 nodes give 4 + 3 = 7.
  std::fprintf(fp, "%4d  1  %4d  0  1.0e3 $ (U-8a)\n", 2 * m - 1, static_cast<int>(p));
  for (int i = 0; i < m; i++) {
    const int nd = static_cast<int>(q[static_cast<size_t>(i)]);
    if (is_partner)
      std::fprintf(fp, "1.0 1 0 0 %5d % 5d 0 $ (U-8b)\n", nd, nd);
    else
      std::fprintf(fp, "1.0 1 0 0 %5d %5d 0 $ (U-8b)\n", nd, nd);
    if (i + 1 < m)
      std::fprintf(fp, "1.0 0 0 0  $ (U-8b)\n");
  }
}

// The spring and rigid-link records of rivets, adhesive joints and rivet patterns; 0 when a
// joint has no reference node.
int
joint_records(FILE *fp, const DgbRunSTAGS *run, int num_rivets)
{
  // Three groups follow in order: rigid links of joints with spring type 0, the links or springs
  // of the rivet patterns, and the springs of joints with spring type 1.
  const int n = num_nodes();
  for (aitNode p = 1; p <= n; p++) {
    int prop = -1;
    const int opt = AitNodeRivetOpt(p);
    if (opt == 2 && AitGetRivetPropNum(p, &prop) != 1)
      continue;
    if (opt == 3 && AitGetAdhPropNum(p, &prop) != 1)
      continue;
    float scale = 0;
    if ((opt == 2 || opt == 3) && spring_type_of(prop) == 0 && AitGetRGScale(prop, &scale))
      std::fprintf(fp, "%4d  %4d  1  120 / %e $ (T-1B)\n", static_cast<int>(p),
                   static_cast<int>(partner(p)), scale);
  }
  if (run->rivet_pattern && run->rivet_ptn_opt == 0)
    for (aitNode p = 1; p <= n; p++) {
      if (AitNodeRivetOpt(p) != 2)
        continue;
      // Handles the rivet node and then its partner, since both ends have a pattern of their own.
      for (aitNode end : {p, partner(p)}) {
        if (end != p && !partner_not_rivet(end))
          continue;
        for (aitNode q : pattern(end, false))
          std::fprintf(fp, "%4d  %4d  1  120 / 1.0e6 $ (T-1B)\n", static_cast<int>(end),
                       static_cast<int>(q));
      }
    }
  if (run->rivet_pattern && run->rivet_ptn_opt == 1) {
    std::printf("\nSpring is used for rivet pattern.\n");
    std::printf("Default spring properties are defined in the first 6 records in I-4 \n");
    for (aitNode p = 1; p <= n; p++) {
      if (AitNodeRivetOpt(p) != 2)
        continue;
      for (aitNode end : {p, partner(p)}) {
        if (end != p && !partner_not_rivet(end))
          continue;
        for (aitNode q : pattern(end, false)) {
          aitNode f = 0;
          if (!AitGetRefNodeNum(end, q, &f)) {
            std::printf("Fail to define reference node for rivet pattern.\n");
            return 0;
          }
          std::fprintf(fp, "%4d  %4d  %4d  130 / ", static_cast<int>(end), static_cast<int>(q),
                       static_cast<int>(f));
          // Pattern springs refer to tables 1 to 6, which belong to the first property written in
          // the data table section.
          std::fprintf(fp, "1  2  3  4  5  6  ");
          std::fprintf(fp, "3 3 3 3 3 3 $ (T-1C)\n");
        }
      }
    }
  }
  const std::vector<RivetConfig> rivets = entries<RivetConfig>(deck.rivets);
  int adhesive = 0;
  // Rivets come in the first pass and adhesive joints in the second, the same order in which their
  // tables were written.
  for (int pass = 0; pass < 2; pass++)
    for (aitNode p = 1; p <= n; p++) {
      const int opt = AitNodeRivetOpt(p);
      if (opt != (pass == 0 ? 2 : 3))
        continue;
      const aitNode r = partner(p);
      aitNode f = 0;
      // The reference node is looked up before the spring type, so a missing one ends the deck for
      // any rivet or adhesive node, whatever its spring type.
      if (!AitGetRefNodeNum(p, r, &f)) {
        std::printf("Fail to define reference node for fastener.\n");
        return 0;
      }
      int prop = -1;
      if ((opt == 2 ? AitGetRivetPropNum(p, &prop) : AitGetAdhPropNum(p, &prop)) != 1 ||
          spring_type_of(prop) != 1)
        continue;
      int t0 = 0;
      if (opt == 2) {
        // k is the property's position in the rivet list. STAGSBuildRivetConfigLST admits nodes
        // under the conditions just tested, so the property is in the list. Position 2 gives t0 =
        // 6 and tables 7 to 12.
        int k = 0;
        for (size_t i = 0; i < rivets.size(); i++)
          if (rivets[i].rivet_num == prop)
            k = static_cast<int>(i) + 1;
        t0 = 6 * (k - 1);
      } else {
        // Adhesive joints get tables per node, behind those of the rivets: with 2 rivet properties
        // the first joint has t0 = 12 and tables 13 to 18. The counter must advance for the same
        // nodes, in the same order, as the loop that writes the tables.
        adhesive++;
        t0 = 6 * (adhesive - 1 + num_rivets);
      }
      std::fprintf(fp, "%4d  %4d  %4d  130 / ", static_cast<int>(p), static_cast<int>(r),
                   static_cast<int>(f));
      std::fprintf(fp, "%5d %5d %5d %5d %5d %5d ", t0 + 1, t0 + 2, t0 + 3, t0 + 4, t0 + 5, t0 + 6);
      int st[6] = {};
      for (int c = 0; c < 6; c++)
        AitGetSpringType(prop, c, &st[c]);
      std::fprintf(fp, "%1d %1d %1d %1d %1d %1d $ (T-1C)\n", st[0], st[1], st[2], st[3], st[4],
                   st[5]);
    }
  return 1;
}

} // namespace

// elem is left out of the comparison, so elements with equal layer and property share one wall.
int
CompareWalls(const WallConfig *a, const WallConfig *b)
{
  return a->layer == b->layer && a->gp_num == b->gp_num ? 1 : 0;
}

// node is not compared: rivets at different nodes with the same property share one entry and its
// tables.
int
CompareRivets(const RivetConfig *a, const RivetConfig *b)
{
  return a->rivet_num == b->rivet_num ? 1 : 0;
}

void
STAGSBuildWallConfigLST(void)
{
  fresh(&deck.walls, static_cast<int>(sizeof(WallConfig)));
  int ne = 0;
  AitGetNumElements(&ne);
  for (aitElem el = 1; el <= ne; el++) {
    WallConfig w{};
    AitGetGeomPropNum(el, &w.gp_num);
    w.layer = AitElemLayer(el);
    // The first element of a wall stays in the entry and later supplies the thickness and material
    // for the whole wall.
    w.elem = el;
    lstINSERT_UNIQUE(deck.walls, reinterpret_cast<lstPtr>(&w), lstEND(deck.walls), same_wall);
  }
}

void
STAGSBuildRivetConfigLST(void)
{
  fresh(&deck.rivets, static_cast<int>(sizeof(RivetConfig)));
  const int n = num_nodes();
  for (aitNode nd = 1; nd <= n; nd++) {
    RivetConfig r{};
    r.node = nd;
    // Must accept the same nodes as the spring records in joint_records, which look their property
    // up in this list.
    if (AitNodeRivetOpt(nd) != 2 || AitGetRivetPropNum(nd, &r.rivet_num) != 1 ||
        spring_type_of(r.rivet_num) != 1)
      continue;
    lstINSERT_UNIQUE(deck.rivets, reinterpret_cast<lstPtr>(&r), lstEND(deck.rivets), same_rivet);
  }
}

int
ait_num_walls(void)
{
  return deck.walls ? lstSIZE(deck.walls) : 0;
}

// The extra nodes are numbered behind the analysis nodes in blocks: with 100 nodes, 3 free and 2
// master copies, the free ones get 101 to 103, the master ones 104 and 105, and crack copies start
// at 106. out needs an entry per selected vertex.
void
STAGSExtraFreeNodes(const STAGSInpData *d, ExtraNodes *out)
{
  fill_extra(d->vt_free_data, count_of(d->free, d->num_free_vts), num_nodes() + 1, out);
}

void
STAGSExtraMasterNodes(const STAGSInpData *d, ExtraNodes *out)
{
  fill_extra(d->vt_master_data, count_of(d->master_slave, d->num_master_vts),
             num_nodes() + 1 + count_of(d->free, d->num_free_vts), out);
}

void
STAGSExtraCrackNodes(const STAGSInpData *d, ExtraNodes *out)
{
  fill_extra(d->vt_crack_data, count_of(d->crack, d->num_crack_vts),
             num_nodes() + 1 + count_of(d->free, d->num_free_vts) +
                 count_of(d->master_slave, d->num_master_vts),
             out);
}

// Starts at the same number as the crack block. The two do not collide because ait_writeSTAGSInp
// refuses a deck with both selections.
void
STAGSExtraScrkNodes(const STAGSInpData *d, ExtraNodes *out)
{
  fill_extra(d->vt_scrk_data, count_of(d->symcrack, d->num_scrk_vts),
             num_nodes() + 1 + count_of(d->free, d->num_free_vts) +
                 count_of(d->master_slave, d->num_master_vts),
             out);
}

// Sets *open to 0 when the vertex at index is also in the closing selection and otherwise leaves
// it, so the caller puts the value for an open node there first.
void
STAGSOpenCloseNodes(int index, int symmetric, const STAGSInpData *d, int *open)
{
  if (!d->close || !d->vt_close_data)
    return;
  const VtData *list = symmetric ? d->vt_scrk_data : d->vt_crack_data;
  const int n = symmetric ? d->num_scrk_vts : d->num_crack_vts;
  if (!list || index < 0 || index >= n)
    return;
  for (int i = 0; i < d->num_close_vts; i++)
    if (d->vt_close_data[i].vt == list[index].vt)
      *open = 0;
}

// Changes conn in place, for faces AitCheckFaces assigns to a selection: with a pair 12 to 104, a
// corner 12 becomes 104. Corners that are not in the table keep their numbers.
void
STAGS_ReplaceConn(aitElem elem,
                  const STAGSInpData *d,
                  int count,
                  const ExtraNodes *free_nodes,
                  const ExtraNodes *master_nodes,
                  const ExtraNodes *crack_nodes,
                  const ExtraNodes *scrk_nodes,
                  int *conn)
{
  const ExtraNodes *x = nullptr;
  int n = 0;
  switch (AitCheckFaces(elem, d)) {
  case 1:
    x = free_nodes, n = count_of(d->free, d->num_free_vts);
    break;
  case 2:
    x = master_nodes, n = count_of(d->master_slave, d->num_master_vts);
    break;
  case 3:
    x = crack_nodes, n = count_of(d->crack, d->num_crack_vts);
    break;
  case 4:
    x = scrk_nodes, n = count_of(d->symcrack, d->num_scrk_vts);
    break;
  default:
    return;
  }
  for (int k = 0; x && k < count; k++)
    for (int i = 0; i < n; i++)
      if (conn[k] == x[i].master_num) {
        conn[k] = x[i].node_num;
        // Stops after the first hit, so the new number is not itself looked up and replaced.
        break;
      }
}

int
ait_writeSTAGSBin(FILE *fp, const char *fs, const DgbRunSTAGS *run)
{
  std::fprintf(fp, "%s.bin : VELDRIX generated.\n", fs);
  // Solution 0 gets fixed control values; the load factors, time limit and step cuts of the run
  // are used for the other solutions only.
  if (run->solution == 0) {
    std::fprintf(fp, "0, ");
    std::fprintf(fp, "1, 1, 1, 0, 0, 0, -1  $ (B-1)\n");
    std::fprintf(fp, "1.0  $ (C-1)\n");
    std::fprintf(fp, "$ (D-x)\n");
  } else {
    std::fprintf(fp, "3, ");
    std::fprintf(fp, "1, 1, %d, 0, 0, 0, -1  $ (B-1)\n", run->corotation);
    std::fprintf(fp, "%5.4e %5.4e %5.4e $ (C-1)\n", run->start_load_factor, run->load_factor_incre,
                 run->max_load_factor);
    std::fprintf(fp, "0 %d %d -20 $ (D-1)\n", run->cpu_time, run->step_cut);
  }
  std::fprintf(fp, "0  $ (ET-1)\n");
  return 1;
}

// Answers 1 for a complete deck. Several failures are found after records have gone out, so on 0
// the caller may be left with a partial file.
int
ait_writeSTAGSInp(FILE *fp, const char *fs, const DgbRunSTAGS *run, const STAGSInpData *d)
{
  // Both lists must be built before the summary records, which print their sizes, and before
  // wall_of and joint_records search them.
  STAGSBuildWallConfigLST();
  STAGSBuildRivetConfigLST();
  const int load_system = run->load_system + 1;
  const int ep = run->material;
  const int gnl = run->solution == 0 || run->solution == 1 ? 1 : 0;
  int num_crks = 0, num_springs = 0, num_adhs = 0;
  gas_GetNumCRKs(&num_crks);
  AitGetNumSpringElements(&num_springs);
  AitGetNumAdhElements(&num_adhs);
  // A crack selection, a symmetric crack selection and cracks of the crack table exclude one
  // another; this is tested before anything is written.
  if ((d->symcrack && num_crks > 0) || (d->crack && num_crks > 0) || (d->symcrack && d->crack)) {
    std::printf("WARNING: Failed to define the stags-model.\n");
    std::printf("Special Crack cannot combined with regular cracks.\n");
    return 0;
  }
  // The selected crack is not in the crack table, so it is counted here as one for the B-2 record.
  if (d->crack || d->symcrack)
    num_crks = 1;
  Extras x;
  // The vectors get their final size before the fill calls, which write through data() and cannot
  // grow them.
  x.free.resize(static_cast<size_t>(count_of(d->free, d->num_free_vts)));
  x.master.resize(static_cast<size_t>(count_of(d->master_slave, d->num_master_vts)));
  x.crack.resize(static_cast<size_t>(count_of(d->crack, d->num_crack_vts)));
  x.scrk.resize(static_cast<size_t>(count_of(d->symcrack, d->num_scrk_vts)));
  STAGSExtraFreeNodes(d, x.free.data());
  STAGSExtraMasterNodes(d, x.master.data());
  STAGSExtraCrackNodes(d, x.crack.data());
  STAGSExtraScrkNodes(d, x.scrk.data());

  int num_mats = 0, num_psn = 0;
  AitGetNumMatPropEntries(&num_mats);
  // One spare entry keeps the buffer non-empty when there are no materials.
  std::vector<aitPsnMat> psn(static_cast<size_t>(num_mats > 0 ? num_mats : 0) + 1);
  AitGetNumPSNMatPropEntries(psn.data(), &num_psn);
  const int num_walls = ait_num_walls();
  const std::vector<RivetConfig> rivets = entries<RivetConfig>(deck.rivets);
  const int num_rivets = static_cast<int>(rivets.size());
  // Six tables, one per component, for every adhesive joint and every distinct rivet property: 2
  // joints and 3 properties give 30.
  const int num_tables = 6 * (num_adhs + num_rivets);
  const int n = num_nodes();
  const int total_nodes =
      n + static_cast<int>(x.free.size() + x.master.size() + x.crack.size() + x.scrk.size());
  // With pattern option 0 or 1 the pattern links are elements too, so their total replaces the
  // plain spring count. It also shifts the shell numbers in the load records.
  int springs = num_springs;
  if (run->rivet_pattern && (run->rivet_ptn_opt == 0 || run->rivet_ptn_opt == 1))
    AitGetTotalRivetPatternNds(&springs);

  std::fprintf(fp, "%s.inp : VELDRIX generated.\n", fs);
  comment(fp, 1);
  std::fprintf(fp, "0, 0, 0  $ (B-1)\n");
  // The master and slave selection takes precedence: with it set, the count in the B-2 record
  // leaves out the part-through descriptions.
  if (d->master_slave) {
    std::fprintf(fp, "0, 1, 0, 0, %d, 0, 0, 0, %d  $ (B-2)\n", d->num_master_vts, num_crks);
  } else if (run->part_through) {
    int count = 0, sum = 0;
    each_crack([&](OdcObject c, int) {
      if (!is_shell_crack(c))
        return;
      // Reset for each crack so that a message left unanswered adds 0 instead of the previous
      // crack's count.
      count = 0;
      OdcSendMsg(c, "getNumSTAGSPartDesc", OdcPtrToArg(fp), OdcPtrToArg(&count), 0, 0, 0, 0);
      sum += count;
    });
    std::fprintf(fp, "0, 1, 0, 0, %d, 0, 0, 0, %d  $ (B-2)\n", sum, num_crks);
  } else {
    std::fprintf(fp, "0, 1, 0, 0, 0, 0, 0, 0, %d  $ (B-2)\n", num_crks);
  }
  std::fprintf(fp, "%3d, 0, %3d, 0, %5d  $ (B-3)\n", num_mats + num_psn, num_walls, num_tables);
  comment(fp, 2);
  std::fprintf(fp, "$ (F-x)\n");
  for (const ExtraNodes &e : x.master)
    std::fprintf(fp, "1, %4d, 0, 0, 1, %4d, 0, 0 $ (G-2)\n", e.master_num, e.node_num);
  if (run->part_through)
    each_crack([&](OdcObject c, int) {
      if (is_shell_crack(c))
        OdcSendMsg(c, "writeSTAGSPartDesc", OdcPtrToArg(fp),
                   OdcPtrToArg(const_cast<int *>(&run->part_through_layer)), 0, 0, 0, 0);
    });
  if (d->crack) {
    if (run->CTOA_criterion)
      std::fprintf(fp, "1 %d 0 0 %f %f $(G-5) \n", d->num_crack_vts, run->ctoa_angle,
                   run->ctoa_distance);
    else
      std::fprintf(fp, "1 %d 0 0 6.0 0 $(G-5) \n", d->num_crack_vts);
    for (size_t i = 0; i < x.crack.size(); i++) {
      // Nodes start as 1 and become 0 when they are in the closing selection; the symmetric crack
      // below starts from 3 instead.
      int open = 1;
      STAGSOpenCloseNodes(static_cast<int>(i), 0, d, &open);
      const ExtraNodes &e = x.crack[i];
      std::fprintf(fp, "%d 1 %d %d 1 0 1 %d %d 1 0 $(G-6) \n", open, e.master_num, e.master_num,
                   e.node_num, e.node_num);
    }
  }
  if (d->symcrack) {
    // The side file holds the number of crack vertices and then a line for each pair of original
    // and extra node, written in step with the G-6 records.
    FILE *eq = nullptr;
    AitOutFile equiv;
    if (!equiv.open(fs, "equiv.cplr", &eq)) {
      std::printf("WARNING: Failed to write equivalent file for sym. crack.\n");
      return 0;
    }
    std::fprintf(eq, "%d\n", d->num_scrk_vts);
    if (run->CTOA_criterion)
      std::fprintf(fp, "1 %d 0 -1 %f %f $(G-5) \n", d->num_scrk_vts, run->ctoa_angle,
                   run->ctoa_distance);
    else
      std::fprintf(fp, "1 %d 0 0 6.0 0 $(G-5) \n", d->num_scrk_vts);
    for (size_t i = 0; i < x.scrk.size(); i++) {
      const ExtraNodes &e = x.scrk[i];
      std::fprintf(eq, "%d  %d \n", e.master_num, e.node_num);
      int open = 3;
      STAGSOpenCloseNodes(static_cast<int>(i), 1, d, &open);
      std::fprintf(fp, "%d 1 %d %d 1 0 1 %d %d 1 0 $(G-6) \n", open, e.master_num, e.master_num,
                   e.node_num, e.node_num);
    }
    // The result of close is checked because buffered output may fail as late as that.
    if (!equiv.close()) {
      std::printf("WARNING: Failed to write equivalent file for sym. crack.\n");
      return 0;
    }
  }
  each_crack([&](OdcObject c, int slot) {
    if (is_shell_crack(c))
      OdcSendMsg(c, "writeSTAGSDesc", OdcPtrToArg(fp), slot,
                 OdcPtrToArg(const_cast<DgbRunSTAGS *>(run)),
                 OdcPtrToArg(const_cast<STAGSInpData *>(d)),
                 OdcPtrToArg(const_cast<int *>(&run->part_through_layer)), 0);
  });
  int tris = 0, quads = 0;
  AitGetNumShellElements(&tris, &quads);
  std::fprintf(fp, "%4d, %4d, %4d, %4d, %4d, 0, 0  $ (H-1) Element unit summary.\n", total_nodes,
               springs, 0, tris, quads);
  comment(fp, 3);
  // Clamps the point count to 0..DGB_STAGS_MAX_VALS so that curve stays inside the run's arrays.
  const int nv = run->num_vals < 0                    ? 0
                 : run->num_vals > DGB_STAGS_MAX_VALS ? DGB_STAGS_MAX_VALS
                                                      : run->num_vals;
  for (int m = 1; m <= num_mats; m++) {
    float young = 0, nu = 0, rho = 0;
    AitGetMatProps(m, &young, &nu, &rho);
    if (ep == 0) {
      std::fprintf(fp, "%3d  $ (I-1)\n", m);
      std::fprintf(fp, "%10.9e %10.9e  $ (I-2)\n", young, nu);
    } else {
      std::fprintf(fp, "%3d %3d 1 1 0  $ (I-1)\n", m, run->num_vals);
      std::fprintf(fp, "%10.9e %10.9e  $ (I-2)\n", young, nu);
      curve_check(run, young, true);
      curve(fp, run, nv);
    }
  }
  // Plane strain copies are numbered behind the ordinary materials: with 4 materials the second
  // copy is 6. The wall records below compute the same number.
  for (int i = 0; i < num_psn; i++) {
    float young = 0, nu = 0, rho = 0;
    AitGetMatProps(psn[static_cast<size_t>(i)].mat_slot, &young, &nu, &rho);
    if (ep == 0) {
      std::fprintf(fp, "%3d 0 0 0 0 1 $ (I-1)\n", num_mats + i + 1);
      std::fprintf(fp, "%10.9e %10.9e  $ (I-2)\n", young, nu);
    } else {
      std::fprintf(fp, "%3d %3d 1 1 0 1 $ (I-1)\n", num_mats + i + 1, run->num_vals);
      std::fprintf(fp, "%10.9e %10.9e  $ (I-2)\n", young, nu);
      curve_check(run, young, false);
      curve(fp, run, nv);
    }
  }
  // Rivet tables come first and then the adhesive ones by rising node number; joint_records counts
  // on this order.
  int t = 0;
  for (const RivetConfig &r : rivets)
    tables(fp, r.rivet_num, 0, &t);
  for (aitNode nd = 1; nd <= n; nd++) {
    int prop = -1;
    if (AitNodeRivetOpt(nd) == 3 && AitGetAdhPropNum(nd, &prop) == 1 && spring_type_of(prop) == 1)
      tables(fp, prop, nd, &t);
  }
  std::fprintf(fp, "$ (J-x)\n");
  int w = 0;
  for (const WallConfig &wall : entries<WallConfig>(deck.walls)) {
    w++;
    std::fprintf(fp, ep != 0 ? "%3d, 1, 1, 5  $ (K-1)\n" : "%3d, 1, 1  $ (K-1)\n", w);
    float thick = 0, ecc = 0;
    aitMat m = 0;
    int conn_opt = 0, geo = 0;
    AitGetGeomProps(wall.elem, &thick, &ecc, &m, &conn_opt, &geo);
    int deck_mat = m;
    // A nonzero geo asks for the plane strain copy of the material. Without one an error is
    // printed and the wall keeps the ordinary number, so the deck goes on.
    if (geo != 0) {
      int found = 0;
      for (int i = 0; i < num_psn && !found; i++)
        if (psn[static_cast<size_t>(i)].mat_slot == m)
          found = num_mats + i + 1;
      if (found)
        deck_mat = found;
      else
        std::printf("ERROR: cannot produce plane strain material. \n");
    }
    std::fprintf(fp, "%3d, %10.9e, 0.0, 1  $ (K-2)\n", deck_mat, thick);
  }
  std::fprintf(fp, "$ (L-x)\n");
  comment(fp, 4);
  for (const char *r : {"M", "N", "O", "P", "Q", "R"})
    std::fprintf(fp, "$ (%s-x)\n", r);
  comment(fp, 5);
  comment(fp, 6);
  // Analysis nodes come first, then the extra nodes in the order of their number blocks. Crack
  // copies are written with their fixities released so that the two faces can part.
  for (aitNode nd = 1; nd <= n; nd++) {
    aitNode num = 0;
    AitGetNodeNum(nd, &num);
    node_record(fp, {static_cast<int>(num), nd, true, true, false}, run);
  }
  for (const ExtraNodes &e : x.free)
    node_record(fp, {e.node_num, e.master_num, false, false, false}, run);
  for (const ExtraNodes &e : x.master)
    node_record(fp, {e.node_num, e.master_num, false, true, false}, run);
  for (const ExtraNodes &e : x.crack)
    node_record(fp, {e.node_num, e.master_num, false, true, true}, run);
  for (const ExtraNodes &e : x.scrk)
    node_record(fp, {e.node_num, e.master_num, false, true, true}, run);
  comment(fp, 7);
  if (!joint_records(fp, run, num_rivets))
    return 0;
  int ne = 0;
  AitGetNumElements(&ne);
  // Triangles are written before quadrilaterals and pentagons, following the order of the counts
  // in the H-1 record.
  for (int pass = 0; pass < 2; pass++)
    for (aitElem el = 1; el <= ne; el++) {
      // The start value -1 stands for no topology, so an element whose query writes nothing is
      // skipped in both passes.
      AitCoreTopologyType ct = static_cast<AitCoreTopologyType>(-1);
      AitGetCoreTopology(el, &ct);
      const bool take =
          pass == 0 ? ct == aitTRIANGLE : ct == aitQUADRILATERAL || ct == aitPENTAGONAL;
      if (take && !element_record(fp, el, d, x, gnl, ep))
        return 0;
    }
  comment(fp, 8);
  // Option 2 ties the patterns by least-squares constraints in the load section instead of by
  // elements, so the U-1 record has to announce their number.
  const bool lsq = run->rivet_pattern && run->rivet_ptn_opt == 2;
  if (lsq) {
    int count = 0;
    AitGetNumLeastSquare(&count);
    std::fprintf(fp, "1, 0, 0, 0, 0, 0, %5d  $ (U-1)\n", count);
  } else {
    std::fprintf(fp, "1, 0, 0  $ (U-1)\n");
  }
  ait_writeSTAGSLoads(fp, load_system, springs);
  if (lsq)
    for (aitNode p = 1; p <= n; p++) {
      if (AitNodeRivetOpt(p) != 2)
        continue;
      least_squares(fp, p, false);
      // The partner end gets constraints of its own unless it is a rivet node, which this loop
      // reaches by itself.
      const aitNode r = partner(p);
      if (partner_not_rivet(r))
        least_squares(fp, r, true);
    }
  std::fprintf(fp, "0 0 0 0 0 0 0  $ (V-1), print no element unit data\n");
  return 1;
}
