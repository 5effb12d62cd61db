# The attribute pages on a block with a crack patch read from a geometry file and meshed: a
# material added, edited with a temperature row and attached to the block's one region from
# the material list; a geometric property added and attached to a side face and the top face
# from the property list; a set of conditions added and chosen in a new face condition's
# dialog; a coordinate system added with tilted axes about the block's centre and its triad
# shown (the x axis green, the y axis blue) and taken down by Finish. The model is written,
# read back and written again: the second file still holds the temperature row (its Poisson's
# ratio and thermal coefficient), and the model read back shows every entry and attachment:
# the region's material and each face's property become active when picked, the set cannot be
# deleted while the face condition uses it, and the triad is drawn where it was. (The two
# files are not compared: the crack table stores the crack object's handle of the session
# that wrote it.)
# leaves: a1.afys
# leaves: a2.afys
# holds: a2.afys 3.30000013e-01
# holds: a2.afys 9.99999975e-06
menu Read Geometry File
file @DATA@/../cracked_box.dat
menu Develop Model
menu Mesh Surfaces
menu Element Type/Quadrilateral
menu Automatic/mesh all unretained
dialog Ok
menu return
menu Specify Attributes
menu Material Properties
menu Add New Material
dialog Elast Iso|alloy
dialog Accept
menu Edit Material/Select From List
list 3
dialog Temperature
sheet 1|70|10000000|0.33|30|0.1|0.00001|1|1
dialog Accept
dialog Accept
menu Attach Material To Region/Select From List
list 3
window Active Material Properties Entry:|alloy
menu return
menu Geometric Properties
menu Add New Geometry
dialog Accept
dialog Accept
menu Attach Geometry To Face/Select From List
list 3
pick 1 0.5 0.75
pick 0.5 0.5 1
button Finish
menu return
menu Boundary Conditions
menu  Define BC Set 
menu Add BC Set
dialog Accept|load_b
menu return
menu New Boundary Condition/Face BCs
dialog Accept
dialog default BC set
list 2
dialog Accept
menu return
menu Coordinate Systems
menu Add Coordinate System
dialog Accept|cartesian|tilted|0.5|0.5|0.5|Use Local Axes|0.6|0.8|0|-0.8|0.6|0
probe 422 453 000000
menu Display Coordinate System
list 2
probe 422 453 00ff00
probe 177 503 0000ff
shot attributes_triad
button Finish
probe 422 453 000000
menu return
menu return
menu return
menu Write VELDRIX ASCII File
file @OUT@/a1
menu Read VELDRIX Ascii File
file @OUT@/a1.afys
menu Write VELDRIX ASCII File
file @OUT@/a2
menu Develop Model
menu Specify Attributes
menu Material Properties
menu Edit Material/Select From List
list 2
dialog Cancel
window Active Material Properties Entry:|steel
menu Edit Material/Select A Region
dialog Cancel
window Active Material Properties Entry:|alloy
menu return
menu Geometric Properties
menu Edit Geometry/Select From List
list 2
dialog Cancel
window Active Geometric Properties Entry:|geom_set_1
menu Edit Geometry/Select A Face
pick 0.5 0.5 1
dialog Cancel
window Active Geometric Properties Entry:|geom_set_2
menu Edit Geometry/Select From List
list 2
dialog Cancel
window Active Geometric Properties Entry:|geom_set_1
menu Edit Geometry/Select A Face
pick 1 0.5 0.75
dialog Cancel
window Active Geometric Properties Entry:|geom_set_2
menu return
menu Boundary Conditions
menu  Define BC Set 
menu Delete BC Set
list 2
dialog Acknowledge
menu return
menu return
menu Coordinate Systems
menu Display Coordinate System
list 2
probe 422 453 00ff00
button Finish
menu return
menu return
menu return
