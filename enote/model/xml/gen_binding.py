#!/usr/bin/env python3
"""Generates a carrier-XML binding unit from its schema table (tables/*.txt).

    gen_binding.py TABLE --header H --source CPP [--fill FILL_CPP]

For every element type of the table the unit gets an interface "IXML..." and
a class "TXML..." over the node base of DataBindingNode.h; for every list a
list interface and class; and the root function. With --fill it also writes
the test helpers that fill every element of a new document through the typed
accessors and check every value read back (used by the writer tests).

The table format is described at the top of tables/country.txt. The script
checks the table as it reads it: unknown classes, duplicate names, property
names that do not follow the element names, a wrong class count.
"""

import argparse
import os
import re
import sys

SIMPLE_KINDS = {"string", "integer", "int64"}


class TableError(Exception):
    pass


class Row:
    def __init__(self, element, prop, kind, target, default, line):
        self.element = element
        self.prop = prop
        self.kind = kind          # string integer int64 complex list
        self.target = target      # class name for complex and list
        self.default = default    # literal default or None
        self.line = line


class Klass:
    def __init__(self, name, form, line):
        self.name = name
        self.form = form          # type container list text
        self.base = None
        self.rows = []
        self.item_element = None
        self.item_class = None
        self.array_prop = None
        self.line = line

    @property
    def intf(self):
        return "I" + self.name[1:]


class Unit:
    def __init__(self):
        self.name = None
        self.root_function = None
        self.root_class = None
        self.root_element = None
        self.class_count = None
        self.classes = {}
        self.order = []

    @property
    def namespace(self):
        return self.name.replace(".", "::")

    @property
    def short(self):
        return self.name.split(".")[-1]


def property_name(element):
    return element[0].upper() + element[1:]


def parse(path):
    unit = Unit()
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip() if not raw.lstrip().startswith("#") else ""
            if not line.strip():
                continue
            where = f"{path}:{number}"
            indented = line[0] in " \t"
            words = re.findall(r'"[^"]*"|\S+', line)
            if indented:
                if current is None or current.form != "type":
                    raise TableError(f"{where}: a child row outside a type")
                default = None
                if words[-1].startswith('"'):
                    default = words.pop()[1:-1]
                if len(words) == 3 and words[2] in SIMPLE_KINDS:
                    row = Row(words[0], words[1], words[2], None, default, where)
                elif len(words) == 4 and words[2] == "list":
                    row = Row(words[0], words[1], "list", words[3], default, where)
                elif len(words) == 3 and words[2].startswith("TXML"):
                    row = Row(words[0], words[1], "complex", words[2], default, where)
                else:
                    raise TableError(f"{where}: cannot read the row")
                if row.default is not None and row.kind not in SIMPLE_KINDS:
                    raise TableError(f"{where}: only a simple child has a literal default")
                if row.prop != property_name(row.element):
                    raise TableError(f"{where}: property {row.prop} does not follow element {row.element}")
                if any(r.element == row.element for r in current.rows):
                    raise TableError(f"{where}: element {row.element} twice in {current.name}")
                current.rows.append(row)
                continue
            current = None
            key = words[0]
            if key == "unit":
                unit.name = words[1]
            elif key == "root":
                unit.root_function, unit.root_class, unit.root_element = words[1:4]
            elif key == "classes":
                unit.class_count = int(words[1])
            elif key in ("type", "container", "list", "text"):
                k = Klass(words[1], key, where)
                if k.name in unit.classes:
                    raise TableError(f"{where}: class {k.name} defined twice")
                if not k.name.startswith("TXML"):
                    raise TableError(f"{where}: class names begin with TXML")
                if key == "type":
                    if len(words) == 4 and words[2] == ":":
                        k.base = words[3]
                    elif len(words) != 2:
                        raise TableError(f"{where}: type <class> [: <base>]")
                    current = k
                elif key == "container":
                    if len(words) != 5:
                        raise TableError(f"{where}: container <class> <item element> <item class> <array property>")
                    k.item_element, k.item_class, k.array_prop = words[2:5]
                elif key == "list":
                    if len(words) != 3:
                        raise TableError(f"{where}: list <class> <item class>")
                    k.item_class = words[2]
                unit.classes[k.name] = k
                unit.order.append(k.name)
            else:
                raise TableError(f"{where}: unknown line {key}")
    check(unit, path)
    return unit


def check(unit, path):
    if not unit.name or not unit.root_function:
        raise TableError(f"{path}: unit and root are required")
    cs = unit.classes
    if unit.root_class not in cs or cs[unit.root_class].form != "type":
        raise TableError(f"{path}: root class {unit.root_class} is not a type")
    for k in cs.values():
        if k.base and (k.base not in cs or cs[k.base].form != "type"):
            raise TableError(f"{k.line}: unknown base {k.base}")
        if k.item_class and k.item_class not in cs:
            raise TableError(f"{k.line}: unknown item class {k.item_class}")
        if k.item_class and cs[k.item_class].form not in ("type", "text", "container"):
            raise TableError(f"{k.line}: items are element types, containers or text items")
        for r in k.rows:
            if r.kind == "complex":
                if r.target not in cs or cs[r.target].form not in ("type", "container"):
                    raise TableError(f"{r.line}: {r.target} is no element type or container")
            if r.kind == "list":
                if r.target not in cs or cs[r.target].form != "list":
                    raise TableError(f"{r.line}: {r.target} is no view list")
        for r in k.rows:
            if k.base and any(b.element == r.element for b in all_rows(unit, cs[k.base])):
                raise TableError(f"{r.line}: {r.element} repeats a child of the base")
    if unit.class_count is not None and unit.class_count != len(cs):
        raise TableError(f"{path}: {len(cs)} classes, the table says {unit.class_count}")


def all_rows(unit, k):
    rows = []
    if k.base:
        rows.extend(all_rows(unit, unit.classes[k.base]))
    rows.extend(k.rows)
    return rows


def ordered_types(unit):
    """Element types with every base before its descendants."""
    done, out = set(), []

    def visit(name):
        if name in done:
            return
        k = unit.classes[name]
        if k.base:
            visit(k.base)
        done.add(name)
        out.append(k)

    for name in unit.order:
        if unit.classes[name].form in ("type", "text"):
            visit(name)
    return out


def lists(unit):
    return [unit.classes[n] for n in unit.order if unit.classes[n].form in ("container", "list")]


CPP_TYPES = {"string": "QString", "integer": "int32_t", "int64": "int64_t"}
ARG_TYPES = {"string": "const QString&", "integer": "int32_t", "int64": "int64_t"}


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def iid_lines(unit, intf):
    return [
        f"    static constexpr TGUID IID = TGUID::FromName({c_string(unit.name + '.' + intf)});",
        f"    static constexpr const char* InterfaceName = {c_string(intf)};",
    ]


def row_intf(unit, r):
    return unit.classes[r.target].intf


def getter_decls(unit, r, pure):
    tail = " = 0;" if pure else " override;"
    if r.kind in SIMPLE_KINDS:
        return [f"    virtual {CPP_TYPES[r.kind]} Get{r.prop}(){tail}" if pure else f"    {CPP_TYPES[r.kind]} Get{r.prop}(){tail}",
                f"    virtual bool Get{r.prop}Exists(){tail}" if pure else f"    bool Get{r.prop}Exists(){tail}"]
    t = f"IPtr<{row_intf(unit, r)}>"
    if r.kind == "complex":
        return [f"    virtual {t} Get{r.prop}(){tail}" if pure else f"    {t} Get{r.prop}(){tail}",
                f"    virtual bool Get{r.prop}Exists(){tail}" if pure else f"    bool Get{r.prop}Exists(){tail}"]
    return [f"    virtual {t} Get{r.prop}(){tail}" if pure else f"    {t} Get{r.prop}(){tail}"]


def setter_decl(r, pure):
    if pure:
        return f"    virtual void Set{r.prop}({ARG_TYPES[r.kind]} aValue) = 0;"
    return f"    void Set{r.prop}({ARG_TYPES[r.kind]} aValue) override;"


def list_ops(item_intf, form, pure):
    v = "virtual " if pure else ""
    tail = " = 0;" if pure else " override;"
    ops = {
        "Add": f"    {v}IPtr<{item_intf}> Add(){tail}",
        "Insert": f"    {v}IPtr<{item_intf}> Insert(const IPtr<{item_intf}>& aBefore){tail}",
        "Next": f"    {v}bool GetNextChild(IPtr<{item_intf}>& ioChildEnum){tail}",
        "Prev": f"    {v}bool GetPreviousChild(IPtr<{item_intf}>& ioChildEnum){tail}",
        "Child": f"    {v}IPtr<{item_intf}> GetChild(int aIndex){tail}",
    }
    order = ["Add", "Insert", "Next", "Prev", "Child"] if form == "container" else ["Child", "Add", "Insert", "Next", "Prev"]
    return [ops[o] for o in order]


def gen_header(unit, table_name):
    out = []
    w = out.append
    w("#pragma once")
    w(f"// Carrier-XML binding unit {unit.name}: generated by gen_binding.py from")
    w(f"// {table_name}. Do not edit; change the table.")
    w("")
    w('#include "enote/model/xml/DataBindingNode.h"')
    w("")
    w(f"namespace {unit.namespace} {{")
    w("")
    for name in ("IDataBindingNode", "IDataBindingNodeList", "IXMLDocument", "TDataBindingNode",
                 "TDataBindingNodeList", "TDataBindingOptions"):
        w(f"using XmlDom::{name};")
    w("")
    for n in unit.order:
        w(f"struct {unit.classes[n].intf};")
    w("")
    # element interfaces, bases first
    for k in ordered_types(unit):
        parent = unit.classes[k.base].intf if k.base else "IDataBindingNode"
        w(f"struct {k.intf} : virtual {parent} {{")
        out.extend(iid_lines(unit, k.intf))
        if k.form == "text":
            w("    virtual QString GetValue() = 0;")
            w("    virtual void SetValue(const QString& aValue) = 0;")
        for r in k.rows:
            out.extend(getter_decls(unit, r, True))
        for r in k.rows:
            if r.kind in SIMPLE_KINDS:
                w(setter_decl(r, True))
        w("};")
        w("")
    for k in lists(unit):
        item = unit.classes[k.item_class].intf
        w(f"struct {k.intf} : virtual IDataBindingNodeList {{")
        out.extend(iid_lines(unit, k.intf))
        out.extend(list_ops(item, k.form, True))
        w(f"    IPtr<{item}> Items(int aIndex) {{ return GetChild(aIndex); }}")
        if k.form == "container":
            w(f"    IPtr<{item}> {k.array_prop}(int aIndex) {{ return GetChild(aIndex); }}")
        w("};")
        w("")
    # classes
    for k in ordered_types(unit):
        parent = k.base or "TDataBindingNode"
        w(f"class {k.name} : public {parent}, public virtual {k.intf} {{")
        w(f"    HB_CLASS({k.name}, {parent})")
        w("public:")
        if k.form == "text":
            w("    QString GetValue() override;")
            w("    void SetValue(const QString& aValue) override;")
        for r in k.rows:
            out.extend(getter_decls(unit, r, False))
        for r in k.rows:
            if r.kind in SIMPLE_KINDS:
                w(setter_decl(r, False))
        if k.name == unit.root_class:
            w("")
            w("protected:")
            w("    void RegisterNameSpaces(pugi::xml_node aDocumentElement) override;")
        w("};")
        w("")
    for k in lists(unit):
        item = unit.classes[k.item_class].intf
        w(f"class {k.name} : public TDataBindingNodeList, public virtual {k.intf} {{")
        w(f"    HB_CLASS({k.name}, TDataBindingNodeList)")
        w("public:")
        out.extend(list_ops(item, k.form, False))
        w("")
        w("protected:")
        w("    TClass ItemClass() override;")
        if k.form == "container":
            w("    void AfterConstruction() override;")
        w("};")
        w("")
    prefix, _, element = unit.root_element.rpartition(":")
    w(f"// Binds the document as the root `{element}` (prefix \"{prefix}\", the carrier's ELP namespace).")
    w(f"IPtr<{unit.classes[unit.root_class].intf}> {unit.root_function}(const IPtr<IXMLDocument>& aXMLDoc,")
    w(f"    TDataBindingOptions aOptions = TDataBindingOptions());")
    w("")
    w(f"}} // namespace {unit.namespace}")
    return "\n".join(out) + "\n"


def gen_source(unit, header_include):
    out = []
    w = out.append
    w(f"// Generated by gen_binding.py. Do not edit.")
    w(f'#include "{header_include}"')
    w('#include "enote/recognition/CarrierXmlSettings.h"')
    w("")
    w(f"namespace {unit.namespace} {{")
    w("")
    for k in ordered_types(unit):
        if k.form == "text":
            w(f"QString {k.name}::GetValue() {{ return ReadOwnText(); }}")
            w(f"void {k.name}::SetValue(const QString& aValue) {{ WriteOwnText(aValue); }}")
        for r in k.rows:
            e = c_string(r.element)
            if r.kind in SIMPLE_KINDS:
                reader = {"string": "ReadString", "integer": "ReadInt32", "int64": "ReadInt64"}[r.kind]
                arg = f", QStringLiteral({c_string(r.default)})" if r.default is not None else ""
                w(f"{CPP_TYPES[r.kind]} {k.name}::Get{r.prop}() {{ return {reader}({e}{arg}); }}")
                w(f"bool {k.name}::Get{r.prop}Exists() {{ return ChildExists({e}); }}")
                writer = "WriteString" if r.kind == "string" else "WriteInteger"
                w(f"void {k.name}::Set{r.prop}({ARG_TYPES[r.kind]} aValue) {{ {writer}({e}, aValue); }}")
            elif r.kind == "complex":
                t = unit.classes[r.target]
                w(f"IPtr<{t.intf}> {k.name}::Get{r.prop}() {{ return ChildNode<{t.name}, {t.intf}>({e}); }}")
                w(f"bool {k.name}::Get{r.prop}Exists() {{ return ChildExists({e}); }}")
            else:
                t = unit.classes[r.target]
                w(f"IPtr<{t.intf}> {k.name}::Get{r.prop}() {{ return ViewList<{t.name}, {t.intf}>({e}); }}")
        if k.name == unit.root_class:
            prefix = unit.root_element.rpartition(":")[0]
            w(f"void {k.name}::RegisterNameSpaces(pugi::xml_node aDocumentElement)")
            w("{")
            w(f"    DeclareNameSpace(aDocumentElement, {c_string(prefix)}, HbELPPKPCargo::ELPNamespaceURI());")
            w("}")
        w("")
    for k in lists(unit):
        it = unit.classes[k.item_class]
        i = it.intf
        # items made as their class directly: no class look-up, no cast
        w(f"IPtr<{i}> {k.name}::Add() {{ return TDataBindingNode::TryCreate<{it.name}, {i}>(AddItemElement(), this); }}")
        w(f"IPtr<{i}> {k.name}::Insert(const IPtr<{i}>& aBefore) {{ return TDataBindingNode::TryCreate<{it.name}, {i}>(InsertItemElement(aBefore.get()), this); }}")
        w(f"IPtr<{i}> {k.name}::GetChild(int aIndex) {{ return TDataBindingNode::TryCreate<{it.name}, {i}>(ItemElement(aIndex), this); }}")
        for op, find in (("GetNextChild", "NextItemElement"), ("GetPreviousChild", "PreviousItemElement")):
            w(f"bool {k.name}::{op}(IPtr<{i}>& ioChildEnum)")
            w("{")
            w(f"    const pugi::xml_node n = {find}(ioChildEnum.get());")
            w(f"    TDataBindingNode::StepTo<{it.name}, {i}>(ioChildEnum, n, this);")
            w("    return !XmlDom::IsNull(n);")
            w("}")
        w(f"TClass {k.name}::ItemClass() {{ return {it.name}::StaticClass(); }}")
        if k.form == "container":
            w(f"void {k.name}::AfterConstruction() {{ SetItemName({c_string(k.item_element)}); }}")
        w("")
    root = unit.classes[unit.root_class]
    prefix, _, element = unit.root_element.rpartition(":")
    w(f"IPtr<{root.intf}> {unit.root_function}(const IPtr<IXMLDocument>& aXMLDoc, TDataBindingOptions aOptions)")
    w("{")
    w(f"    return TDataBindingNode::CreateAsRoot<{root.name}, {root.intf}>(")
    w(f"        aXMLDoc, {c_string(prefix)}, HbELPPKPCargo::ELPNamespaceURI(), {c_string(element)}, aOptions);")
    w("}")
    w("")
    w(f"}} // namespace {unit.namespace}")
    return "\n".join(out) + "\n"


def gen_fill(unit, header_include):
    """Fill_X writes every element of X; Check_X reads them back in the same order."""
    out = []
    w = out.append
    ns = unit.namespace
    w("// Generated by gen_binding.py --fill. Do not edit.")
    w(f'#include "{header_include}"')
    w('#include "enote/model/CarrierXmlFillContext.h"')
    w("")
    w(f"namespace CarrierXmlFill::{unit.short} {{")
    w("")
    w(f"using namespace {ns};")
    w("")
    names = [unit.classes[n] for n in unit.order]
    for k in names:
        w(f"static void Fill_{k.name}(const IPtr<{k.intf}>& n, TFillContext& c);")
        w(f"static void Check_{k.name}(const IPtr<{k.intf}>& n, TFillContext& c);")
    w("")
    for k in names:
        # fill
        w(f"static void Fill_{k.name}(const IPtr<{k.intf}>& n, TFillContext& c)")
        w("{")
        w(f'    TFillScope scope(c, "{k.name}");')
        if k.form == "text":
            w('    n->SetValue(c.Text("Value"));')
        elif k.form in ("container", "list"):
            w("    for (int i = 0; i < c.ListItems; ++i)")
            w(f"        Fill_{k.item_class}(n->Add(), c);")
        else:
            for r in all_rows(unit, k):
                if r.kind == "string":
                    w(f'    n->Set{r.prop}(c.Text("{r.prop}"));')
                elif r.kind == "integer":
                    w(f'    n->Set{r.prop}(c.Int32("{r.prop}"));')
                elif r.kind == "int64":
                    w(f'    n->Set{r.prop}(c.Int64("{r.prop}"));')
                else:
                    w(f"    Fill_{r.target}(n->Get{r.prop}(), c);")
        w("}")
        w("")
        # check
        w(f"static void Check_{k.name}(const IPtr<{k.intf}>& n, TFillContext& c)")
        w("{")
        w(f'    TFillScope scope(c, "{k.name}");')
        w("    if (!c.ExpectNode(bool(n)))")
        w("        return;")
        if k.form == "text":
            w('    c.ExpectText(n->GetValue(), "Value");')
        elif k.form in ("container", "list"):
            w("    c.ExpectCount(n->Count());")
            w("    for (int i = 0; i < c.ListItems; ++i)")
            w(f"        Check_{k.item_class}(n->Items(i), c);")
        else:
            for r in all_rows(unit, k):
                if r.kind in SIMPLE_KINDS:
                    fn = {"string": "ExpectText", "integer": "ExpectInt32", "int64": "ExpectInt64"}[r.kind]
                    w(f'    c.ExpectExists(n->Get{r.prop}Exists(), "{r.prop}");')
                    w(f'    c.{fn}(n->Get{r.prop}(), "{r.prop}");')
                elif r.kind == "complex":
                    w(f'    c.ExpectExists(n->Get{r.prop}Exists(), "{r.prop}");')
                    w(f"    Check_{r.target}(n->Get{r.prop}(), c);")
                else:
                    w(f"    Check_{r.target}(n->Get{r.prop}(), c);")
        w("}")
        w("")
    root = unit.classes[unit.root_class]
    w(f"void FillAll(const IPtr<{root.intf}>& aRoot, TFillContext& c) {{ Fill_{root.name}(aRoot, c); }}")
    w(f"void CheckAll(const IPtr<{root.intf}>& aRoot, TFillContext& c) {{ Check_{root.name}(aRoot, c); }}")
    w("")
    w(f"}} // namespace CarrierXmlFill::{unit.short}")
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("table")
    ap.add_argument("--header")
    ap.add_argument("--source")
    ap.add_argument("--include", help="how the source includes the header")
    ap.add_argument("--fill")
    ap.add_argument("--check", action="store_true", help="only read and check the table")
    a = ap.parse_args()
    try:
        unit = parse(a.table)
    except TableError as e:
        print(f"gen_binding: {e}", file=sys.stderr)
        return 1
    if a.check:
        print(f"{unit.name}: {len(unit.classes)} classes")
        return 0
    include = a.include or f"enote/model/xml/{unit.name}.h"
    table_name = "enote/model/xml/tables/" + os.path.basename(a.table)
    if a.header:
        write_if_changed(a.header, gen_header(unit, table_name))
    if a.source:
        write_if_changed(a.source, gen_source(unit, include))
    if a.fill:
        write_if_changed(a.fill, gen_fill(unit, include))
    return 0


if __name__ == "__main__":
    sys.exit(main())
