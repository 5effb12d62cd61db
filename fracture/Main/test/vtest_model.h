#ifndef MAIN_VTEST_MODEL_H
#define MAIN_VTEST_MODEL_H

// Steps of the scripted runs that look into the running program's model rather than at its
// window: the volume meshes of the regions, the soundness of the levels, and the lines the
// program has echoed. Each answers with an empty text when the model is as the step says, else
// with what it found.

#include <string>

/// "volumes <kind> ...": one kind per region of the subdomain level but the outer one, in the
/// level's order: "none" (no volume mesh), "hex" (hexahedra only), "wedge" (wedges only),
/// "swept" (hexahedra and wedges) or "tet" (tetrahedra, with pyramids on quadrilateral faces).
/// Every meshed region's elements have a positive Jacobian at each Gauss point, fill the volume its
/// faces enclose and match its surface mesh.
std::string vtest_volumes(const std::string &kinds);

/// "sound": the topology of every level and the links between the levels are consistent.
std::string vtest_sound(void);

/// "echoed <line>": the echo file at path holds the line among what was written to it since
/// the last echoed step that held.
std::string vtest_echoed(const std::string &path, const std::string &line);

#endif
