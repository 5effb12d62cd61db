// Questions the assembly asks the mesh model: normals and shortest edges at element nodes,
// approach vectors at nodes, positions and uses of nodes in elements, loops over nodes and
// uses, and which side of an element faces which region. They only read the model.
//
// Region 0 is the exterior; an element's side A and side B regions are those of its
// "cd_element_regions" record. Positions are 1-based positions in an element's node list.
#pragma once

/// Unit normal of (Q - P) x (P - C) and the smaller of |Q - P|, |R - P|, with P the node at
/// position, Q and R its predecessor and successor in the counter-clockwise boundary cycle and
/// C the element's centroid. A zero normal is reported with a listing and halts the run.
void cd_normal_and_edge_at_node(int element, int position, double normal[3], double *edge);
/// Over all uses of the node: vector = unit(sum of the normals) times the smallest edge;
/// min_cosine = smallest |cos| between a use's normal and that unit vector (from 1). A node
/// without uses gives the zero vector and leaves min_cosine as it was.
void cd_vector_from_node(int node, double vector[3], double *min_cosine);
/// The last position of the element's node list holding the node; 0 when none.
void cd_find_position(int node, int element, int *position);

/// 1 when use lies in 1..total uses, with its element and position; else 0, nothing written.
int valid_use(int use, int *element, int *position);
/// Loop over the uses 1..total uses: start with cd_init_use_loop; cd_next_use gives 0 and
/// resets the cursor to 0 after the last use.
void cd_init_use_loop(int *cursor);
int cd_next_use(int *cursor, int *use, int *element, int *position);
/// Loop over the node numbers 1..node count, in use or not; 0 (node 0) after the last.
void cd_init_node_loop(int *cursor);
int cd_next_node(int *cursor, int *node);
/// The total number of node uses.
void cd_query_total_uses(int *count);

/// In use, with side A or side B the exterior.
int exterior_element(int element);
/// Not exterior_element.
int interior_element(int element);
/// The non-zero region of an exterior element (side A's when non-zero); -1 otherwise.
int region_el(int element);
/// +1 when region is the element's side A region, -1 when its side B region, else 0.
int region_orientation(int region, int element);
/// side = 0 not in use; 2 side B exterior; else 1 side A exterior; else 0.
void cd_get_bc_side(int element, int *side);
/// With s = cd_get_bc_side: s not 0 gives (3 - s, s); s = 0 gives (2, 1).
void cd_get_sides(int element, int *side, int *other_side);
/// In use and with a mate other than itself.
int crack_element(int element);
/// region not 0.
int interior_region(int region);

/// Some element using the node is interior.
int biregion_node(int node);
/// count = distinct regions (0 included) on both sides of the elements using the node; 1 when
/// count is above 2.
int multiregion_node(int node, int *count);

// Queries that no phase of a run calls.
/// Lists the crack elements with their mates, the crack nodes with type and mate, and the
/// count of nodes per crack type.
void cd_dump_crack(void);
/// indices[i] = the first position (1-based) of nodes[i] in the element, 0 when absent; the
/// result is the number found (0 for an element not defined).
int cd_find_shape_indices(int element, int count, const int *nodes, int *indices);
/// Checks every crack face: its mate returns to it, has the same kind, coincident nodes and
/// the opposite orientation; each fault is reported (counted). The result is the faults found.
int cd_check_crack_surface(void);
/// count = the node's uses; uses (may be null) receives their numbers in order. 0 (count 0)
/// for a node not in use.
int cd_node_uses(int node, int *count, int *uses);
