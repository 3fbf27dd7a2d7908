#!/usr/bin/env python3
"""Writes the file-type pictures of the file tree as small SVGs into
src/resources/filetypes/ and the qrc that embeds them. PNG kinds also need
ft-<kind>.png and ft-<kind>@2x.png: render them with
scripts/render-filetype-icons.cpp after running this script."""
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "src" / "resources" / "filetypes"

# kind: (label, colour)
PNG_KINDS = {
    "markdown": ("MD", "#4b5563"), "document": ("TXT", "#6b7280"), "log": ("LOG", "#78716c"),
    "json": ("{}", "#ca8a04"), "xml": ("<>", "#ea580c"), "table": ("CSV", "#16a34a"),
    "yaml": ("YML", "#dc2626"), "toml": ("TML", "#9c4221"), "tune": ("CFG", "#64748b"),
    "database": ("DB", "#0e7490"), "python": ("PY", "#3776ab"), "javascript": ("JS", "#d4b106"),
    "typescript": ("TS", "#3178c6"), "react": ("JSX", "#0ea5c6"), "react_ts": ("TSX", "#2563eb"),
    "vue": ("VUE", "#41b883"), "html": ("</>", "#e34f26"), "css": ("CSS", "#1572b6"),
    "sass": ("SCS", "#cd6799"), "less": ("LES", "#1d365d"), "c": ("C", "#555fa8"),
    "cpp": ("C++", "#00599c"), "h": ("H", "#7c3aed"), "hpp": ("H++", "#6d28d9"),
    "csharp": ("C#", "#68217a"), "java": ("JAV", "#b07219"), "go": ("GO", "#00add8"),
    "rust": ("RS", "#b7410e"), "ruby": ("RB", "#cc342d"), "php": ("PHP", "#777bb4"),
    "swift": ("SW", "#f05138"), "kotlin": ("KT", "#7f52ff"), "dart": ("DRT", "#0175c2"),
    "lua": ("LUA", "#000080"), "r": ("R", "#276dc3"), "julia": ("JL", "#9558b2"),
    "console": (">_", "#1f2937"), "powershell": ("PS", "#2671be"), "cmake": ("CMK", "#064f8c"),
    "makefile": ("MK", "#6d4c41"), "key": ("KEY", "#b45309"), "lock": ("LCK", "#57534e"),
    "font": ("Aa", "#be185d"), "image": ("IMG", "#0891b2"), "video": ("VID", "#9333ea"),
    "audio": ("AUD", "#db2777"), "pdf": ("PDF", "#dc2626"), "zip": ("ZIP", "#a16207"),
    "git": ("GIT", "#f05032"), "docker": ("DKR", "#2496ed"),
}
SVG_KINDS = {
    "sql": ("SQL", "#336791"), "ada": ("ADA", "#02f88c"), "assembly": ("ASM", "#6e4c13"),
    "canvas": ("CNV", "#8b5cf6"), "cobol": ("CBL", "#005ca5"), "clojure": ("CLJ", "#5881d8"),
    "coffeescript": ("CS", "#6f4e37"), "erlang": ("ERL", "#a90533"), "fsharp": ("F#", "#378bba"),
    "fortran": ("F90", "#734f96"), "gdscript": ("GD", "#478cbf"), "haskell": ("HS", "#5e5086"),
    "lisp": ("LSP", "#3fb68b"), "matlab": ("M", "#e16737"), "nim": ("NIM", "#c9a227"),
    "nix": ("NIX", "#5277c3"), "pascal": ("PAS", "#e3f171"), "perl": ("PL", "#39457e"),
    "protobuf": ("PB", "#4285f4"), "scheme": ("SCM", "#1e4aec"), "tcl": ("TCL", "#e4cc98"),
    "verilog": ("V", "#b2b7f8"), "zig": ("ZIG", "#f7a41d"),
}


def text_colour(bg):
    r, g, b = (int(bg[i:i + 2], 16) for i in (1, 3, 5))
    return "#1f2937" if (r * 299 + g * 587 + b * 114) / 1000 > 160 else "#ffffff"


def page(label, colour):
    size = 5.2 if len(label) <= 2 else 4.3
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <path d="M3.5 0.5h6.5l3.5 3.5v11.5h-10z" fill="#ffffff" stroke="#9ca3af"/>
  <path d="M10 0.5v3.5h3.5" fill="#e5e7eb" stroke="#9ca3af" stroke-linejoin="round"/>
  <rect x="0.5" y="7.5" width="12" height="7" rx="1.5" fill="{colour}"/>
  <text x="6.5" y="12.9" font-family="DejaVu Sans, sans-serif" font-weight="bold" font-size="{size}" text-anchor="middle" fill="{text_colour(colour)}">{label.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')}</text>
</svg>
"""


FOLDER_NOTE = """<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <path d="M0.5 3a1 1 0 0 1 1 -1h4l1.5 1.5h7a1 1 0 0 1 1 1v9a1 1 0 0 1 -1 1h-12.5a1 1 0 0 1 -1 -1z" fill="#f6c453" stroke="#c9962a"/>
  <path d="M7.5 6.5h4l2 2v5.5h-6z" fill="#ffffff" stroke="#4b5563" stroke-width="0.8"/>
  <path d="M9 10h3M9 12h3" stroke="#4b5563" stroke-width="0.8"/>
</svg>
"""
FOLDER_TEMPLATE = """<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <path d="M0.5 3a1 1 0 0 1 1 -1h4l1.5 1.5h7a1 1 0 0 1 1 1v9a1 1 0 0 1 -1 1h-12.5a1 1 0 0 1 -1 -1z" fill="#c4b5fd" stroke="#7c3aed"/>
  <rect x="4.5" y="6.5" width="7" height="6" fill="none" stroke="#4c1d95" stroke-dasharray="1.5 1"/>
</svg>
"""


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    src = OUT / "png-src"
    src.mkdir(exist_ok=True)
    for kind, (label, colour) in PNG_KINDS.items():
        (src / f"ft-{kind}.svg").write_text(page(label, colour))
    (src / "ft-folder-note.svg").write_text(FOLDER_NOTE)
    for kind, (label, colour) in SVG_KINDS.items():
        (OUT / f"ft-{kind}.svg").write_text(page(label, colour))
    (OUT / "ft-folder-template.svg").write_text(FOLDER_TEMPLATE)

    files = [f"ft-{k}.svg" for k in SVG_KINDS] + ["ft-folder-template.svg"]
    for k in list(PNG_KINDS) + ["folder-note"]:
        files += [f"ft-{k}.png", f"ft-{k}@2x.png"]
    lines = ["<RCC>", '  <qresource prefix="/icons">']
    lines += [f"    <file>{f}</file>" for f in files]
    lines += ["  </qresource>", "</RCC>", ""]
    (OUT / "filetypes.qrc").write_text("\n".join(lines))


if __name__ == "__main__":
    main()
