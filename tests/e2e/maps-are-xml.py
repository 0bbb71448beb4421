#!/usr/bin/env python3
"""Every drill map the end-to-end tests made, read by an XML parser: a page
that is not well-formed XML (bytes that are not UTF-8, control characters)
is one a browser refuses to show.
    maps-are-xml.py PATH...   (folders are searched for *.svg)"""
import pathlib
import sys
import xml.etree.ElementTree as ElementTree

maps = []
for argument in sys.argv[1:]:
    path = pathlib.Path(argument)
    maps += sorted(path.rglob("*.svg")) if path.is_dir() else [path] if path.exists() else []
bad = 0
for page in maps:
    try:
        root = ElementTree.parse(page).getroot()
        if root.tag != "{http://www.w3.org/2000/svg}svg":
            raise ValueError("the root is " + root.tag)
    except (ElementTree.ParseError, ValueError) as error:
        print(f"{page}: not a well-formed SVG page: {error}")
        bad += 1
print(f"maps are XML: {len(maps) - bad} of {len(maps)} well-formed")
sys.exit(1 if bad or not maps else 0)
