# With a model read, every page of the main menu reachable so far, and the sub-pages of the
# surface meshing and attribute pages, open and close again by their "return".
menu Read Geometry File
file @DATA@/block_patch.dat
menu Develop Model
menu Modify Geometry
menu return
menu Specify Attributes
menu Material Properties
menu return
menu Geometric Properties
menu return
menu Auxiliary Properties
menu return
menu Boundary Conditions
# The two labels below carry a blank at each end, as the page shows them.
menu  Define BC Set 
menu return
menu  Define MRP BC's 
menu return
menu return
menu Coordinate Systems
menu Face Coordinate Systems
menu return
menu Edge Coordinate Systems
menu return
menu return
menu Cohesive Surfaces
menu return
menu return
menu Subdivide Regions
menu return
menu Subdivide Faces
menu return
menu Subdivide Edges
menu return
menu Mesh Surfaces
menu Mapped Mesh
menu return
menu Construction
menu return
menu return
menu Mesh Volumes
menu return
menu Create Groups
menu return
menu return
menu end
