#!/usr/bin/env python3
"""Reads the carrier-XML golden files with Python's own XML parser and checks
them against the schema tables, independently of the C++ binding:

- UTF-8 with a byte-order mark, no XML declaration, no DOCTYPE;
- the root is `shipment` under the prefix "tns", bound to the default
  carrier namespace, which is declared on it;
- every other element is unprefixed, and the children of each element are
  exactly the children of its type, each present, in the table's order
  (a repeated child may repeat in place), integers holding integers.

    check_carrier_golden.py TABLES_DIR GOLDEN_DIR
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

DEFAULT_NS = "urn:carvantis:carrier:elp:shipment"
GOLDEN = {"country": "country-full.xml", "cim": "cim-full.xml", "smgs": "smgs-full.xml"}


def read_table(path):
    types, containers, lists, texts, root = {}, {}, {}, set(), None
    current = None
    for raw in open(path, encoding="utf-8"):
        if raw.lstrip().startswith("#") or not raw.strip():
            continue
        words = re.findall(r'"[^"]*"|\S+', raw)
        if raw[0] in " \t":
            if words[-1].startswith('"'):
                words.pop()
            if words[2] == "list":
                current.append((words[0], "list", words[3]))
            elif words[2] in ("string", "integer", "int64"):
                current.append((words[0], words[2], None))
            else:
                current.append((words[0], "complex", words[2]))
            continue
        if words[0] == "root":
            root = (words[3], words[2])
        elif words[0] == "type":
            current = []
            types[words[1]] = {"rows": current, "base": words[3] if len(words) == 4 else None}
        elif words[0] == "container":
            containers[words[1]] = (words[2], words[3])
        elif words[0] == "list":
            lists[words[1]] = words[2]
        elif words[0] == "text":
            texts.add(words[1])
    return root, types, containers, lists, texts


def rows_of(types, name):
    t = types[name]
    return (rows_of(types, t["base"]) if t["base"] else []) + t["rows"]


def check_element(elem, cls, tables, where, errors):
    _, types, containers, lists, texts = tables
    if cls in texts:
        if len(elem) or not (elem.text or "").strip():
            errors.append(f"{where}: a text item holds text only")
        return
    if cls in containers:
        item, item_cls = containers[cls]
        if not len(elem):
            errors.append(f"{where}: container without items")
        for i, child in enumerate(elem):
            if child.tag != item:
                errors.append(f"{where}: {child.tag} in a container of {item}")
            check_element(child, item_cls, tables, f"{where}/{child.tag}[{i}]", errors)
        return
    rows = rows_of(types, cls)
    names = [r[0] for r in rows]
    position = 0
    seen = []
    for child in elem:
        if child.tag.startswith("{") or ":" in child.tag:
            errors.append(f"{where}: prefixed child {child.tag}")
            continue
        if child.tag not in names:
            errors.append(f"{where}: unknown child {child.tag}")
            continue
        index = names.index(child.tag)
        element, kind, target = rows[index]
        if index < position or (index == position and seen and seen[-1] == element and kind != "list"):
            errors.append(f"{where}: {child.tag} out of the table's order")
        position = index
        seen.append(element)
        path = f"{where}/{child.tag}"
        if kind in ("integer", "int64"):
            try:
                v = int((child.text or "").strip())
                limit = 2**31 if kind == "integer" else 2**63
                if not -limit <= v < limit:
                    errors.append(f"{path}: {v} out of range")
            except ValueError:
                errors.append(f"{path}: not an integer: {child.text!r}")
        elif kind == "string":
            if len(child) or not (child.text or "").strip():
                errors.append(f"{path}: a text child holds text only")
        elif kind == "complex":
            check_element(child, target, tables, path, errors)
        else:
            check_element(child, lists[target], tables, path, errors)
    for element, _, _ in rows:
        if element not in seen:
            errors.append(f"{where}: {element} missing")


def check_golden(table_path, golden_path):
    errors = []
    data = open(golden_path, "rb").read()
    if not data.startswith(b"\xef\xbb\xbf"):
        errors.append("no byte-order mark")
    body = data[3:]
    if body.lstrip().startswith(b"<?xml") or b"<!DOCTYPE" in body:
        errors.append("declaration or DOCTYPE present")
    text = body.decode("utf-8")
    tables = read_table(table_path)
    root_element, root_cls = tables[0]
    prefix, _, local = root_element.rpartition(":")
    if not text.startswith(f'<{prefix}:{local} xmlns:{prefix}="{DEFAULT_NS}">'):
        errors.append(f"root is not <{prefix}:{local}> declaring the default namespace")
    root = ET.fromstring(body)
    if root.tag != "{%s}%s" % (DEFAULT_NS, local):
        errors.append(f"root tag {root.tag}")
    check_element(root, root_cls, tables, local, errors)
    return errors


def main():
    tables_dir, golden_dir = sys.argv[1:3]
    failed = False
    checked = 0
    for table, golden in GOLDEN.items():
        table_path = os.path.join(tables_dir, table + ".txt")
        golden_path = os.path.join(golden_dir, golden)
        if not os.path.exists(table_path):
            continue
        checked += 1
        errors = check_golden(table_path, golden_path)
        for e in errors[:40]:
            print(f"{golden}: {e}")
        failed |= bool(errors)
        print(f"{golden}: {'FAILED' if errors else 'ok'}")
    if not checked:
        print("no tables found")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
