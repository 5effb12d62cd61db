#ifndef RED_INT_H
#define RED_INT_H

// Shared by the files of the topology kernel (and its variant in the modeler) only: the pools,
// the model ring and the current model.

#include "Red/red_defs.h"

#include <cstddef>
#include <string>

/// A packet of descriptors; the descriptors follow the header in the same block.
typedef struct _pkt_header {
  struct _pkt_header *next, *last; ///< packets in allocation order
  int size;                        ///< descriptors in the packet
} Pkt_header;

/// The view of a free descriptor: the free list runs through the field after the id.
typedef struct _pkt_item {
  int32_t cnt;
  struct _pkt_item *nxt_item;
} Pkt_item;

/// The pool of one kind.
typedef struct _header_list {
  Pkt_header *list_head, *list_tail;
  Pkt_item *free_ptr; ///< top of the free list
  int alloc;          ///< descriptors per packet
  int item_size;      ///< bytes of one descriptor in memory
  int cur_cnt;        ///< ids handed out so far: the highest id of the kind
} Header_list;

/// Id table of one kind: list[id] is the descriptor in use with that id, null while the id is
/// free; slot 0 is never used.
typedef struct _va_head {
  int list_size;
  char **list;
} Va_header;

/// Cursors of the iteration over models and, per model level 1 to 5 (slot 0 unused), over
/// regions, faces, edges and vertices.
struct RedCursors {
  Model *m;
  Region *r[6];
  Face *f[6];
  Edge *e[6];
  Vertex *v[6];
};

/// State of the kernel shared by its files.
struct RedState {
  Header_list *list;                 ///< the eleven pools in Desc_type order, null until used
  Va_header va_lists[RED_NUM_KINDS]; ///< the eleven id tables
  Red_head head;                     ///< entry of the model ring, null when no model exists
  Model *curr_model;                 ///< null when the database is empty
  unsigned curqlev;                  ///< query level 0 to 9
  RedCursors cur;                    ///< cleared with the model ring: they point into it
};
extern RedState red_st;

/// Descriptors per packet, by kind.
inline constexpr int red_pkt_alloc[RED_NUM_KINDS] = {5, 10, 10, 20, 20, 50, 50, 100, 100, 200, 200};
/// Bytes of one descriptor of each kind in the files: the 32-bit layout, whatever the
/// in-memory descriptors take.
inline constexpr int red_file_item_size[RED_NUM_KINDS] = {36, 24, 32, 20, 20, 20,
                                                          20, 36, 36, 44, 28};

/// Adds one packet to a pool: ids cur_cnt+1 to cur_cnt+alloc, pushed so that the highest is
/// handed out first; the id table grows by alloc null slots.
void red_mm_alloc(Header_list *head, Va_header *va_head);
/// Frees every packet of a pool and empties its packet and free lists.
void red_mem_free(Header_list *head);
/// The first descriptor of a packet.
char *red_pkt_items(Pkt_header *pkt);
/// The longest walk the pools allow: one step per descriptor of every kind, plus one. No ring
/// or radial cycle of a consistent model is longer, so it bounds every walk of a damaged one.
inline long
red_walk_limit(void)
{
  long n = 1;
  if (red_st.list)
    for (int k = 0; k < RED_NUM_KINDS; k++)
      n += red_st.list[k].cur_cnt;
  return n;
}
/// Whether the kind is one of the eleven.
inline bool
red_valid_kind(int kind)
{
  return kind >= MODEL && kind <= VERTEXUSE;
}

/// Capacity of the model stack (0 before the first push); for the kernel's tests.
int red_model_stack_capacity(void);
/// Entries on the model stack; for the kernel's tests.
int red_model_stack_depth(void);

/// Invariant groups of red_verify_report.
enum : unsigned {
  RED_VERIFY_RINGS = 0x01,       ///< every ring closed (x.next.last == x), owners and kinds
  RED_VERIFY_MODEL_RINGS = 0x02, ///< faces, loops, edges, vertices in their model's rings
  RED_VERIFY_MATES = 0x04,       ///< face, loop and edge use mates, opposite orientations
  RED_VERIFY_RADIAL = 0x08,      ///< symmetric radial pairing, closed mate-radial cycles
  RED_VERIFY_VERTEX_USES = 0x10, ///< back links of vertex uses, runs per edge in use rings
  RED_VERIFY_LOOP_ENTRY = 0x20,  ///< a loop's llu_ptr lies on its face's first face use
  RED_VERIFY_IDS = 0x40,         ///< no negative or stale id on a reachable descriptor
  RED_VERIFY_ALL = 0x7f,
  /// Every descriptor in use is reached from a model, every ring member from a shell.
  RED_VERIFY_COMPLETE = 0x80
};
/// One line per broken invariant of the groups in checks, at most max_lines of them; "" when
/// the kernel keeps them all. Bounded by the pools' counts whatever the links hold.
std::string red_verify_report(unsigned checks, int max_lines);

// ---- Bodies shared by the configurations' own forms of the face maker and shell flood ----

/// What the face maker has built before it decides about a new region: the face, its loop,
/// its two uses and the shell its boundary lies in.
struct RedNewFace {
  Face *f;
  Loop *l;
  Faceuse *fu1, *fu2;
  Shell *s;
};
/// Checks the edge list (red_i_el; information NO_MF_OKDATA and 0 when it does not form a
/// closed loop) and makes the face, its loop, both uses, the edge and vertex uses of listed
/// wire edges, all linked and with their attribute records. The face uses join no shell yet.
int red_mf_build(int n,
                 Edge **e_list,
                 Face **f_list,
                 Orient *f_orients,
                 Orient *e_orients,
                 Orient newf_orient,
                 RedNewFace *nf);
/// Ends the face maker: when the face encloses a volume a new region (last of the model's) and
/// shell take the second face use and both shells' rings are rebuilt; otherwise both uses join
/// the boundary's shell. *newr and *news get what was made, or null.
void red_mf_settle(const RedNewFace &nf, bool encloses, Region **newr, Shell **news);

/// Optional tracing of the face-use flood on standard output.
struct RedFloodTrace {
  void (*enter)(Faceuse *fu);
  void (*adjacent)(Faceuse *adj, Edgeuse *eu);
};
/// The face-use flood of a shell (trace may be null): mark_flag 1 marks unmarked uses, 0
/// unmarks marked ones; each visited use is linked into s's ring when s is given.
void red_fu_flood(Faceuse *fu, Shell *s, int mark_flag, const RedFloodTrace *trace);
/// The enclosure test of a new face over red_fu_flood: 1 when its two uses are no longer
/// joined, with the reached side left marked; 0 with every mark cleared.
int red_fu_enclose(Face *newf, Shell *s, const RedFloodTrace *trace);

#endif
