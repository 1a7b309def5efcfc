#!/usr/bin/env python3
"""Writes the hand-made seed scripts of fuzz/corpus/ (the fuzzer grows its own from these).

Each seed is a script of operations for fuzz_curve.cpp, which reads it through libFuzzer's
FuzzedDataProvider: an operation, then its arguments. Every draw there takes one whole number from
the end of the input backwards, in as many bytes as its range needs, little-endian, and reduces it
modulo the size of the range. So the script is built here as a list of draws in the order the
fuzzer makes them, each the bytes of one number, and written out last draw first.

The draws: an operation, slot or dim is one byte; a flag is one byte whose low bit counts. A value
is a flag, then either a byte b for the quarter step (b - 128) / 4 (flag 0) or the four bytes of a
float's bits (flag 1). An index is a byte for its kind, then for kind 2 the two bytes of the index
itself, and for kinds 0 and 1 a byte d, taken modulo the smaller of count + 2 and 64 on a curve of
count points, for the index d (kind 0) or count + 1 - d (kind 1).
"""
import os
import struct

(CONSTRUCT, APPEND, SET, DELETE, READ, ASSIGN, COPY, FROM_PARTS, EVALUATE_POINT,
 EVALUATE_DERIVATIVE, REFINE, WITHIN_TOLERANCE, REFINE_TOLERANCE) = range(13)


def byte(*bs):
    """One draw of one byte for each of `bs`."""
    return [bytes([b]) for b in bs]


def value(x):
    quarters = x * 4
    if quarters == int(quarters) and -128 <= quarters <= 127:
        return byte(0, int(quarters) + 128)
    return byte(1) + [struct.pack("<f", x)]


def raw(bits):
    return byte(1) + [struct.pack("<I", bits)]


def point(*xs):
    return [draw for x in xs for draw in value(x)]


def index(i):
    return byte(2) + [struct.pack("<H", i)]


def from_start(distance):
    return byte(0, distance)


def from_end(distance):
    return byte(1, distance)


def construct(slot, dim, loop):
    return byte(CONSTRUCT, slot, dim, int(loop))


def append(slot, *xs):
    return byte(APPEND, slot) + point(*xs)


def ops(*parts):
    draws = [draw for part in parts for draw in part]
    return b"".join(reversed(draws))


EDITOR = [(200, 150), (200, 450), (600, 150), (600, 450)]
SQUARE = [(0, 0), (100, 0), (100, 100), (0, 100)]
NAN, INF, NEG_INF = 0x7FC00000, 0x7F800000, 0xFF800000


def curve(slot, dim, loop, pts):
    return construct(slot, dim, loop) + [draw for p in pts for draw in append(slot, *p)]


def evaluations(slot, ts):
    return [draw for t in ts for draw in (byte(EVALUATE_POINT, slot) + value(t) +
                                          byte(EVALUATE_DERIVATIVE, slot) + value(t))]


seeds = {
    "editor_curve": ops(curve(0, 2, False, EDITOR), evaluations(0, [0, 0.5, 0.999, 1]),
                        byte(REFINE, 0, 1), byte(REFINE_TOLERANCE, 0, 2) + value(0.5),
                        byte(WITHIN_TOLERANCE, 2) + value(0.5)),
    "closed_square": ops(curve(1, 2, True, SQUARE), evaluations(1, [0, 4, 3.5, 1000.25]),
                         byte(REFINE, 1, 1), byte(REFINE_TOLERANCE, 1, 0) + value(0.5)),
    "out_of_range": ops(byte(READ, 0) + index(0), byte(SET, 0) + index(65535) + point(1),
                        byte(DELETE, 0) + index(65535), curve(0, 2, False, EDITOR),
                        byte(SET, 0) + from_end(1) + point(1, 2),
                        byte(DELETE, 0) + from_start(1), byte(DELETE, 0) + index(3),
                        byte(READ, 0) + index(3)),
    "bad_parameters": ops(curve(0, 2, False, EDITOR),
                          *(byte(EVALUATE_POINT, 0) + raw(bits)
                            for bits in (NAN, INF, NEG_INF, 0x4F000000, 0xBF000000,
                                         0x80000000, 0x00000001, 0x3F7FFFFF))),
    "closed_edge_counts": ops(construct(1, 3, True), evaluations(1, [0]),
                              append(1, 1, 2, 3), evaluations(1, [0, 7.5]),
                              byte(REFINE, 1, 1), byte(WITHIN_TOLERANCE, 1) + value(0)),
    "open_small_refine": ops(construct(0, 1, False), byte(REFINE, 0, 0), append(0, 1),
                             byte(REFINE, 0, 2), append(0, 2), byte(REFINE, 0, 2),
                             append(0, 5), byte(REFINE, 0, 0),
                             byte(REFINE_TOLERANCE, 0, 1) + value(0)),
    # Up to 65535 points, where appending and refining are refused; then one below, where an
    # append is allowed.
    "limit": ops(curve(0, 2, False, EDITOR), byte(REFINE, 0, 0) * 15,
                 byte(DELETE, 0) + index(0), byte(DELETE, 0) + index(0),
                 byte(REFINE, 0, 0), append(0, 1, 1), byte(REFINE, 0, 1),
                 byte(REFINE_TOLERANCE, 0, 1) + value(1),
                 byte(DELETE, 0) + from_end(2), append(0, 1, 1)),
    "closed_limit": ops(curve(1, 1, True, [(0,), (3,), (1,)]), byte(REFINE, 1, 1) * 15,
                        byte(REFINE, 1, 1), byte(APPEND, 1) + value(1)),
    "copies": ops(curve(0, 4, False, [(1, 2, 3, 4), (5, 6, 7, 8)]), byte(ASSIGN, 0, 0),
                  byte(ASSIGN, 1, 0), byte(COPY, 2, 1), byte(COPY, 2, 2),
                  append(1, 0, 0, 0, 0), byte(DELETE, 2) + index(0)),
    "from_parts": ops(byte(FROM_PARTS, 0, 0, 2, 1, 3) + point(1, 2, 3, 4, 5, 6),
                      byte(FROM_PARTS, 1, 0, 2, 0, 0), byte(FROM_PARTS, 2, 1, 0, 1),
                      evaluations(2, [0.25])),
    "tolerances": ops(curve(0, 2, False, [(0, 0), (1, 1), (2, 0)]),
                      byte(WITHIN_TOLERANCE, 0) + value(1),
                      byte(WITHIN_TOLERANCE, 0) + value(0.999),
                      byte(WITHIN_TOLERANCE, 0) + value(-1),
                      byte(WITHIN_TOLERANCE, 0) + raw(NAN),
                      byte(WITHIN_TOLERANCE, 0) + raw(INF),
                      byte(REFINE_TOLERANCE, 0, 1) + raw(NAN),
                      byte(REFINE_TOLERANCE, 0, 2) + value(0)),
    "nan_points": ops(construct(0, 2, False), append(0, 0, 0), append(0, 1, 1),
                      byte(APPEND, 0) + raw(NAN) + raw(INF), append(0, 2, 0),
                      byte(REFINE_TOLERANCE, 0, 1) + value(0.5), evaluations(0, [0.5])),
    "zero_dim": ops(construct(2, 0, False), byte(APPEND, 2) * 5, evaluations(2, [1.5]),
                    byte(REFINE_TOLERANCE, 2, 2) + value(0)),
}

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
