#ifndef RED_DEFS_H
#define RED_DEFS_H

// Topology kernel: the non-manifold radial-edge descriptors, their pools and id numbers, the
// ring of level models with its current model, and the generic make, kill and iteration of
// single descriptors. Every code below is stored as a 32-bit signed integer.

#include <cstdint>

/// The opaque attribute record of a descriptor; the kernel never looks inside.
typedef char *Attr_ptr;

enum desc_type : int32_t {
  MODEL = 0,
  REGION = 1,
  SHELL = 2,
  FACE = 3,
  LOOP = 4,
  EDGE = 5,
  VERTEX = 6,
  FACEUSE = 7,
  LOOPUSE = 8,
  EDGEUSE = 9,
  VERTEXUSE = 10
};
typedef desc_type Desc_type;

/// Number of descriptor kinds.
inline constexpr int RED_NUM_KINDS = 11;

enum orient_type : int32_t { UNSPECIFIED = 0, SAME = 1, OPPOSITE = 2, INSIDE = 3, OUTSIDE = 4 };
typedef orient_type Orient;

enum dir_type : int32_t { UNSP = 0, CW = 1, CCW = 2 };
typedef dir_type Direction;

/// The level numbering of the rest of the program.
enum _hchy_level : int32_t { GEO = 0, SDM = 1, SRG = 2, SDV = 3, MSH = 4 };
typedef _hchy_level Hchy_level;

/// The level as the kernel and the model attributes know it: Hchy_level + 1 for the five real
/// levels. A distinct type, so that the two numberings never mix silently.
enum m_sub_type : int32_t {
  GEN_MODEL = 0,
  GEO_MODEL = 1,
  SDM_MODEL = 2,
  SRG_MODEL = 3,
  SDV_MODEL = 4,
  MSH_MODEL = 5
};
typedef m_sub_type M_sub_type;

/// The step of every iterating query.
enum q_type : int32_t { FIRST = 0, LAST = 1, NEXT = 2, PREVIOUS = 3 };
typedef q_type Query_type;

typedef struct model_desc Model;
typedef struct region_desc Region;
typedef struct shell_desc Shell;
typedef struct face_desc Face;
typedef struct loop_desc Loop;
typedef struct edge_desc Edge;
typedef struct vertex_desc Vertex;
typedef struct faceuse_desc Faceuse;
typedef struct loopuse_desc Loopuse;
typedef struct edgeuse_desc Edgeuse;
typedef struct vertexuse_desc Vertexuse;

// Every descriptor starts with its id `cnt` (1-based per kind, positive in use, negated while
// free in its pool) followed by a link field; a "ring" is a circular doubly linked list whose
// owner holds one entry pointer (null when empty).

struct model_desc {
  int32_t cnt;
  Model *m_next, *m_last; ///< ring of all models
  Region *mr_ptr;         ///< entry of the model's regions
  Face *mf_ptr;           ///< entries of the rings of all faces, loops, edges, vertices
  Loop *ml_ptr;
  Edge *me_ptr;
  Vertex *mv_ptr;
  Attr_ptr a_ptr;
};

struct region_desc {
  int32_t cnt;
  Model *rm_ptr;
  Region *mr_next, *mr_last;
  Shell *rs_ptr; ///< entry of the region's shells
  Attr_ptr a_ptr;
};

struct shell_desc {
  int32_t cnt;
  Region *sr_ptr;
  Shell *rs_next, *rs_last;
  Attr_ptr a_ptr;
  Desc_type downptr; ///< FACEUSE: dwn.sfu_ptr; VERTEXUSE: dwn.svu_ptr; EDGEUSE: wires only
  union {
    Faceuse *sfu_ptr;
    Vertexuse *svu_ptr;
  } dwn;
  Edgeuse *dwn_seu_ptr; ///< entry of the shell's wire edge uses, or null
};

struct face_desc {
  int32_t cnt;
  Face *f_next, *f_last;
  Faceuse *ffu_ptr; ///< first face use; the face's loops are those of this use
  Attr_ptr a_ptr;
};

struct loop_desc {
  int32_t cnt;
  Loop *l_next, *l_last;
  Loopuse *llu_ptr; ///< the loop's use on the first face use of its face
  Attr_ptr a_ptr;
};

struct edge_desc {
  int32_t cnt;
  Edge *e_next, *e_last;
  Edgeuse *eeu_ptr; ///< entry of every walk around the edge
  Attr_ptr a_ptr;
};

struct vertex_desc {
  int32_t cnt;
  Vertex *v_next, *v_last;
  Vertexuse *vvu_ptr; ///< entry of the vertex's uses
  Attr_ptr a_ptr;
};

struct faceuse_desc {
  int32_t cnt;
  Shell *fus_ptr;
  Faceuse *sfu_next, *sfu_last;
  Faceuse *fufu_mate_ptr;
  Loopuse *fulu_ptr; ///< entry of this side's loop uses
  Orient orientation;
  Face *fuf_ptr;
  Attr_ptr a_ptr;
};

struct loopuse_desc {
  int32_t cnt;
  Faceuse *lufu_ptr;
  Loopuse *fulu_next, *fulu_last;
  Loopuse *lulu_mate_ptr;
  Loop *lul_ptr;
  Attr_ptr a_ptr;
  Desc_type downptr; ///< EDGEUSE: dwn.lueu_ptr; VERTEXUSE: dwn.luvu_ptr (vertex loop)
  union {
    Edgeuse *lueu_ptr;
    Vertexuse *luvu_ptr;
  } dwn;
};

struct edgeuse_desc {
  int32_t cnt;
  Vertexuse *euvu_ptr; ///< tail: the use runs from here to the next use's vertex
  Edgeuse *eueu_mate_ptr;
  Edge *eue_ptr;
  Attr_ptr a_ptr;
  Orient orientation;
  Desc_type upptr; ///< LOOPUSE: up.eulu_ptr; SHELL: up.eus_ptr (wire use)
  union {
    Shell *eus_ptr;
    Loopuse *eulu_ptr;
  } up;
  union {
    Edgeuse *lueu_cw;
    Edgeuse *seu_next;
  } fwd;
  union {
    Edgeuse *lueu_ccw;
    Edgeuse *seu_last;
  } bck;
  Edgeuse *eueu_radial_ptr; ///< null for wire uses
};

struct vertexuse_desc {
  int32_t cnt;
  Vertexuse *vu_next, *vu_last;
  Vertex *vuv_ptr;
  Attr_ptr a_ptr;
  Desc_type upptr; ///< SHELL: up.vus_ptr; LOOPUSE: up.vulu_ptr; EDGEUSE: up.vueu_ptr
  union {
    Shell *vus_ptr;
    Loopuse *vulu_ptr;
    Edgeuse *vueu_ptr;
  } up;
};

/// One variable that holds any descriptor.
union Addr_union {
  char *gen;
  Model *m;
  Region *r;
  Shell *s;
  Face *f;
  Loop *l;
  Edge *e;
  Vertex *v;
  Faceuse *fu;
  Loopuse *lu;
  Edgeuse *eu;
  Vertexuse *vu;
};

/// Entry of the ring of all models.
typedef struct red_head {
  Model *model;
} Red_head;

/// Hook slots that the attribute layer fills at every reset: att_instance gives a new
/// descriptor its attribute record (the value for a_ptr), att_delete releases a descriptor's
/// record before the descriptor is killed. Both are null until filled.
typedef Attr_ptr (*Red_att_instance)(Desc_type type, char *desc);
typedef void (*Red_att_delete)(Desc_type type, Attr_ptr attr);
extern Red_att_instance att_instance;
extern Red_att_delete att_delete;

// ---- Descriptors and pools ----

/// A descriptor of the kind from its pool, id set, every other field zero; the pools are
/// made on first use. Null for a kind outside the eleven. Used by red_make only.
char *red_desc_alloc(Desc_type dsc_type);
/// Returns a descriptor to its pool: id slot cleared, fields zeroed, id negated; the next
/// descriptor handed out of that kind is this one (last in, first out).
void red_desc_free(Desc_type dsc_type, char *addr);
/// Builds the eleven empty pools and id tables.
void red_mm_init(void);
/// Frees every packet and id table, forgets the pools and empties the model ring
/// (red_reset_model). Attribute records are not touched.
void red_mm_delete(void);
/// The descriptor in use with that id, or null (free id, id outside 1 to the highest issued,
/// kind outside the eleven, no pools).
char *red_get_address(int mark, Desc_type dsc_type);
/// The descriptor's id (cnt); 0 for a null descriptor or a kind outside 0 to 10.
int red_get_mark(char *addr, Desc_type dsc_type);
/// The number of ids issued for the kind (0 for a kind outside 0 to 10 or without pools): no
/// ring or list of that kind can hold more members, so it bounds every walk over them.
int red_pool_count(Desc_type dsc_type);
/// Releases the packets at the end of the pool whose descriptors are all free, as long as the
/// pool keeps at least cur_cnt ids: an edit taken back gives back the room it took as well.
void red_pool_trim(Desc_type dsc_type, int cur_cnt);

// ---- Models, levels and the current model ----

/// Makes m both the ring entry and the current model (the topology reader).
void red_setup_model(Model *m);
/// Forgets the model ring and the current model.
void red_reset_model(void);
/// Stores the current model (null when none) in *m.
void red_getcurrmodel(Model **m);
/// 1 when there is no current model, else 0.
int red_i_emptydb(void);
/// Sets the query level 0 to 9; above 9 the terminal report BAD_QUERY_LEVEL, level unchanged.
void red_set_qlevel(unsigned curr_level);

/// One new descriptor, after marking the model changed, the analysis type none and the
/// analysis interface invalid. Models become current and the ring entry; faces, loops, edges
/// and vertices become the entry of the current model's ring (null without a current model).
/// Other kinds join no ring. Null, with the warning WRNG_MK_DESC, for an unknown kind.
char *red_make(Desc_type type);
/// Frees one descriptor (its attribute must be released first), after marking the model
/// changed and the analysis type none; models, faces, loops, edges and vertices leave their
/// ring first. Killing the current model leaves no current model.
void red_kill(Desc_type type, char *addr);
/// Steps the iteration of models, or of the current model's regions, faces, edges or vertices
/// (one cursor per kind and level), and returns the descriptor there; null for an empty ring
/// (with "dll_query : empty list" on standard output) and for a kind that cannot be iterated.
char *red_g_b(Query_type q_type, Desc_type type);

/// Makes the model of that level current and the query level that level; warns
/// NOT_INITIALIZED without models and NO_SM_MODEL when no model has that level.
void red_setmodel(M_sub_type type);
/// 1 when a model of that level exists (red_setmodel would make it current), else 0; warns
/// nothing.
int red_has_level(M_sub_type type);
/// Saves the current model's level (GEN_MODEL without a current model) on the model stack.
void redPushModel(void);
/// Restores the level saved last (red_setmodel); nothing for an empty stack.
void redPopModel(void);

/// Brackets a switch of the current level: the level in force before is back at the end.
struct RedKeepLevel {
  RedKeepLevel()
  {
    redPushModel();
  }
  ~RedKeepLevel()
  {
    redPopModel();
  }
  RedKeepLevel(const RedKeepLevel &) = delete;
  RedKeepLevel &operator=(const RedKeepLevel &) = delete;
};

/// The level of a model as its attribute answers CHK_MODEL_TYPE; GEN_MODEL for a null model
/// or a model without attribute.
M_sub_type red_model_level(Model *m);

/// The attribute record of a region, face, edge or vertex descriptor; null for other kinds.
inline Attr_ptr
red_attr_of(Desc_type kind, char *d)
{
  switch (kind) {
  case REGION:
    return reinterpret_cast<Region *>(d)->a_ptr;
  case FACE:
    return reinterpret_cast<Face *>(d)->a_ptr;
  case EDGE:
    return reinterpret_cast<Edge *>(d)->a_ptr;
  case VERTEX:
    return reinterpret_cast<Vertex *>(d)->a_ptr;
  default:
    return nullptr;
  }
}

#endif
