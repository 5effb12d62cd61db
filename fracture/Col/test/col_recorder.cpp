// Recording collectors for the interpreter tests.
#include "Col/test/col_recorder.h"

#include "Uik/uik_global.h"

namespace rec {

std::vector<std::string> log;
std::map<std::string, int> setup_status;
std::map<std::string, const ColObj *> child_of;

namespace {

// State of one running instance, made by setup and reached through the collector's arg_data.
// Whichever of col_contin, disarm or destroy ends the instance deletes it, after clearing
// self->arg_data so that nothing reaches a freed record.
struct Priv {
  ColContinFunc contin_func;
  ColClosure *client_contin;
  Collector self;
  std::string name;
  int picks;
  Collector sub; // a composite's sub-collector
};

std::string
str(const char *s)
{
  return s ? s : "-";
}

void
prompt(const char *prompt_string, void **, const char *dyn)
{
  log.push_back("prompt " + str(prompt_string) + " " + str(dyn));
}

void
off_prompt(const char *prompt_string, void **)
{
  log.push_back("off_prompt " + str(prompt_string));
}

void
echo(Argument a, void **echo_data)
{
  auto *r = reinterpret_cast<Result *>(a);
  // The name stays with the echo: off_echo runs after the record is gone.
  *echo_data = new std::string(r->name);
  log.push_back("echo " + r->name);
}

void
off_echo(Argument, void **echo_data)
{
  auto *name = static_cast<std::string *>(*echo_data);
  log.push_back("off_echo " + (name ? *name : std::string("?")));
  delete name;
  *echo_data = nullptr;
}

void col_contin(void *arg_data);

// A sub-collector delivered to its composite: the composite now has what it needs.
void
sub_delivered(Argument a, void *data)
{
  auto *p = static_cast<Priv *>(data);
  log.push_back("sub " + reinterpret_cast<Result *>(a)->name + " to " + p->name);
  // A sub-collector that has delivered is no longer the composite's to drive, so child returns
  // null from here on. The delivery counts as one pick of the composite.
  p->sub = nullptr;
  ++p->picks;
}

void
setup(ColContinFunc contin, ColClosure *client, void **arg_data, Collector self)
{
  auto *p = new Priv{contin, client, self, self->print_name, 0, nullptr};
  *arg_data = p;
  // A name without an entry in setup_status gets 1 and waits for picks.
  auto s = setup_status.find(p->name);
  int status = s == setup_status.end() ? 1 : s->second;
  // Logs the collector_status found on entry; this set-up's own value is stored only at the end.
  log.push_back("setup " + p->name + " status=" + std::to_string(collector_status));
  auto c = child_of.find(p->name);
  if (c != child_of.end())
    p->sub = ColInterp(c->second, self, sub_delivered, p, nullptr);
  // Written last because starting a recording sub-collector runs setup again, which stores its own
  // status in the same global.
  collector_status = status;
}

void
col_contin(void *arg_data)
{
  auto *p = static_cast<Priv *>(arg_data);
  log.push_back("contin " + p->name);
  auto *r = new Result{p->name, p->picks};
  // The client closure and the result are taken out first, so the private record is already gone
  // when the client runs. The result now belongs to the receiver, until destroy frees it.
  ColClosure *client = p->client_contin;
  p->self->arg_data = nullptr;
  delete p;
  client->func(reinterpret_cast<Argument>(r), client->data);
}

char
disarm(Argument, void *arg_data)
{
  auto *p = static_cast<Priv *>(arg_data);
  if (!p) {
    log.push_back("disarm ?");
    return 0;
  }
  log.push_back("disarm " + p->name + " picks=" + std::to_string(p->picks));
  // Tells the caller whether picks were lost: 1 after at least one pick, 0 for an instance without
  // picks or without a record.
  char had = p->picks > 0 ? 1 : 0;
  p->self->arg_data = nullptr;
  delete p;
  return had;
}

void
destroy(Argument a, void *arg_data)
{
  auto *r = reinterpret_cast<Result *>(a);
  if (!r) {
    // An instance destroyed before it delivered still holds its private record.
    auto *p = static_cast<Priv *>(arg_data);
    log.push_back("destroy " + (p ? p->name : std::string("?")) + " (waiting)");
    if (p) {
      p->self->arg_data = nullptr;
      delete p;
    }
    return;
  }
  log.push_back("destroy " + r->name);
  delete r;
}

} // namespace

ColObj
full(const char *name, ColType type)
{
  // The prototype keeps bare pointers. Help texts live in this static map, whose entries never
  // move, and a repeated name reuses its entry; name itself is not copied, so the caller's string
  // must outlive the prototype.
  static std::map<std::string, std::string> helps;
  const char *help = helps.emplace(name, std::string(name) + " help").first->second.c_str();
  return ColObj{{type},     prompt,  off_prompt, name,   nullptr, echo,    off_echo, nullptr, setup,
                col_contin, nullptr, 0,          disarm, destroy, nullptr, name,     help};
}

void
pick(Collector instance)
{
  auto *p = static_cast<Priv *>(instance->arg_data);
  ++p->picks;
  log.push_back("pick " + p->name);
}

void
deliver(Collector instance)
{
  ColFinish(instance);
}

Collector
child(Collector instance)
{
  auto *p = static_cast<Priv *>(instance->arg_data);
  return p ? p->sub : nullptr;
}

void
message(MsgCode code, const char *text)
{
  log.push_back("msg " + std::to_string(int(code)) + " " + str(text));
}

// The log, the tables and the hook are globals shared by the tests, so each test has to start from
// here.
void
reset()
{
  log.clear();
  setup_status.clear();
  child_of.clear();
  collector_status = 0;
  uikglobal.gbl_message = message;
}

} // namespace rec
