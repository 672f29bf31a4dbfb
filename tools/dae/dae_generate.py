#!/usr/bin/env python3
"""Writes the generated scene-interchange documents into a folder:

stress.dae  one triangle list of 130 x 130 grid cells whose every corner has
            texture coordinates of its own cell: 67,600 distinct vertices,
            more than 16-bit indices reach.
bench.dae   a skinned grid of 100,000 triangles with normals and texture
            coordinates on two joints, and 200 keys turning the second one
            (about 10 MB).
"""
import math
import sys


def float_source(out, id, values, stride, param):
    out.append(f'<source id="{id}"><float_array id="{id}-a" count="{len(values)}">')
    out.append(' '.join(values))
    out.append(f'</float_array><technique_common><accessor source="#{id}-a" count="{len(values) // stride}" '
               f'stride="{stride}"><param name="V" type="{param}"/></accessor></technique_common></source>\n')


def fmt(x):
    return f'{x:.6g}'


def stress(path):
    cells = 130
    positions, uvs, p = [], [], []
    for j in range(cells + 1):
        for i in range(cells + 1):
            positions += [fmt(i), fmt(j), '0']
    for j in range(cells):
        for i in range(cells):
            cell = j * cells + i
            corners = [j * (cells + 1) + i, j * (cells + 1) + i + 1,
                       (j + 1) * (cells + 1) + i + 1, (j + 1) * (cells + 1) + i]
            for c in range(4):
                uvs += [fmt(cell / (cells * cells)), fmt(c / 4)]
            uv = [cell * 4 + c for c in range(4)]
            for a in (0, 1, 2, 0, 2, 3):
                p += [str(corners[a]), str(uv[a])]
    out = ['<?xml version="1.0" encoding="utf-8"?>\n<COLLADA version="1.4.1"><library_geometries>'
           '<geometry id="stress"><mesh>\n']
    float_source(out, 'stress-p', positions, 3, 'float3')
    float_source(out, 'stress-t', uvs, 2, 'float2')
    out.append('<vertices id="stress-v"><input semantic="POSITION" source="#stress-p"/></vertices>\n')
    out.append(f'<triangles count="{cells * cells * 2}"><input semantic="VERTEX" source="#stress-v" offset="0"/>'
               '<input semantic="TEXCOORD" source="#stress-t" offset="1" set="0"/><p>')
    out.append(' '.join(p))
    out.append('</p></triangles></mesh></geometry></library_geometries></COLLADA>\n')
    with open(path, 'w') as f:
        f.write(''.join(out))


def bench(path):
    width, height, keys = 250, 200, 200
    columns = width + 1
    positions, normals, uvs, p = [], [], [], []
    for j in range(height + 1):
        for i in range(columns):
            positions += [fmt(i * 0.01), fmt(j * 0.01), fmt(math.sin(i * 0.1) * 0.05)]
            normals += [fmt(-math.cos(i * 0.1) * 0.005), '0', '1']
            uvs += [fmt(i / width), fmt(j / height)]
    for j in range(height):
        for i in range(width):
            a, b = j * columns + i, j * columns + i + 1
            c, d = (j + 1) * columns + i + 1, (j + 1) * columns + i
            for v in (a, b, c, a, c, d):
                p += [str(v)] * 3
    count = columns * (height + 1)
    vcount, v, weights = [], [], []
    for j in range(height + 1):
        for i in range(columns):
            w = i / width
            weights += [fmt(1 - w), fmt(w)]
            vcount.append('2')
            n = len(weights)
            v += ['0', str(n - 2), '1', str(n - 1)]
    out = ['<?xml version="1.0" encoding="utf-8"?>\n<COLLADA version="1.4.1">\n'
           '<library_geometries><geometry id="sheet"><mesh>\n']
    float_source(out, 'sheet-p', positions, 3, 'float3')
    float_source(out, 'sheet-n', normals, 3, 'float3')
    float_source(out, 'sheet-t', uvs, 2, 'float2')
    out.append('<vertices id="sheet-v"><input semantic="POSITION" source="#sheet-p"/></vertices>\n')
    out.append(f'<triangles material="m" count="{width * height * 2}">'
               '<input semantic="VERTEX" source="#sheet-v" offset="0"/>'
               '<input semantic="NORMAL" source="#sheet-n" offset="1"/>'
               '<input semantic="TEXCOORD" source="#sheet-t" offset="2" set="0"/><p>')
    out.append(' '.join(p))
    out.append('</p></triangles></mesh></geometry></library_geometries>\n')
    out.append('<library_controllers><controller id="sheetSkin"><skin source="#sheet">'
               '<source id="j"><Name_array id="j-a" count="2">root arm</Name_array><technique_common>'
               '<accessor source="#j-a" count="2"><param name="JOINT" type="name"/></accessor>'
               '</technique_common></source>\n')
    float_source(out, 'ib', '1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 -1 0 1 0 0 0 0 1 0 0 0 0 1'.split(), 16,
                 'float4x4')
    float_source(out, 'w', weights, 1, 'float')
    out.append('<joints><input semantic="JOINT" source="#j"/><input semantic="INV_BIND_MATRIX" source="#ib"/>'
               f'</joints><vertex_weights count="{count}"><input semantic="JOINT" source="#j" offset="0"/>'
               '<input semantic="WEIGHT" source="#w" offset="1"/><vcount>')
    out.append(' '.join(vcount))
    out.append('</vcount><v>')
    out.append(' '.join(v))
    out.append('</v></vertex_weights></skin></controller></library_controllers>\n')
    out.append('<library_visual_scenes><visual_scene id="Scene">'
               '<node id="Root" sid="root"><node id="Arm" sid="arm">'
               '<matrix>1 0 0 1 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node></node>'
               '<node id="Sheet"><instance_controller url="#sheetSkin"><skeleton>#Root</skeleton>'
               '</instance_controller></node></visual_scene></library_visual_scenes>\n')
    times, matrices = [], []
    for k in range(keys):
        angle = k / (keys - 1) * math.pi / 2
        c, s = math.cos(angle), math.sin(angle)
        times.append(fmt(k / 30))
        matrices += [fmt(c), fmt(-s), '0', '1', fmt(s), fmt(c), '0', '0', '0', '0', '1', '0', '0', '0', '0', '1']
    out.append('<library_animations><animation id="turn">\n')
    float_source(out, 'turn-t', times, 1, 'float')
    float_source(out, 'turn-k', matrices, 16, 'float4x4')
    out.append('<sampler id="turn-s"><input semantic="INPUT" source="#turn-t"/>'
               '<input semantic="OUTPUT" source="#turn-k"/></sampler>'
               '<channel source="#turn-s" target="Arm/transform"/></animation></library_animations>\n')
    out.append('<scene><instance_visual_scene url="#Scene"/></scene></COLLADA>\n')
    with open(path, 'w') as f:
        f.write(''.join(out))


if __name__ == '__main__':
    folder = sys.argv[1]
    stress(folder + '/stress.dae')
    bench(folder + '/bench.dae')
