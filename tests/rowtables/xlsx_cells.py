#!/usr/bin/env python3
"""Reads an .xlsx file with the standard library only (zipfile + the
sheets' XML) and prints its cells as JSON: per sheet, in order, the name,
whether the first row is frozen, the column widths and the rows; a cell is
[column letter, type ("n" number, "s" text, "b" bool), value, number format]."""
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
BUILTIN = {0: "General", 14: "mm-dd-yy", 22: "m/d/yy h:mm"}


def unescape(text):
    """Characters XML cannot hold are written as _xHHHH_, as readers undo."""
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def main(path):
    book = zipfile.ZipFile(path)
    names = book.namelist()
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    targets = {rel.get("Id"): rel.get("Target") for rel in rels}
    shared = []
    if "xl/sharedStrings.xml" in names:
        for item in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS):
            shared.append("".join(t.text or "" for t in item.iter("{%s}t" % NS["m"])))
    styles = ET.fromstring(book.read("xl/styles.xml"))
    formats = dict(BUILTIN)
    for fmt in styles.findall("m:numFmts/m:numFmt", NS):
        formats[int(fmt.get("numFmtId"))] = fmt.get("formatCode")
    xfs = [int(xf.get("numFmtId", "0")) for xf in styles.findall("m:cellXfs/m:xf", NS)]
    core = ET.fromstring(book.read("docProps/core.xml"))
    properties = {el.tag.split("}")[1]: el.text for el in core}
    sheets = []
    for sheet in workbook.findall("m:sheets/m:sheet", NS):
        target = targets[sheet.get("{%s}id" % NS["r"])]
        xml = ET.fromstring(book.read("xl/" + target.lstrip("/").replace("xl/", "")))
        pane = xml.find("m:sheetViews/m:sheetView/m:pane", NS)
        frozen = pane is not None and pane.get("ySplit") == "1" and pane.get("state") == "frozen"
        widths = [float(col.get("width")) for col in xml.findall("m:cols/m:col", NS)]
        rows = []
        for row in xml.findall("m:sheetData/m:row", NS):
            cells = []
            for c in row.findall("m:c", NS):
                column = re.match(r"[A-Z]+", c.get("r")).group(0)
                kind = c.get("t", "n")
                fmt = formats.get(xfs[int(c.get("s", "0"))], "?")
                if kind == "inlineStr":
                    value = unescape("".join(t.text or "" for t in c.iter("{%s}t" % NS["m"])))
                    kind = "s"
                elif kind == "s":
                    value = unescape(shared[int(c.find("m:v", NS).text)])
                elif kind == "str":
                    value = c.find("m:v", NS).text
                    kind = "s"
                else:
                    v = c.find("m:v", NS)
                    value = float(v.text) if v is not None else None
                cells.append([column, kind, value, fmt])
            rows.append(cells)
        sheets.append({"name": sheet.get("name"), "frozen": frozen, "widths": widths, "rows": rows})
    print(json.dumps({"properties": properties, "sheets": sheets}, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
