#ifndef MSH_GEN2D_H
#define MSH_GEN2D_H

// Structured grids over a face's parameter plane from the nodes already on its boundary, with
// the element records over them. Pure functions: they check nothing and allocate nothing; the
// caller sizes the grid and the records from the counts of the loop and the element kind.

struct vertex_desc;

/// One grid point: its u and v, and the vertex it stands for (null for generated points).
struct GeoPnt {
  float x, y;
  vertex_desc *vt;
};

/// Element records in Conn: the node count (3, 4, 6 or 8) then that many grid indices.
/// elem_type is 3, 4, 6 or 8 nodes; itri_opt 1/2 fixed diagonal, 3 alternating, 4 shorter.

/// Four-sided map of nn x nm points by transfinite interpolation of the 2(nn-1)+2(nm-1) loop.
void msh_transfin(
    const GeoPnt *def_nds, int nn, int nm, int elem_type, int itri_opt, GeoPnt *pt, int *Conn);
/// msh_transfin in triangles (elem_type 3 or 6) with the cells along one side kept whole as
/// quadrilaterals of the same order, 4 or 8 nodes (whole_side 0 row 0, 1 column nn-1, 2 row
/// nm-1, 3 column 0; any other value keeps none): the number of records written, of at most 9
/// ints each.
int msh_transfin_whole_side(const GeoPnt *def_nds,
                            int nn,
                            int nm,
                            int elem_type,
                            int itri_opt,
                            int whole_side,
                            GeoPnt *pt,
                            int *Conn);
/// The same by lofting between columns 0 and nn-1 (idir 0) or rows 0 and nm-1 (else), the
/// first element weight times the last.
void msh_lofting(const GeoPnt *def_nds,
                 int nn,
                 int nm,
                 int idir,
                 float weight,
                 int elem_type,
                 int itri_opt,
                 GeoPnt *pt,
                 int *Conn);
/// Three-sided map whose row 0 collapses into the apex (def_nds[0]), 2(nm-1)+(nn-1) loop nodes.
void msh_trsfncoll(
    const GeoPnt *def_nds, int nn, int nm, int elem_type, int itri_opt, GeoPnt *pt, int *Conn);
/// The same by lofting each column from the apex.
void msh_loftcoll(const GeoPnt *def_nds,
                  int nn,
                  int nm,
                  float weight,
                  int elem_type,
                  int itri_opt,
                  GeoPnt *pt,
                  int *Conn);
/// Three-sided map with no_node - 1 segments on each side (3(no_node-1) loop nodes) on a grid of
/// no_node^2 slots, (j, k) at j*no_node + k; slots with j + k > no_node - 1 stay untouched.
void msh_trimap(const GeoPnt *def_nds, int no_node, int elem_type, GeoPnt *pt, int *Conn);

// Triangle-list mesher: an advancing front over given points inside a closed list of edges.
// One edge list at a time (module-wide cursors). Rows of the list are (I, J, flag): flag 1 an
// open front edge with the region on its right, 0 closed; the list ends at a row starting -1.

typedef int *ivector;
typedef ivector *imatrix;

/// m zero-filled rows of n ints from the program allocator; null when an allocation fails.
imatrix imatalloc(int m, int n);
/// Frees the m rows, then the row array.
void imatfree(imatrix mat, int m);

/// Starts an empty list of capacity Maxsize rows (the end marker included).
void msh_el_init(int Maxsize, imatrix List);
/// Appends (I, J, Bflg); 1, else 0 with the list unchanged when it already holds Maxsize - 1.
int msh_el_aedge(int I, int J, int Bflg, imatrix List);
/// Rewinds the scan over all edges.
void msh_el_top(void);
/// Puts the front scan on the first row of flag 1 or 3 (or the end marker).
void msh_boun_top(imatrix List);
/// The next open front edge and its row; I = J = -1 at the end marker.
void msh_el_gboun(int *I, int *J, int *Indx, imatrix List);
/// The next edge of any flag; I = J = -1 at the end marker.
void msh_el_gedge(int *I, int *J, int *Indx, int *Bflg, imatrix List);
/// Closes row Indx when it is open; other flags stay.
void msh_el_kboun(int Indx, imatrix List);

/// (yJ - yI)(xK - xI) - (xJ - xI)(yK - yI): positive when K is right of I->J.
double msh_xprod(int I, int J, int K, const GeoPnt *Coords);
/// (J - I) . (K - I).
double msh_dprod(int I, int J, int K, const GeoPnt *Coords);
/// The angle at K between I and J in radians (cosine capped at 1).
double msh_angle(int I, int J, int K, const GeoPnt *Coords);
/// 1 when segment I1-I2 properly crosses J1-J2; shared ends, touching and collinear give 0.
int msh_cross(int I1, int I2, int J1, int J2, const GeoPnt *Coords);
/// The distance between I and J.
double msh_dista(int I, int J, const GeoPnt *Coords);

/// Triangulates the front of Elist over Nnodes points into Conn (triples, clockwise when the
/// region is right of the front); with Checkdist 1 no side longer than Maxside. 1, else 0 when a
/// front edge finds no apex or the edge list is full (*Nelem then counts the triangles written).
int msh_tri_mesh(imatrix Elist,
                 GeoPnt *Coords,
                 int Nnodes,
                 int *Conn,
                 int *Nelem,
                 double Maxside,
                 int Checkdist);
/// Five Laplacian passes over the points n_segs and above; the first n_segs stay.
void msh_tri_smooth(int n_node, int n_elem, int n_segs, GeoPnt *coords, const int *conn);

#endif
