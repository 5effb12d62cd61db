# The kernel sources that both configurations compile: the fracture program's fr_red and the
# solid modeler's zr_red (against the modeler's own Red/red_config.h and Sas/sas_config.h).
# Nothing in them names a level below the geometry level, a crack operation or the program
# state, so that the modeler links them without any of those.
set(RED_SHARED_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/red_mm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_desc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_euler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_mkface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_adj.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_adj_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_inq.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_shell_flood.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_kill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_kill_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_euler_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_verify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_geom_util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_gensurf_step.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_edgefunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_facefunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_faceparam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_incl_loop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_orient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_locate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_locate_normal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_inq_surf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_wing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_genops_vertex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_genops_uv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_genops_splituv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_genops_sector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_ratiouv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_addnmanif.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_delnmanif.cpp
  ${CMAKE_CURRENT_LIST_DIR}/red_file.cpp
)
