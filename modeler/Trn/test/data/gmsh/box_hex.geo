// A 2 x 1 x 1 box of 4 x 2 x 2 hexahedra; only the volume elements are written.
SetFactory("OpenCASCADE");
Box(1) = {0, 0, 0, 2, 1, 1};
Transfinite Curve{1:12} = 3;
Transfinite Curve{9:12} = 5;
Transfinite Surface{1:6};
Recombine Surface{1:6};
Transfinite Volume{1};
Physical Volume(1) = {1};
