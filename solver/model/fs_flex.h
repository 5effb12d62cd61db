// Flexibility sets as the command file and the crack faces define them: sets of element nodes
// (node uses) with a kind, a name and per-member load factors. Fixed capacities.
#pragma once

constexpr int FS_MAX_SETS = 1500;
constexpr int FS_MAX_SLOTS = 4500;
constexpr int FS_NAME_LENGTH = 20;

/// Empties every set (done when the model is finished).
void fs_init(void);
/// Creates a set of kind 1 (one amplitude) or 2 (three); set receives its number, 0 when it
/// cannot be created (reported). The name keeps its first 20 characters, blank padded.
void fs_new_flex_set(int *set, int kind, const char *name, int name_length);
/// Adds the use of node by element to the newest set with factor -1 (a load member: value).
/// Bad sets, full tables, unknown uses and duplicates are reported and nothing is added.
void fs_add_to_flex_set(int set, int node, int element);
void fs_add_to_load_flex_set(int set, int node, int element, double value);
/// flag = 1 once a member was offered to any set since the last reset.
void fs_flex_exist(int *flag);

int fs_valid_flex_set(int set);
int fs_valid_flex_member(int slot);
/// 1 for kind 1, 3 for kind 2, 0 for an invalid set.
int fs_get_flex_set_dim(int set);
/// The set's equation and dof numbers (dimension many); returns the dimension, 0 (reported)
/// for an invalid set.
int fs_get_flex_ids(int set, int eqns[3], int dofs[3]);
/// Stores the set's equation and dof numbers; 0 for an invalid set.
int fs_set_flex_ids(int set, const int eqns[3], const int dofs[3]);
/// The set's 20-character name (NUL-terminated); null for an invalid set.
const char *fs_get_flex_name(int set);
/// The factor of the use in the set: -1 for an ordinary member, the value for a load member.
/// 0 when the use is no member.
int fs_member_factor(int set, int use, double *factor);

void fs_init_flex_set_loop(int *cursor);
int fs_next_flex_set(int *cursor, int *set);
int fs_next_flex_set_data(int *cursor, int *set, int eqns[3], int dofs[3], int *dim);
void fs_init_flex_member_loop(int *cursor, int set);
int fs_next_flex_member_data(int *cursor, int *use, int *node, int *element, int *position);
int fs_next_flex_member(int *cursor, int *use);
/// How often use is a member of set.
int fs_occurrence_count(int set, int use);

/// Builds the master and slave tables: within a set, every use of one node is tied to the
/// first of them met in the member list.
void fs_master_flex_use(void);
int is_flex_use(int use);
/// The use itself for a master, its master for a slave, else 0.
int get_master_flex_use(int use);

/// One set named "crack" of kind per pair of coincident crack-face or crack-edge nodes.
void cd_flex_cracks(int kind);

/// True for codes 4 and 5, the prescribed tractions.
int fixed_traction_code(int code);
/// Prints the "FLEX SET SUMMARY" listing of every set and its members.
void fs_show(void);

/// Load case of set's amplitude axis: 2 for the first amplitude of the first set, then one
/// more per amplitude in set order; 0 for an invalid set or axis.
int cd_flex_case(int set, int axis);

// The flexibility sets in the equation system and the flexibility run modes (fs_flex_solve.cpp,
// which needs the equation system). The functions that add coefficients or right sides take
// the facade's operation (gm_add_to_coff, gm_add_to_rhs) so that tests can record them.

/// One amplitude dof and one delta equation per amplitude of every set, numbered after the
/// element ones (call after the element dofs and equations are numbered).
void cd_allocate_flex_dofs_eqns(void);
/// ncases = 1 + the sum of the set dimensions. Adds each amplitude's coefficients to the
/// boundary rows of prescribed tractions of the set's master uses (constraint phase).
void cd_add_flex_delta_coefficients(int *ncases,
                                    void (*add_coefficient)(int eqn, int dof, double value));
/// Coefficient 1 of each amplitude dof in its delta equation (dense phase).
void cd_build_flex_delta_eqns(void (*add_coefficient)(int eqn, int dof, double value));
/// Adds value to the right side of the delta equation of set's amplitude axis (1..dimension)
/// in load_case; nothing (reported) for an invalid set or axis.
void cd_adjust_flex_rhs(int set,
                        int axis,
                        int load_case,
                        double value,
                        void (*add_rhs)(int load_case, int eqn, double value));
/// Announces the solve and puts the unit load of set's amplitude axis into load_case.
void cd_solve_flex(int set, int axis, int load_case);
/// Modes flex and compflex: solves the base case and every amplitude's unit load and writes
/// them to file_name (created or replaced). 0 when the file cannot be written (reported).
int cd_factor_and_solve_all_flex(const char *file_name);
/// Mode flexload: the base case and every set's unit load into the solution and stress files
/// (created or replaced), between their markers. 0 when a file cannot be written (reported).
int cd_factor_and_solve_flexloads(const char *solution_name, const char *stress_name);
