#ifndef ZR_TRN_ANSYS_H
#define ZR_TRN_ANSYS_H

// What the ANSYS archive reader of the modeler shares with its tests: the base name of the
// input, from which the translation's further files are named, and the material files.

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zr_trn::ansys {

/// The translators' element record: nodes in ANSYS order, material, kind (its node count,
/// 0 undecided, -1 rejected; 1 triangle, 2 quadrilateral among surface elements), element
/// number, orientation flavour and a bounding box this reader does not use.
struct ElemInfo {
  int n[20];
  int mat;
  int type;
  int num;
  int flavor;
  double max[3];
  double min[3];
};
/// A node: its number (-1 an unused slot) and coordinates.
struct NodeInfo {
  int node;
  double x, y, z;
};

using NodeTable = std::map<int, NodeInfo>;

/// What one translation gathers: the solid elements (kinds 4, 5, 6, 8, 10, 13, 15, 20, nodes in
/// the order the reader settles, flavour set when the connectivity file is written) and the
/// surface elements (1 triangle, 2 quadrilateral).
struct Mesh {
  NodeTable nodes;
  std::vector<ElemInfo> solids;
  std::vector<ElemInfo> surfaces;
  std::map<int, int> elem_type; // type-set number -> ANSYS element type
  std::set<int> not_translated;
};

/// The path split at every "."; the first piece kept and every further piece except one that
/// is exactly "cdb" appended again after a ".": part.cdb gives part, run.b.cdb run.b.
std::string base_name(const char *fcdb);

/// Reads the MPTEMP and MPDATA tables of the archive file fdi (from its start) and writes one
/// material file "<base>_mat_<k>" per material, k counting materials in the order of their
/// first MPDATA record, every property on the material's common list of temperatures. Answers
/// the number of files written; a table that does not fit its counts writes none (the reason
/// printed).
int write_materials(FILE *fdi, const std::string &base);

/// Reads the temperatures (BFUNIF, BF), displacements (D), forces (F) and face pressures (SFE)
/// of the archive file fdi and writes those it holds as the result-mesh files "<base>_temp.mrp",
/// "<base>_disp.mrp", "<base>_force.mrp" and "<base>_sfe.mrp" over the translated mesh m.
/// Records that cannot be read are left out and a mesh with nodes lacking a node record writes
/// no load file, each with a message; 0 (with a message) only when a file cannot be written.
int write_loads(FILE *fdi, const std::string &base, const Mesh &m);

/// True when every node of every solid element has a node record and every kind has a type
/// code of the result-mesh file (else false with the reason printed).
bool mesh_fits(const Mesh &m);
/// The element block (element position from 1, material, type code, node count and nodes in
/// the order of the element's flavour) and the node block of a result-mesh file over m.
void mesh_blocks(std::string &out, const Mesh &m);
/// Prints "Saving <what> to mrp file: <name>" and writes the text to a file beside name,
/// renamed into place: true, or false with a message and no file.
bool save_mrp(const std::string &name, const std::string &text, const char *what);

/// A nodal stress (stress set) or displacement listing as the result-mesh file result over m;
/// count_missing reports gaps in the stress listing's numbering. 1 when written, 0 when the
/// listing cannot be opened, m has no solid that fits, or the file could not be written.
int convert_listing(const std::string &listing,
                    const std::string &result,
                    const Mesh &m,
                    bool stress,
                    bool count_missing);
/// The nodal stress listing "<fbase>.str" as the result-mesh file "<fbase>_res_str.mrp" over m,
/// mid-side nodes without values averaged from the corners of their edge: 1 when written, 0
/// when there is no listing or the file could not be written.
int Trn_AnsysStress(const char *fbase, const Mesh &m);
/// The nodal displacement listing "<fbase>.dsp" as "<fbase>_res_dsp.mrp": 1 or 0 as above.
int Trn_AnsysDisplacement(const char *fbase, const Mesh &m);

} // namespace zr_trn::ansys

#endif
