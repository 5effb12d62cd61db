#ifndef GBL_TULIO_H
#define GBL_TULIO_H

// The solver's command file written from the analysis interface: domains with their materials,
// the rotation load, nodes, elements, crack-front edges and, for every node of every outer
// element, one boundary record per axis whose code says what is prescribed there.

#include "Ait/ait.h"
#include "Gas/gas_mp.h"

/// One element about a node in the code table.
struct gblTulList {
  aitElem el;
  int local;          ///< the surface condition that flagged it is in the element frame
  aitBoolean flag[3]; ///< this element carries the node's prescribed displacement per axis
  Ait3DVect norm;     ///< the element's unit normal at the node
};

/// The boundary codes of one analysis node; the table has N + 1 records (0 unused).
struct TulCodes {
  aitBoolean bc_flag[3];
  float disp_val[3];
  int num_incid;
  gblTulList *el_list; ///< num_incid entries, owned by the record (utl_free)
};

/// The node-order tables, rows by element kind (0 T3, 1 Q4, 2 T6, 3 Q8).
extern const int gbl_tul_stagger[4][8];
extern const int gbl_tul_cw_from_ccw[4][8];
extern const int gbl_tul_bc_order[4][8];

/// Writes the deck for the current mesh to the bound record stream (0 linear, 1 quadratic
/// elements); 1 when written, 0 when refused, in which case nothing was written.
int gbl_writetul(int quad_flag);
/// Menu command: 2 (cancel) returns 1 at once; an empty model 0; otherwise the output prompt for
/// a ".tul" file and the writer's result (0 when no file was opened).
int gbl_output_tul(int quad_flag);
/// The 6 x 6 compliance of an orthotropic material and the rotation angles of its frame.
void gbl_tulio_ortho_compliance(gasMatProps mat, float compliance[6][6], float angles[3]);
/// Fills the code table (N + 1 records); 1, or 0 when the elements about a node cannot be listed.
int gbl_DefineTulCode(TulCodes *codes);
/// One thousandth of the mean corner-to-corner edge length; 1, 8 for a corner node out of
/// range, 0 when a corner's coordinates cannot be fetched.
int gbl_GetTulElemTolerance(const int *conn, int num_nodes, double *tol);
/// Gives the element the node's prescribed displacement along an edge when its normal at the
/// first node matches that of an element already carrying it.
void gbl_CheckEdgeCode(TulCodes *codes,
                       aitElem elem,
                       int axis,
                       aitNode first,
                       aitNode second,
                       aitNode third,
                       int num_nodes,
                       double tol);
/// Code character and value of one node, element and axis; returns 1.
int
gbl_GetTulDispCode(TulCodes *codes, aitElem elem, aitNode node, int axis, char *code, float *value);

#endif
