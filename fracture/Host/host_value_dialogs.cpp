// The integer and float value dialogs and the J-integral options dialog of a host without a user
// interface, answered with the caller's record, a test's queued answers, or cancelled.
#include "Host/host_value_dialogs.h"

#include "Dgb/dgb_value.h"

namespace {

struct ValueDialogs {
  double answers[16];
  int n_answers = 0;
  int next = 0;
  bool have_jint = false;
  DgbCrkJIntOpt jint{};
  int accept = 1;
  int calls = 0;
};
ValueDialogs vd;

// The next queued answer into *value; false when the queue is spent.
bool
next_answer(double *value)
{
  if (vd.next >= vd.n_answers)
    return false;
  *value = vd.answers[vd.next++];
  return true;
}

} // namespace

void
host_value_answers(const double *values, int n)
{
  vd.n_answers = 0;
  vd.next = 0;
  vd.calls = 0;
  for (int i = 0; values && i < n && i < 16; i++)
    vd.answers[vd.n_answers++] = values[i];
}

void
host_jint_options_preset(const DgbCrkJIntOpt *opt)
{
  vd.have_jint = opt != nullptr;
  if (opt)
    vd.jint = *opt;
}

void
host_value_dialogs_accept(int accept)
{
  vd.accept = accept;
}

int
host_value_dialog_calls(void)
{
  return vd.calls;
}

int
DgbBlockingIntValue(dgbIntValue *value)
{
  vd.calls++;
  if (!vd.accept)
    return 0;
  double v = 0;
  if (next_answer(&v))
    value->int_value = static_cast<int>(v);
  return 1;
}

int
DgbBlockingFloatValue(dgbFloatValue *value)
{
  vd.calls++;
  if (!vd.accept)
    return 0;
  double v = 0;
  if (next_answer(&v))
    value->float_value = static_cast<float>(v);
  return 1;
}

int
DgbBlockingCrkJIntOpt(DgbCrkJIntOpt *opt)
{
  vd.calls++;
  if (!vd.accept)
    return 0;
  if (vd.have_jint) {
    *opt = vd.jint;
    vd.have_jint = false;
  }
  return 1;
}
