// Mesh-level handlers. The mesh-level records do not exist yet: until they do, every request
// to these handlers takes the answer of an unanswered request.

#include "Sas/sas_int.h"

char *
sas_msh(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg)
{
  sas_invalid_message("sas_msh");
}

char *
sas_msh_model(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg)
{
  sas_invalid_message("sas_msh_model");
}

char *
sas_msh_region(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg)
{
  sas_invalid_message("sas_msh_region");
}

char *
sas_msh_face(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg)
{
  sas_invalid_message("sas_msh_face");
}

char *
sas_msh_edge(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg)
{
  sas_invalid_message("sas_msh_edge");
}

char *
sas_msh_vertex(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg)
{
  sas_invalid_message("sas_msh_vertex");
}

char *
sas_msh_vertexuse(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg)
{
  sas_invalid_message("sas_msh_vertexuse");
}

char *
sas_msh_edgeuse(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg)
{
  sas_invalid_message("sas_msh_edgeuse");
}
