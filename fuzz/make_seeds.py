#!/usr/bin/env python3
"""Writes the hand-made seed scripts of fuzz/corpus/ (the fuzzer grows its own from these).

Each seed is a script in the byte format that fuzz_curve.cpp reads: an operation byte followed by
its arguments. Values are either a quarter step (0, int8) or raw little-endian float bits (1, f32).
"""
import os
import struct

(CONSTRUCT, APPEND, SET, DELETE, READ, ASSIGN, COPY, FROM_PARTS, EVALUATE_POINT,
 EVALUATE_DERIVATIVE, REFINE, WITHIN_TOLERANCE, REFINE_TOLERANCE) = range(13)


def value(x):
    quarters = x * 4
    if quarters == int(quarters) and -128 <= quarters <= 127:
        return bytes([0, int(quarters) & 0xFF])
    return bytes([1]) + struct.pack("<f", x)


def raw(bits):
    return bytes([1]) + struct.pack("<I", bits)


def point(*xs):
    return b"".join(value(x) for x in xs)


def index(i):
    return bytes([2]) + struct.pack("<H", i)


def construct(slot, dim, loop):
    return bytes([CONSTRUCT, slot, dim, int(loop)])


def append(slot, *xs):
    return bytes([APPEND, slot]) + point(*xs)


def ops(*parts):
    return b"".join(parts)


EDITOR = [(200, 150), (200, 450), (600, 150), (600, 450)]
SQUARE = [(0, 0), (100, 0), (100, 100), (0, 100)]
NAN, INF, NEG_INF = 0x7FC00000, 0x7F800000, 0xFF800000


def curve(slot, dim, loop, pts):
    return construct(slot, dim, loop) + b"".join(append(slot, *p) for p in pts)


def evaluations(slot, ts):
    return b"".join(bytes([EVALUATE_POINT, slot]) + value(t) +
                    bytes([EVALUATE_DERIVATIVE, slot]) + value(t) for t in ts)


seeds = {
    "editor_curve": ops(curve(0, 2, False, EDITOR), evaluations(0, [0, 0.5, 0.999, 1]),
                        bytes([REFINE, 0, 1]), bytes([REFINE_TOLERANCE, 0, 2]) + value(0.5),
                        bytes([WITHIN_TOLERANCE, 2]) + value(0.5)),
    "closed_square": ops(curve(1, 2, True, SQUARE), evaluations(1, [0, 4, 3.5, 1000.25]),
                         bytes([REFINE, 1, 1]), bytes([REFINE_TOLERANCE, 1, 0]) + value(0.5)),
    "out_of_range": ops(bytes([READ, 0]) + index(0), bytes([SET, 0]) + index(65535) + point(1),
                        bytes([DELETE, 0]) + index(65535), curve(0, 2, False, EDITOR),
                        bytes([SET, 0]) + index(4) + point(1, 2),
                        bytes([DELETE, 0]) + index(1), bytes([DELETE, 0]) + index(3),
                        bytes([READ, 0]) + index(3)),
    "bad_parameters": ops(curve(0, 2, False, EDITOR),
                          b"".join(bytes([EVALUATE_POINT, 0]) + raw(bits)
                                   for bits in (NAN, INF, NEG_INF, 0x4F000000, 0xBF000000,
                                                0x80000000, 0x00000001, 0x3F7FFFFF))),
    "closed_edge_counts": ops(construct(1, 3, True), evaluations(1, [0]),
                              append(1, 1, 2, 3), evaluations(1, [0, 7.5]),
                              bytes([REFINE, 1, 1]), bytes([WITHIN_TOLERANCE, 1]) + value(0)),
    "open_small_refine": ops(construct(0, 1, False), bytes([REFINE, 0, 0]), append(0, 1),
                             bytes([REFINE, 0, 2]), append(0, 2), bytes([REFINE, 0, 2]),
                             append(0, 5), bytes([REFINE, 0, 0]),
                             bytes([REFINE_TOLERANCE, 0, 1]) + value(0)),
    "limit": ops(curve(0, 2, False, EDITOR), bytes([REFINE, 0, 0]) * 15,
                 bytes([DELETE, 0]) + index(0), bytes([DELETE, 0]) + index(0),
                 bytes([REFINE, 0, 0]), append(0, 1, 1), bytes([REFINE, 0, 1]),
                 bytes([REFINE_TOLERANCE, 0, 1]) + value(1)),
    "closed_limit": ops(curve(1, 1, True, [(0,), (3,), (1,)]), bytes([REFINE, 1, 1]) * 15,
                        bytes([REFINE, 1, 1]), bytes([APPEND, 1]) + value(1)),
    "copies": ops(curve(0, 4, False, [(1, 2, 3, 4), (5, 6, 7, 8)]), bytes([ASSIGN, 0, 0]),
                  bytes([ASSIGN, 1, 0]), bytes([COPY, 2, 1]), bytes([COPY, 2, 2]),
                  append(1, 0, 0, 0, 0), bytes([DELETE, 2]) + index(0)),
    "from_parts": ops(bytes([FROM_PARTS, 0, 0, 2, 1, 3]) + point(1, 2, 3, 4, 5, 6),
                      bytes([FROM_PARTS, 1, 0, 2, 0, 0]), bytes([FROM_PARTS, 2, 1, 0, 1]),
                      evaluations(2, [0.25])),
    "tolerances": ops(curve(0, 2, False, [(0, 0), (1, 1), (2, 0)]),
                      bytes([WITHIN_TOLERANCE, 0]) + value(1),
                      bytes([WITHIN_TOLERANCE, 0]) + value(0.999),
                      bytes([WITHIN_TOLERANCE, 0]) + value(-1),
                      bytes([WITHIN_TOLERANCE, 0]) + raw(NAN),
                      bytes([WITHIN_TOLERANCE, 0]) + raw(INF),
                      bytes([REFINE_TOLERANCE, 0, 1]) + raw(NAN),
                      bytes([REFINE_TOLERANCE, 0, 2]) + value(0)),
    "nan_points": ops(construct(0, 2, False), append(0, 0, 0), append(0, 1, 1),
                      bytes([APPEND, 0]) + raw(NAN) + raw(INF), append(0, 2, 0),
                      bytes([REFINE_TOLERANCE, 0, 1]) + value(0.5), evaluations(0, [0.5])),
    "zero_dim": ops(construct(2, 0, False), bytes([APPEND, 2]) * 5, evaluations(2, [1.5]),
                    bytes([REFINE_TOLERANCE, 2, 2]) + value(0)),
}

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
