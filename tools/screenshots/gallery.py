#!/usr/bin/env python3
"""Writes docs/README.md, the gallery of the screenshots, from the driver scripts that take them: a section per
script (its `# title:`), and for each `screenshot` the caption on the `#:` line above it, the picture at the
first window shape and links to the others.

    gallery.py SCRIPT...    (tools/screenshots.sh runs it after a full run)"""
import os
import sys

SHAPES = {"1280x720": "16:9", "1280x800": "16:10", "1024x768": "4:3", "1680x720": "21:9"}


def screens(path):
    title, sizes, caption, shots = os.path.basename(path), ["1280x720"], None, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("# title:"):
                title = line[len("# title:"):].strip()
            elif line.startswith("# sizes:"):
                sizes = line[len("# sizes:"):].split()
            elif line.startswith("#:"):
                caption = line[2:].strip()
            elif line.startswith("screenshot "):
                name = line.split(None, 1)[1].replace("@OUT@/", "")
                if caption is None:
                    sys.exit(f"{path}: no '#:' caption above {line}")
                shots.append((caption, name))
                caption = None
    return title, sizes, shots


def anchor(title):
    """The link target a Markdown renderer gives a heading: lower case, spaces as dashes, no punctuation."""
    return "".join(c for c in title.lower().replace(" ", "-") if c.isalnum() or c in "-_")


def main(scripts):
    out = ["# Screenshots", "",
           "Every screen a player sees, as the game draws it. `tools/screenshots.sh` retakes them all and rewrites",
           "this page from the driver scripts in `tools/screenshots/`; screens whose layout follows the window's",
           "shape are also taken at 16:10, 4:3 and 21:9.", ""]
    sections = [screens(script) for script in scripts]
    out += [" · ".join(f"[{title}](#{anchor(title)})" for title, _, _ in sections), ""]
    for title, sizes, shots in sections:
        out += [f"## {title}", ""]
        for caption, name in shots:
            first = name.replace("@SIZE@", sizes[0])
            out.append(f"{caption}")
            out.append("")
            out.append(f"![{first[:-4]}]({first})")
            if "@SIZE@" in name and len(sizes) > 1:
                links = " · ".join(f"[{SHAPES.get(s, s)} {s}]({name.replace('@SIZE@', s)})" for s in sizes)
                out.append("")
                out.append(f"Shapes: {links}")
            out.append("")
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1:])
