#!/usr/bin/env python3
"""Turns a plain string table into the spreadsheet XML that the engine's
string table reads.

Input: one text per line, "label<TAB>text", in UTF-8. Blank lines and lines
starting with "#" are skipped. In the text, "\\n" stands for a line break,
"\\t" for a tab and "\\\\" for a backslash.

    make_string_table.py INPUT.txt OUTPUT.xml
"""

import sys
from xml.sax.saxutils import escape

HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<Workbook>
 <Worksheet Name="Strings">
  <Table>
"""

FOOTER = """  </Table>
 </Worksheet>
</Workbook>
"""

ESCAPES = {"n": "\n", "t": "\t", "\\": "\\"}


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text) or text[i + 1] not in ESCAPES:
                raise ValueError(f"{where}: unknown escape in {text!r}")
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_table(path):
    rows = []
    seen = {}
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            label, tab, text = line.partition("\t")
            if not tab or not label:
                raise ValueError(f"{where}: expected label<TAB>text")
            if label in seen:
                raise ValueError(f"{where}: label {label!r} already on line {seen[label]}")
            seen[label] = number
            rows.append((label, unescape(text, where)))
    return rows


def cell(text):
    # Cells end at their first "<", so markup characters must be escaped.
    return f'<Cell><Data Type="String">{escape(text)}</Data></Cell>'


def render(rows):
    lines = [HEADER]
    for label, text in rows:
        lines.append(f"   <Row>{cell(label)}{cell(text)}</Row>\n")
    lines.append(FOOTER)
    return "".join(lines)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        rows = read_table(argv[1])
    except (OSError, UnicodeDecodeError, ValueError) as error:
        print(f"make_string_table: {error}", file=sys.stderr)
        return 1
    with open(argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write(render(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
