#ifndef GBL_FEM_DECK_H
#define GBL_FEM_DECK_H

// Records of an assembled finite-element model as the deck converters hold it: the coordinate
// systems of the FE model and the nodes, elements, materials, conditions and groups read back
// from a neutral FE file. Plain records; each converter owns its arrays of them.

/// One coordinate system of the assembled FE model.
struct CoordSys {
  char name[32];            ///< name of the simulation-table coordinate system
  int cs_num;               ///< its key in the simulation table
  int cs_type;              ///< 0 Cartesian, 1 cylindrical, 2 spherical
  float origin[3];          ///< origin
  float local[9];           ///< three axis vectors as rows: first, second direction, first x second
  float trans[3][3];        ///< columns are the normalised rows of local
  float alpha, beta, gamma; ///< rotation angles
  int entity_type;          ///< -1
  void *entity;             ///< none
  float angles[3];          ///< not set by the assembly
};

/// One node of a deck model.
struct ElemNode {
  int id;         ///< node number as read
  float coord[3]; ///< x, y, z
};

/// One element of a deck model.
struct Elem {
  int id;        ///< element number as read (offset by earlier files of the same conversion)
  int elem_type; ///< position of the kind name in the converter's kind table, 0 to 11
  int mat_num;   ///< set (material) number
  int num_nodes; ///< node count as read
  int nodes[20]; ///< 0-based node numbers
};

/// One material of a deck model; the converter owns name.
struct Material {
  int id;
  char *name;
  int nprop;
  char prop_label[30][40];
  float props[30];
};

/// One displacement condition: an axis letter 'x', 'y', 'z' with its value in disp[0], or 'n'
/// with the constraint normal in disp and a second vector in fvec.
struct DispBC {
  int node;
  char comp;
  float disp[3];
  float fvec[3];
};

/// One nodal force: an axis letter with its value in force[0], or 'n' with three components.
struct ForceBC {
  int node;
  char comp;
  float force[3];
};

/// Pressure (ptype 0) or traction (ptype 1) on one face of one element; comp[k] == 3 marks a
/// given component, its value is press[0][k].
struct PressBC {
  int cs_num;       ///< not used
  int element;      ///< element number
  int element_type; ///< kind of that element
  int ptype;        ///< 0 pressure, 1 traction
  int type;         ///< not used
  int type_id;      ///< face number of the neutral file
  int eflag;        ///< not used
  int num_nodes;    ///< not used
  int comp[6];
  float press[4][6];
};

/// Body loads; type 0: data holds one nodal temperature per node.
struct BodyForceBC {
  int type;
  float *data;
};

/// A named node group (type 0) or element group (type 1) with cnt ids.
struct Group {
  char name[32];
  int type;
  int cnt;
  int *id;
};

#endif
