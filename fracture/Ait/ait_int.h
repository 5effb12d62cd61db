#ifndef AIT_INT_H
#define AIT_INT_H

// What the files of the analysis interface share: the module state and small helpers.

#include "Ait/ait.h"
#include "Sas/sas_defs.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

struct AitModule {
  aitNodeMapping *nodes; ///< 1..num_nodes
  long num_nodes;
  aitElemMapping *elems; ///< 1..num_elems
  long num_elems;
  int interp_order;
  int conn_flag;
  int num_dof;
  int num_tri, num_quad;
  int num_brick, num_wedge, num_pyramid, num_tet;
  aitMode last_mode;
  elcHandle *init_mesh;
  int init_held;
  /// Node numbers of each mesh entity in number order, built once per node table.
  std::unordered_map<const void *, std::vector<aitNode>> *by_top;
};
extern AitModule ait;

/// Node and element numbers within the tables.
inline bool
ait_node_ok(aitNode node)
{
  return node >= 1 && node <= ait.num_nodes;
}
inline bool
ait_elem_ok(aitElem elem)
{
  return elem >= 1 && elem <= ait.num_elems;
}

/// Frees a record of the program allocator; null is ignored.
void ait_free(void *p);

inline Sas_arg
ait_a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}
inline long
ait_n(const char *r)
{
  return static_cast<long>(reinterpret_cast<intptr_t>(r));
}

/// The geometry-level parent of a mesh vertex, edge or face (type MODEL when none).
sasTopEntity ait_parent_of_vertex(Vertex *v);
sasTopEntity ait_parent_of_edge(Edge *e);
sasTopEntity ait_parent_of_face(Face *f);
/// The group-property key of a geometry face and one of its layers.
int ait_face_gp(Face *geo_face);
int ait_face_layer(Face *geo_face, int layer, struct gasLP *lp);
/// The nodes on one mesh entity, in number order (empty when none).
const std::vector<aitNode> &ait_nodes_on(const void *top);
void ait_index_nodes(void);
void ait_drop_index(void);
/// Makes a level current for the life of the object and gives the caller's level back.
class AitOnLevel {
public:
  explicit AitOnLevel(M_sub_type level)
  {
    redPushModel();
    red_setmodel(level);
  }
  ~AitOnLevel()
  {
    redPopModel();
  }
  AitOnLevel(const AitOnLevel &) = delete;
  AitOnLevel &operator=(const AitOnLevel &) = delete;
};

/// The distinct faces around an edge or vertex of the current level, in the kernel's order;
/// none for other kinds.
std::vector<Face *> ait_faces_around(const sasTopEntity &p);
/// Bounded walks over the rings of the current model.
std::vector<Vertex *> ait_mesh_vertices(void);
std::vector<Edge *> ait_mesh_edges(void);
std::vector<Face *> ait_mesh_faces(void);
/// Loop-ordered uses of a loop use.
std::vector<Edgeuse *> ait_loop_edgeuses(Loopuse *lu);
/// The loop position of the side an element face's node and edge lists start at: that of the
/// front side of a quadratic triangle standing on a crack front (one whose edges carry no
/// kinematic condition, which the per-edge lists give in loop order), else 0.
int ait_front_side_start(Face *f);
/// Whether no edge of the uses lies on a model edge with a kinematic condition.
bool ait_kinematic_free_edges(const std::vector<Edgeuse *> &eus);

/// The int entries of a list, in order.
std::vector<int> ait_list_ints(lstHandle list);

/// A text file written under "name.tmp" beside its name and renamed when closed; a file whose
/// writing failed is removed instead. The destructor closes a file still open.
class AitOutFile {
public:
  AitOutFile() = default;
  ~AitOutFile();
  AitOutFile(const AitOutFile &) = delete;
  AitOutFile &operator=(const AitOutFile &) = delete;
  /// Opens "base.ext" (composed name below 80 characters); 1, or 0 with *fp null.
  int open(const char *base, const char *ext, FILE **fp);
  /// 1 when every write went through and the file has its name; 0 also when none is open.
  int close();

private:
  FILE *fp_ = nullptr;
  std::string target_, temp_;
};

/// The selected edge loads of an element (CPLRElemEdgeBCs) as records.
std::vector<eBC> ait_elem_edge_loads(aitElem elem);
/// The STAGS number of the element from the current analysis object (0 without one).
int ait_stag_el_num(aitElem elem);
/// The analysis part of an analysis object; null for none.
AnalysisPart *ait_ao_part(OdcObject obj);
/// The coupler model of the object (selector "defineCplrModel"); 1 when every file was written.
int ait_define_cplr_model(OdcObject ao, const DgbRunSTAGS *run, const STAGSInpData *sel);
/// The size of the wall list.
int ait_num_walls(void);
/// "getSolution" of the current STAGS analysis object: the picked response file read into the
/// tables and the shell cracks; 1 when its "cpEND" was reached.
int ait_get_solution(AnalysisPart *ao);

/// The clock GetCurTimeSecs reads (null: the system clock); for tests.
void ait_set_clock(time_t (*clock)(time_t *));

#endif
