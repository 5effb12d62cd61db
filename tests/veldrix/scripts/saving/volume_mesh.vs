# An L-shaped block with a unit box beside it read from a geometry file, every edge cut in two
# and every face meshed with quadrilaterals; the volume page's "Automatic" fills the box with
# hexahedra by trilinear mapping and the L with tetrahedra (pyramids on its quadrilaterals),
# every element with positive Jacobians, and reports no region unmeshed; run again it redraws,
# and clearing every volume mesh answered with Cancel keeps them. The mesh level is shown, and
# the model written, read back and written again in each form keeps both volume meshes: the
# third write equals the second after its header.
# leaves: m3.fys
# leaves: a3.afys
# same: m1.fys m2.fys
# same: m2.fys m3.fys
# same: a1.afys a3.afys
menu Read Geometry File
file @DATA@/../box_and_l.dat
menu Develop Model
menu Subdivide Edges
menu Set Number of Subdivisions
keypad 2
menu Subdivide All Remaining/subdivide all unretained
dialog Ok
menu return
menu Mesh Surfaces
menu Element Type/Quadrilateral
menu Automatic/mesh all unretained
dialog Ok
menu return
menu Mesh Volumes
menu Automatic
expect All volumes meshed successfully
echoed All volumes meshed successfully
volumes tet hex
shot box_and_l_volumes
menu Hilight.../unmeshed Regions
dialog Acknowledge
echoed 0 of 2 regions unmeshed
menu Automatic
expect All volumes meshed successfully
echoed All volumes meshed successfully
menu Clear Mesh/all Regions
dialog Cancel
volumes tet hex
sound
menu return
menu return
menu Write VELDRIX File
file @OUT@/m1
menu Read VELDRIX File
file @OUT@/m1.fys
menu Write VELDRIX File
file @OUT@/m2
menu Read VELDRIX File
file @OUT@/m2.fys
volumes tet hex
menu Write VELDRIX File
file @OUT@/m3
menu Write VELDRIX ASCII File
file @OUT@/a1
menu Read VELDRIX Ascii File
file @OUT@/a1.afys
menu Write VELDRIX ASCII File
file @OUT@/a2
menu Read VELDRIX Ascii File
file @OUT@/a2.afys
volumes tet hex
sound
menu Write VELDRIX ASCII File
file @OUT@/a3
menu end
