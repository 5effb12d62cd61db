// Flexibility sets of element nodes: their making, members and load factors, and the queries
// the solve asks of them.
#include "model/fs_flex.h"

#include "base/tul_error.h"
#include "model/cd_mesh.h"

#include <cstdio>
#include <cstring>

namespace {

// The first member met at a node within one set, whose use stands for the later ones there. The
// same node may have a separate entry for each set.
struct MasterEntry {
  int set;
  int node;
  int use;
};

// A later member at a node its set already covers, pointing to the use of that set's master at the
// node.
struct SlaveEntry {
  int use;
  int master;
};

// Sets and slots count from 1. Each set's members fill one unbroken run of slot from first_slot,
// ended by a zero, so no member count is stored and a use number must be nonzero.
struct FlexState {
  // Number of the last set made, the only one that still takes members.
  int set_count;
  // The next free slot, which holds the zero ending the last set's run.
  int member_counter;
  int flex_flag;
  char name[FS_MAX_SETS + 1][FS_NAME_LENGTH + 1];
  int kind[FS_MAX_SETS + 1];
  int first_slot[FS_MAX_SETS + 1];
  int dofs[FS_MAX_SETS + 1][3];
  int eqns[FS_MAX_SETS + 1][3];
  int slot[FS_MAX_SLOTS + 2];
  // The factor is kept per member slot: a use is at most once in a set, so (set, use) and the
  // slot name the same member, and use numbers of any size fit.
  double factor[FS_MAX_SLOTS + 2];
  int master_count;
  MasterEntry master[FS_MAX_SLOTS + 1];
  int slave_count;
  SlaveEntry slave[FS_MAX_SLOTS + 1];
};

// One state for all threads, unlike the thread-local current element. The initialisers are
// positional, so a new field needs its place here too; the counter starts at 1, as fs_init leaves
// it.
constinit FlexState g_fs = {0, 1, 0, {}, {}, {}, {}, {}, {}, {}, 0, {}, 0, {}};

int
member_use_ok(int set, int node, int element, int *use)
{
  // Raised before the checks, so a refused member also makes fs_flex_exist give 1, until fs_init
  // clears it.
  g_fs.flex_flag = 1;
  if (set < 1 || set > g_fs.set_count) {
    mark_error_i(" Too many flex sets ", g_fs.set_count);
    return 0;
  }
  // add_member also writes the zero after the new member, so the last slot is kept back for it.
  if (g_fs.member_counter > FS_MAX_SLOTS - 1) {
    mark_error_i(" Too many flex members ", g_fs.member_counter);
    return 0;
  }
  // Members go in at the shared counter, which lies in the last set's run; an earlier set's run is
  // already closed by its zero.
  if (set != g_fs.set_count) {
    mark_error_i(" Can only add to the last flex set ", g_fs.set_count);
    return 0;
  }
  cd_find_use(node, element, use);
  if (*use == 0) {
    mark_error_s(" flex set (Node,element) pair invalid ");
    continue_error_i("  Node ", node);
    continue_error_i("  Element ", element);
    return 0;
  }
  // Uniqueness within a set lets fs_member_factor stop at the first match.
  if (fs_occurrence_count(set, *use) > 0) {
    mark_error_s(" Flex set already contains node-element pair");
    fprintf(tul_output(), "        %s\n", g_fs.name[set]);
    continue_error_i("    Node ", node);
    continue_error_i("    element ", element);
    return 0;
  }
  return 1;
}

// Expects the checks of member_use_ok to have passed. The terminator moves up by one slot with
// each member.
void
add_member(int use, double factor)
{
  int c = g_fs.member_counter;
  g_fs.slot[c] = use;
  g_fs.factor[c] = factor;
  g_fs.slot[c + 1] = 0;
  g_fs.member_counter = c + 1;
}

} // namespace

void
fs_init(void)
{
  g_fs.flex_flag = 0;
  g_fs.set_count = 0;
  g_fs.member_counter = 1;
  g_fs.slot[1] = 0;
  g_fs.master_count = 0;
  g_fs.slave_count = 0;
}

// Gives 0 in set when the kind is neither 1 nor 2 or the tables are full; otherwise the new set is
// empty and becomes the one that takes members.
void
fs_new_flex_set(int *set, int kind, const char *name, int name_length)
{
  int kind_ok = kind == 1 || kind == 2;
  if (!kind_ok)
    mark_error_s(" Incorrect flex set type.");
  if (g_fs.set_count >= FS_MAX_SETS || g_fs.member_counter >= FS_MAX_SLOTS || !kind_ok) {
    mark_error_s(" Cannot create requested flex set.");
    *set = 0;
    return;
  }
  int s = ++g_fs.set_count;
  int n = name_length < 0 ? 0 : name_length;
  char *dst = g_fs.name[s];
  int k = 0;
  for (; k < FS_NAME_LENGTH && k < n && name[k] != '\0'; k++)
    dst[k] = name[k];
  // Pads with blanks to the fixed length, so "crack" is stored as five letters followed by blanks.
  for (; k < FS_NAME_LENGTH; k++)
    dst[k] = ' ';
  dst[FS_NAME_LENGTH] = '\0';
  for (int i = 0; i < 3; i++) {
    g_fs.dofs[s][i] = 0;
    g_fs.eqns[s][i] = 0;
  }
  // Skips the zero that ends the previous run. From the initial state the first set starts at slot
  // 2; with two members in 2 and 3, slot 4 stays zero and the second set starts at 5.
  g_fs.slot[g_fs.member_counter + 1] = 0;
  g_fs.member_counter++;
  g_fs.first_slot[s] = g_fs.member_counter;
  g_fs.kind[s] = kind;
  *set = s;
}

// Ordinary members carry the factor -1; fs_add_to_load_flex_set stores the caller's value instead.
void
fs_add_to_flex_set(int set, int node, int element)
{
  int use;
  if (member_use_ok(set, node, element, &use))
    add_member(use, -1.0);
}

void
fs_add_to_load_flex_set(int set, int node, int element, double value)
{
  int use;
  if (member_use_ok(set, node, element, &use))
    add_member(use, value);
}

void
fs_flex_exist(int *flag)
{
  *flag = g_fs.flex_flag;
}

int
fs_valid_flex_set(int set)
{
  return set >= 1 && set <= g_fs.set_count;
}

// Doubles as the end test of every member loop: false at a run's closing zero and for a cursor of
// 0.
int
fs_valid_flex_member(int slot)
{
  return slot >= 1 && slot <= FS_MAX_SLOTS && g_fs.slot[slot] != 0;
}

int
fs_get_flex_set_dim(int set)
{
  if (!fs_valid_flex_set(set))
    return 0;
  switch (g_fs.kind[set]) {
  case 1:
    return 1;
  case 2:
    return 3;
  default:
    return 0;
  }
}

int
fs_get_flex_ids(int set, int eqns[3], int dofs[3])
{
  int dim = fs_get_flex_set_dim(set);
  if (dim == 0) {
    mark_error_s(" Flex dof/eqn requested for invalid flex set");
    return 0;
  }
  // Only the first dim entries are written, so for a set of kind 1 the caller's entries 1 and 2
  // keep their old values.
  for (int i = 0; i < dim; i++) {
    eqns[i] = g_fs.eqns[set][i];
    dofs[i] = g_fs.dofs[set][i];
  }
  return dim;
}

// An invalid set has dimension 0, so nothing is stored and the result is 0, without a message.
int
fs_set_flex_ids(int set, const int eqns[3], const int dofs[3])
{
  int dim = fs_get_flex_set_dim(set);
  for (int i = 0; i < dim; i++) {
    g_fs.eqns[set][i] = eqns[i];
    g_fs.dofs[set][i] = dofs[i];
  }
  return dim > 0;
}

const char *
fs_get_flex_name(int set)
{
  return fs_valid_flex_set(set) ? g_fs.name[set] : nullptr;
}

// Leaves factor untouched and gives 0 when the use is not in the set.
int
fs_member_factor(int set, int use, double *factor)
{
  if (!fs_valid_flex_set(set))
    return 0;
  for (int s = g_fs.first_slot[set]; fs_valid_flex_member(s); s++) {
    if (g_fs.slot[s] == use) {
      *factor = g_fs.factor[s];
      return 1;
    }
  }
  return 0;
}

void
fs_init_flex_set_loop(int *cursor)
{
  *cursor = 0;
}

// The cursor holds the last set handed out, so it starts at 0 and stays put once the sets are
// exhausted.
int
fs_next_flex_set(int *cursor, int *set)
{
  if (*cursor + 1 > g_fs.set_count)
    return 0;
  *cursor += 1;
  *set = *cursor;
  return 1;
}

int
fs_next_flex_set_data(int *cursor, int *set, int eqns[3], int dofs[3], int *dim)
{
  if (!fs_next_flex_set(cursor, set))
    return 0;
  *dim = fs_get_flex_ids(*set, eqns, dofs);
  return 1;
}

void
fs_init_flex_member_loop(int *cursor, int set)
{
  *cursor = fs_valid_flex_set(set) ? g_fs.first_slot[set] : 0;
}

// The cursor is the slot of the member to return next. It becomes 0 after the last one, so a
// caller may test either the cursor or the result.
int
fs_next_flex_member_data(int *cursor, int *use, int *node, int *element, int *position)
{
  if (!fs_valid_flex_member(*cursor))
    return 0;
  const CdModel *m = cd_model();
  int u = g_fs.slot[*cursor];
  *use = u;
  *node = m->use_node[u];
  *element = m->use_element[u];
  *position = m->use_position[u];
  *cursor = fs_valid_flex_member(*cursor + 1) ? *cursor + 1 : 0;
  return 1;
}

int
fs_next_flex_member(int *cursor, int *use)
{
  int node, element, position;
  return fs_next_flex_member_data(cursor, use, &node, &element, &position);
}

int
fs_occurrence_count(int set, int use)
{
  if (!fs_valid_flex_set(set))
    return 0;
  int n = 0;
  for (int s = g_fs.first_slot[set]; fs_valid_flex_member(s); s++)
    if (g_fs.slot[s] == use)
      n++;
  return n;
}

// Rebuilds both tables from the member runs, so it must run again after members are added and
// before get_master_flex_use is asked. If a set holds uses 7 and 9 at one node and 12 at another,
// 7 and 12 become masters and 9 a slave of 7.
void
fs_master_flex_use(void)
{
  const CdModel *m = cd_model();
  g_fs.master_count = 0;
  g_fs.slave_count = 0;
  for (int set = 1; set <= g_fs.set_count; set++) {
    for (int s = g_fs.first_slot[set]; fs_valid_flex_member(s); s++) {
      int use = g_fs.slot[s];
      int node = m->use_node[use];
      int master = 0;
      for (int i = 0; i < g_fs.master_count && master == 0; i++)
        if (g_fs.master[i].set == set && g_fs.master[i].node == node)
          master = g_fs.master[i].use;
      // Every member fills one entry of one table, and members never exceed the slots.
      if (master != 0)
        g_fs.slave[g_fs.slave_count++] = {use, master};
      else
        g_fs.master[g_fs.master_count++] = {set, node, use};
    }
  }
}

int
is_flex_use(int use)
{
  return get_master_flex_use(use) != 0;
}

// Masters are searched first, so a use that is master in one set and slave in another gives
// itself. 0 means the use was in no set when the tables were last built.
int
get_master_flex_use(int use)
{
  for (int i = 0; i < g_fs.master_count; i++)
    if (g_fs.master[i].use == use)
      return use;
  for (int i = 0; i < g_fs.slave_count; i++)
    if (g_fs.slave[i].use == use)
      return g_fs.slave[i].master;
  return 0;
}

void
cd_flex_cracks(int kind)
{
  const CdModel *m = cd_model();
  for (int node = 1; node <= m->node_count; node++) {
    int type = m->crack_type[node];
    // A pair is handled once, at its higher number: for mates 12 and 30, node 12 is passed over
    // and node 30 makes the set for both. A node with mate 0 gets a set of its own.
    int mate = m->node_mate[node];
    if ((type != 2 && type != 4) || mate >= node)
      continue;
    int set;
    fs_new_flex_set(&set, kind, "crack", 5);
    const int pair[2] = {node, mate};
    for (int p : pair) {
      if (p == 0)
        continue;
      for (int u = m->first_use[p]; u <= m->last_use[p]; u++) {
        int element = m->use_element[u];
        // Only uses on elements that have a coincident partner join the set.
        if (m->element_mate[element] != 0)
          fs_add_to_flex_set(set, p, element);
      }
    }
  }
}

int
fixed_traction_code(int code)
{
  return code == 4 || code == 5;
}

void
fs_show(void)
{
  FILE *out = tul_output();
  fprintf(out, "             FLEX SET SUMMARY               \n");
  fprintf(out, " Number of flex sets = %d\n", g_fs.set_count);
  for (int set = 1; set <= g_fs.set_count; set++) {
    int dim = fs_get_flex_set_dim(set);
    fprintf(out, " Flex set %d  %s  dimension %d\n", set, g_fs.name[set], dim);
    fprintf(out, "   delta equations");
    for (int i = 0; i < dim; i++)
      fprintf(out, " %d", g_fs.eqns[set][i]);
    fprintf(out, "\n   delta dofs     ");
    for (int i = 0; i < dim; i++)
      fprintf(out, " %d", g_fs.dofs[set][i]);
    fprintf(out, "\n");
    int cursor, use, node, element, position;
    fs_init_flex_member_loop(&cursor, set);
    while (cursor != 0 && fs_next_flex_member_data(&cursor, &use, &node, &element, &position))
      fprintf(out, "   use %d node %d element %d position %d\n", use, node, element, position);
  }
}

// Numbers the cases consecutively over sets and axes, starting at 2. With set 1 of dimension 1 and
// set 2 of dimension 3, set 1 has case 2 and set 2 has cases 3 to 5. An invalid set or axis gives
// 0.
int
cd_flex_case(int set, int axis)
{
  if (!fs_valid_flex_set(set) || axis < 1 || axis > fs_get_flex_set_dim(set))
    return 0;
  int c = 2;
  for (int s = 1; s < set; s++)
    c += fs_get_flex_set_dim(s);
  return c + axis - 1;
}
