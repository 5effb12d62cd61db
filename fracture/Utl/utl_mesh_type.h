#ifndef UTL_MESH_TYPE_H
#define UTL_MESH_TYPE_H

// The element type codes every layer shares: the mesh-level records of the kernel and the
// attributes hold them, the element library gives each its class and node count.

/// Element type code; stored in files and mesh records, so the values never change.
enum Mesh_type : int {
  NO_ELEMENT = 0,
  L2 = 1,
  T3 = 2,
  Q4 = 3,
  T6 = 4,
  Q8 = 5,
  T6F = 6,
  Q8F = 7,
  QT5 = 8,
  B8 = 9,
  B20 = 10,
  B27 = 11,
  W6 = 12,
  W15 = 13,
  W18 = 14,
  P5 = 15,
  P13 = 16,
  P14 = 17,
  T4 = 18,
  T10 = 19
};
static_assert(sizeof(Mesh_type) == 4, "type codes are stored as 32-bit ints");

/// The code of a surface element (mesh face) and of a volume element (mesh region).
using Mesh_f_type = Mesh_type;
using Mesh_r_type = Mesh_type;

#endif
