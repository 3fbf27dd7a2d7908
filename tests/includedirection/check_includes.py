#!/usr/bin/env python3
"""Fails when a file of src/ includes a header of a higher layer.

The one table of layers: a file's layer is the row of the longest folder prefix that
holds it. A file may include headers of its own layer or of lower ones.
"""
import pathlib
import re
import sys

# (folder prefix under src/, layer). Lower numbers sit lower; keep this the only table.
LAYERS = [
    ("platform/", 0),
    # foundation helpers
    ("app/store/", 1),
    ("app/files/", 1),
    ("app/text/", 1),
    ("app/runtime/", 1),
    # configuration, themes and catalogues
    ("app/config/", 2),
    ("app/themes/", 2),
    ("app/catalogs/", 2),
    # what views implement and share with their window: interfaces, icons, seams
    ("window/viewapi/", 3),
    ("window/icons/", 3),
    ("window/seams/", 3),
    # editors and the feature areas (views, panels, engines of later subsystems)
    ("editors/", 4),
    ("workspace/", 4), ("tables/", 4), ("tasks/", 4), ("canvas/", 4), ("diagrams/", 4),
    ("maths/", 4), ("ai/", 4), ("http/", 4), ("database/", 4), ("ssh/", 4), ("git/", 4),
    ("terminal/", 4), ("codeintel/", 4), ("sync/", 4), ("viewers/", 4), ("documents/", 4),
    ("academic/", 4), ("capture/", 4), ("settings/", 4), ("help/", 4), ("diagnostics/", 4),
    ("resources/", 4),
    # the window: main window, tabs, menus, status bar, tree, session, file operations
    ("window/", 5),
    # application core: owns windows and wires subsystems together
    ("app/core/", 6),
    ("main.cpp", 7),
]

# Known crossings still to be untangled, each with its reason. A new crossing fails the test;
# an entry that no longer crosses fails too, so the list only shrinks.
ALLOWED = {
    # Catalogue and dictionary downloads go through the one HTTP client of the AI area.
    ("app/catalogs/remotecatalog.cpp", "ai/httpclient.h"): "one HTTP client",
    ("app/config/dictionaryservice.cpp", "ai/httpclient.h"): "one HTTP client",
    # The template catalogue names the document profiles of the academic area.
    ("app/catalogs/templatecatalogservice.cpp", "academic/docprofile.h"): "profile names",
    # The configuration document stores these lists; their record types still live with
    # the feature that edits them.
    ("app/config/appconfig.cpp", "codeintel/lspservers.h"): "stored list",
    ("app/config/appconfig.h", "ai/aiprovider.h"): "stored list",
    ("app/config/appconfig.h", "codeintel/lint/externaltools.h"): "stored list",
    ("app/config/appconfig.h", "codeintel/lspservers.h"): "stored list",
    ("app/config/appconfig.h", "codeintel/runners/scriptrunners.h"): "stored list",
    ("app/config/appconfig.cpp", "codeintel/lint/externaltools.h"): "stored list",
    ("app/config/appconfig.cpp", "codeintel/runners/scriptrunners.h"): "stored list",
    ("app/config/appconfig.h", "codeintel/snippets/snippets.h"): "stored list",
    # The sync merge of text files uses the three-way merge of the code text helpers.
    ("app/store/syncmerge.cpp", "codeintel/text/textmerge.h"): "line merge",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(rel):
    best = None
    for prefix, layer in LAYERS:
        if rel == prefix or rel.startswith(prefix):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, layer)
    return best


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    problems = []
    seen_allowed = set()
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src).as_posix()
        if rel == "precompiled.h":
            continue
        own = layer_of(rel)
        if own is None:
            problems.append(f"{rel}: folder missing from the layer table")
            continue
        for inc in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if not (src / inc).is_file():
                continue  # a library or Qt header, or a moc file
            other = layer_of(inc)
            if other is None:
                problems.append(f"{rel}: includes {inc}, whose folder is missing from the table")
                continue
            if other[1] > own[1]:
                key = (rel, inc)
                if key in ALLOWED:
                    seen_allowed.add(key)
                    continue
                problems.append(f"{rel} (layer {own[1]}, {own[0]}) includes {inc} "
                                f"(layer {other[1]}, {other[0]})")
    for key in sorted(set(ALLOWED) - seen_allowed):
        problems.append(f"allowed crossing no longer happens, drop it from the list: {key[0]} -> {key[1]}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
