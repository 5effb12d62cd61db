# With a model read, every page of the main menu reachable so far, and the sub-pages of the
# surface meshing page, open and close again by their "return".
menu Read Geometry File
file @DATA@/block_patch.dat
menu Develop Model
menu Modify Geometry
menu return
menu Specify Attributes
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
