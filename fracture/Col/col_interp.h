#ifndef COL_INTERP_H
#define COL_INTERP_H

// The collector interpreter: prototypes of interactive collectors, their working instances and
// trees of sub-collectors, and the fixed order in which their operations are called.

#include <cstdio>

#include "Uik/uik_argument.h"

/// Kind of an argument's collector record, the first word of every such record.
enum ColType : int { Collectable = 0, FixedValue = 1, DynamicValue = 2, CollectOnce = 3 };

/// The first word shared by collector prototypes, instances and the plain argument records.
struct ColGenericRec {
  ColType type;
};

struct ColObj;
/// A collector prototype or instance.
using Collector = ColObj *;

/// A continuation: func(result, data).
using ColClosureFunc = void (*)(Argument result, void *data);
struct ColClosure {
  ColClosureFunc func;
  void *data;
};

using ColPrompt = void (*)(const char *prompt_string, void **prompt_data, const char *dyn_prompt);
using ColOffPrompt = void (*)(const char *prompt_string, void **prompt_data);
using ColEcho = void (*)(Argument argument, void **echo_data);
using ColOffEcho = void (*)(Argument argument, void **echo_data);
/// Finishes with what has been collected and delivers: col_contin(arg_data).
using ColContinFunc = void (*)(void *arg_data);
using ColSetupFunc = void (*)(ColContinFunc col_contin,
                              ColClosure *client_contin,
                              void **arg_data,
                              Collector instance);
/// Stops the interaction and releases the private record: 1 when something had been
/// collected, else 0.
using ColDisarm = char (*)(Argument argument, void *arg_data);
/// Releases the result record of a collector that delivered.
using ColDestroy = void (*)(Argument argument, void *arg_data);

/// A collector: the prototype holds the operations and texts; an instance is a copy whose data
/// fields the interpreter and the collector fill. Any operation may be null.
struct ColObj : ColGenericRec {
  ColPrompt prompt;
  ColOffPrompt off_prompt;
  const char *prompt_string;
  void *prompt_data;
  ColEcho echo;
  ColOffEcho off_echo;
  void *echo_data;
  ColSetupFunc setup_func;
  ColContinFunc col_contin;
  void *arg_data;
  Argument argument;
  ColDisarm disarm;
  ColDestroy destroy;
  void *interp_private; ///< the instance's ColDynEntry; unset in prototypes
  const char *print_name;
  const char *help_text;
};

/// A FixedValue argument record: the argument is value.
struct ColFixedRec : ColGenericRec {
  void *value;
};
/// A DynamicValue argument record: the argument is the popup index of the command's start.
struct ColDynamicRec : ColGenericRec {};
using ColDynamic = ColDynamicRec *;

/// The interpreter's record of one instance.
struct ColDynEntry {
  Collector collector;
  ColClosure client_closure; ///< whom the instance delivers to
  ColClosure interp_closure; ///< (ColInterpContin, instance), handed to setup_func
  short num_children;
  short num_alloc;
  char active;         ///< 1 from instantiation until the instance delivers
  Collector *children; ///< sub-collector instances in order of instantiation
};

/// Set to 1 just before setup_func; a collector sets 0 in its set-up when its result is known
/// already, or -1 when the user gave up.
extern int collector_status;

/// Instantiates a prototype: parent null for a command argument, else the parent instance;
/// continuation(result, con_data) is called when the instance delivers; dyn_prompt is the
/// command's prompt or null. The instance is freed by ColInterpDestroy or ColInterpDisarm.
Collector ColInterp(const ColObj *prototype,
                    Collector parent,
                    ColClosureFunc continuation,
                    void *con_data,
                    const char *dyn_prompt);
/// The interpreter's continuation: closure_data is the instance that delivers collected_data.
void ColInterpContin(Argument collected_data, void *closure_data);
/// Makes the instance deliver what it has collected (col_contin, when present).
void ColFinish(Collector collector);
/// Quits the command whose argument the instance collects; nothing for a sub-collector.
void ColQuit(Collector collector);
/// Destroys an instance tree, children first, sparing col_save (its children go).
void ColInterpDestroy(Collector collector, Collector col_save);
/// Disarms the lowest active instance of the tree and releases the tree: 1 when that instance
/// had collected something, else 0.
int ColInterpDisarm(Collector coll_root);
/// The deepest instance still waiting for input along the chain of first active children.
Collector FindLowestActiveCol(Collector col_in, char *fnd_flg);
/// Writes the help of an instance tree, innermost first.
void ColInterpHelp(Collector collector, FILE *file);
/// The first word of a prototype, instance or plain argument record.
ColType ColGetType(const ColGenericRec *collector);
/// The value of a FixedValue record, else null.
void *ColFixedValue(const ColGenericRec *collector);
/// Withdraws the echo of every delivered child and forgets its echo operations.
void ColInterpOffEcho(Collector collector);
/// 1 when the record is a Collectable collector, else 0.
int ColCollectable(const ColGenericRec *collector);

#endif
