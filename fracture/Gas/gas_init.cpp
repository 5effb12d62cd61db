// The reset of every simulation table to its default entries, in the order their references need.
#include "Gas/gas_init.h"

#include "Gas/gas_bc.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_group.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_mrp.h"
#include "Gas/gas_msh.h"
#include "Gas/gas_rivet.h"
#include "Gas/gas_spring.h"

namespace {

typedef void (*TableReset)(void);

// Tables the simulation pages keep a current entry of, and the tables of records that entries
// refer to, in an order where every default entry finds the keys it refers to: the default
// group-property layer takes the first material and spring keys, so those tables come first.
// The boundary conditions and their sets follow the group properties; cohesive surfaces and
// groups follow the coordinate systems.
constexpr TableReset record_tables[] = {
    gas_InitMPs,   gas_InitSpdSheets,  gas_InitSprings, gas_InitGPs,     gas_InitBCs,
    gas_InitBCSet, gas_InitRivet_orts, gas_InitCS,      gas_InitCohSurf, gas_InitGroup,
};

// Tables of meshes and objects, which no default entry refers to. The result meshes come
// before the cracks and the volume meshes after them.
constexpr TableReset object_tables[] = {
    gas_InitMRP,
    gas_InitCRK,
    gas_InitMSH,
};

} // namespace

void
gas_init(void)
{
  for (TableReset reset : record_tables)
    reset();
  if (const GasCommandHooks *h = gas_command_hooks()) {
    h->set_current_materials();
    h->set_current_group_properties();
    h->set_current_springs_and_sheets();
  }
  for (TableReset reset : object_tables)
    reset();
}

namespace {

const GasCommandHooks *command_hooks = nullptr;

} // namespace

void
gas_set_command_hooks(const GasCommandHooks *hooks)
{
  command_hooks = hooks;
}

const GasCommandHooks *
gas_command_hooks(void)
{
  return command_hooks;
}
