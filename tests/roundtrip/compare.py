#!/usr/bin/env python3
"""Compares the holes an outside reader listed with the holes drilled.

    compare.py DIR READER_OUTPUT...

DIR holds manifest.txt and NAME.expected; each READER_OUTPUT is what
gerbv-holes printed ("# FILE", then "x y diameter" lines).
"""
import os
import sys


def main():
    directory, outputs = sys.argv[1], sys.argv[2:]
    read = {}
    for path in outputs:
        name = None
        for line in open(path):
            if line.startswith("# "):
                parts = line[2:].split()
                name = os.path.splitext(os.path.basename(parts[0]))[0]
                read[name] = None if len(parts) > 1 and parts[1] == "unreadable" else []
            elif name is not None and read[name] is not None:
                read[name].append(tuple(float(v) for v in line.split()))
    jobs = holes = failures = 0
    for entry in open(os.path.join(directory, "manifest.txt")):
        name, kind, expectation = entry.split()
        expected = [tuple(float(v) for v in line.split()) for line in open(os.path.join(directory, name + ".expected"))]
        got = read.get(name)
        jobs += 1
        holes += len(expected)
        problem = None
        if expectation == "unreadable":
            if got is not None:
                problem = "the reader was expected to refuse this file (a recorded departure) but read it"
        elif got is None:
            problem = "the reader could not read it"
        elif len(got) != len(expected):
            problem = "the reader found %d holes, %d were drilled" % (len(got), len(expected))
        else:
            for i, (g, e) in enumerate(zip(got, expected)):
                if abs(g[0] - e[0]) > 2e-6 or abs(g[1] - e[1]) > 2e-6 or (e[2] >= 0 and abs(g[2] - e[2]) > 2e-6):
                    problem = "hole %d: read %s, drilled %s" % (i + 1, g, e)
                    break
        if problem:
            failures += 1
            if failures <= 10:
                print("%s (%s): %s" % (name, kind, problem))
    print("round trip: %d jobs, %d holes compared; %d jobs differ" % (jobs, holes, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
