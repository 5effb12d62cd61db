# The attribute sources that both configurations compile: the fracture program's fr_sas and
# the solid modeler's zr_sas (against the modeler's own Sas/sas_config.h).
set(SAS_SHARED_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sas_proto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sas_hooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sas_geo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sas_geomdesc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sas_surf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sas_fraccode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sas_sgquery.cpp
)
