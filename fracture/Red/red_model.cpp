// The model ring and the current model as every configuration of the kernel shares them, and
// the attribute hook slots.

#include "Err/err_pckg.h"
#include "Red/red_defs.h"
#include "Red/red_int.h"
#include "Sas/sas_defs.h"

Red_att_instance att_instance = nullptr;
Red_att_delete att_delete = nullptr;

void
red_setup_model(Model *m)
{
  red_st.head.model = m;
  red_st.curr_model = m;
}

void
red_reset_model(void)
{
  red_st.head.model = nullptr;
  red_st.curr_model = nullptr;
  red_st.cur = RedCursors{};
}

void
red_getcurrmodel(Model **m)
{
  *m = red_st.curr_model;
}

int
red_i_emptydb(void)
{
  return red_st.curr_model == nullptr;
}

void
red_set_qlevel(unsigned curr_level)
{
  if (curr_level > 9) {
    err_assert_error(ERR_TERMINAL, "BAD_QUERY_LEVEL", nullptr, ERR_NO_PARAM);
    return;
  }
  red_st.curqlev = curr_level;
}

M_sub_type
red_model_level(Model *m)
{
  if (!m || !m->a_ptr)
    return GEN_MODEL;
  const intptr_t level = reinterpret_cast<intptr_t>(
      sas_model(CHK_MODEL_TYPE, reinterpret_cast<Sas_arg>(m->a_ptr), 0, 0, 0));
  return static_cast<M_sub_type>(level);
}
