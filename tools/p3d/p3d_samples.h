// The model container files (".p3d") the engine's tests and benchmarks read,
// built from the generated message classes with their own setters (never
// through the engine's copy-to-message operations), so that reading them
// checks the engine against a writer of its own.
//
// The scenes are seen from the origin looking along +z, y up; every
// triangle is wound clockwise as seen from there, the engine's front faces.
//   chair.p3d   the camera "main" and the mesh "seat": a square of plain
//               vertices without normals at z = 5, x and y from -1 to 1
//   room.p3d    the mesh "near": a plain triangle at z = 4 over the left of
//               the seat, (-2, -2), (-2, 2), (0, 0); "painted": two triangles
//               of coloured vertices at z = 5, a yellow one around x = -1.17
//               and a cyan one around x = 1.17
//   grid.p3d    the mesh "grid": 40 x 50 coloured (blue) vertices without
//               texture coordinates over the seat's square, row by row from
//               y = -1, as a triangle list
//   everything.p3d  one element of every kind: the animation "walk", the
//               cameras "eye" and "box", the meshes "box" (coloured, first)
//               and "box" (plain), the skin "skin" over the mesh
//               "skinbase", the models "rigid" and "skinned"
//   arm.p3d     the skinned model "arm": the skeleton "armature" of the root
//               "shoulder" (id "bone_0") at the origin and its child "elbow"
//               (id "bone_1") at (1, 0, 0); the skin "armskin" over the
//               plain strip "armbase" from x = 0 to 2 and y from -0.25 to
//               0.25 (columns every 0.5, one to four influences per vertex:
//               the root up to x = 0.5, half and half at x = 1, the child
//               beyond), drawn red; the mesh "hand" (x 1.1 to 1.4, y -0.15
//               to 0.15 in the child's space) hung from "bone_1", drawn
//               green; the mesh "ghost" without effect; the modelling
//               matrix a move to z = 5. The animation "bend" has four keys
//               over 2 s: the root moves up by 0.5 at key 2; the child
//               turns about z by 0, -60, -120 and -45 degrees (the engine's
//               quaternions turn a column-form bone the other way, so the
//               arm bends upwards) and stretches along x by 1.4 at key 2.
//   lie_*.p3d   the arm, each with one lie the parser cannot see: a parent
//               at or after its bone, a skin bone the skeleton lacks, a
//               channel without keys, short translation and scale lists, a
//               zero, negative or NaN duration, five influences, fewer
//               weights than slots, a slot beyond the slots, a record
//               without influences, fewer records than vertices, fewer bone
//               names than matrices, a refused unskinned mesh, and a second
//               model whose skeleton has the arm's name but fewer bones
// and the broken ones: empty.p3d (no bytes), truncated.p3d (chair.p3d cut
// inside the seat), nameless_camera.p3d (a mesh "fine", then a camera
// without its required name), vec3_without_z.p3d, meshtype_0.p3d and
// meshtype_7.p3d (the mesh "odd" with those values on the wire),
// vertextype_3.p3d (the mesh "three" of vertex type 3, then "fine") and
// broken_index.p3d (the mesh "bad", whose index 3 names a fourth of three
// vertices).
#pragma once

#include <string>
#include <vector>

namespace zvtools {

struct TP3dSample {
  std::string name;
  std::string bytes;
};

// Every sample above, in a fixed order.
std::vector<TP3dSample> P3dSamples();

// A file of `meshes` meshes, each `vertices` plain vertices with normals
// and `indices` triangle-list indices: the size a large scene comes to.
std::string LargeP3dFile(int meshes, int vertices, int indices);

}  // namespace zvtools
