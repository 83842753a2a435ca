#!/usr/bin/env python3
"""Writes the Win32 window's table of form facts from the form description (UMain.ui).

The Qt window reads the same file through uic, so places, sizes, captions, anchors, parents and
the tab order have one source. Usage: form_facts.py UMain.ui OUTPUT.h
"""
import sys
import xml.etree.ElementTree as ET

KINDS = {
    "QGroupBox": "GroupBox",
    "TMaskEdit": "MaskEdit",
    "QPushButton": "Button",
    "QScrollArea": "ScrollBox",
    "TCheckListBox": "CheckListBox",
    "QLabel": "Label",
}
ANCHOR_BITS = {"L": 1, "T": 2, "R": 4, "B": 8}


def wide(text):
    """A C++ wide literal that needs no source encoding: every non-ASCII character escaped."""
    out = []
    for ch in text:
        if ch in '\\"':
            out.append("\\" + ch)
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        elif ord(ch) < 0xA0:
            out.append("\\%03o" % ord(ch))
        elif ord(ch) < 0x10000:
            out.append("\\u%04X" % ord(ch))
        else:
            out.append("\\U%08X" % ord(ch))
    return 'L"' + "".join(out) + '"'


def prop(widget, name):
    return widget.find("./property[@name='%s']" % name)


def text_of(widget, name):
    p = prop(widget, name)
    if p is None:
        return None
    node = p.find("string")
    return node.text or "" if node is not None else None


def rect_of(widget):
    r = prop(widget, "geometry").find("rect")
    return [int(r.find(k).text) for k in ("x", "y", "width", "height")]


def tab_order_of(root, names, ui_path):
    """The form's tab stops in their order, each of them one of its controls."""
    order = [t.text for t in root.findall("./tabstops/tabstop")]
    for name in order:
        if name not in names:
            sys.exit("%s: tab stop %s is no control" % (ui_path, name))
    return order


def main(ui_path, out_path):
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    controls = []  # dicts in creation order: parents before their children

    def walk(widget, parent_index, kind):
        index = len(controls)
        anchors = text_of(widget, "anchors") or ""
        unknown = set(anchors.upper()) - set(ANCHOR_BITS)
        if unknown:
            sys.exit("%s: unknown anchors %r on %s" % (ui_path, anchors, widget.get("name")))
        caption = text_of(widget, "title")
        if caption is None:
            caption = text_of(widget, "text")
        if caption is None:
            caption = text_of(widget, "windowTitle")
        controls.append({
            "name": widget.get("name"),
            "kind": kind,
            "parent": parent_index,
            "rect": rect_of(widget),
            "anchors": sum(ANCHOR_BITS[a] for a in set(anchors.upper())),
            "caption": caption or "",
        })
        for child in widget.findall("widget"):
            cls = child.get("class")
            if kind == "ScrollBox" and cls == "QWidget":
                walk(child, index, "ScrollContents")
            elif cls in KINDS:
                walk(child, index, KINDS[cls])
            else:
                sys.exit("%s: no Win32 control for %s (%s)" % (ui_path, child.get("name"), cls))

    walk(form, -1, "Form")
    names = [c["name"] for c in controls]
    tab_order = tab_order_of(root, names, ui_path)
    mask_edit = next(w for w in form.iter("widget") if w.get("class") == "TMaskEdit")

    lines = [
        "// Generated from %s by win32/form_facts.py at build time: edit the form description,"
        % ui_path.replace("\\", "/").split("/")[-1],
        "// not this file.",
        "#pragma once",
        "",
        "namespace formdesc {",
        "",
        "enum class TKind { " + ", ".join(
            ["Form", "GroupBox", "MaskEdit", "Button", "ScrollBox", "ScrollContents",
             "CheckListBox", "Label"]) + " };",
        "",
        "inline constexpr unsigned akLeft = 1, akTop = 2, akRight = 4, akBottom = 8;",
        "",
        "// The controls in creation order; kControls[0] is the form itself.",
        "enum class TControlId { " + ", ".join(names) + " };",
        "",
        "struct TControlFact {",
        "    const wchar_t* name;",
        "    TKind kind;",
        "    int parent;  // index into kControls, -1 for the form",
        "    int left, top, width, height;  // designed, relative to the parent's client area",
        "    unsigned anchors;",
        "    const wchar_t* caption;",
        "};",
        "",
        "inline constexpr TControlFact kControls[] = {",
    ]
    for c in controls:
        x, y, w, h = c["rect"]
        lines.append("    {%s, TKind::%s, %d, %d, %d, %d, %d, %du, %s}," % (
            wide(c["name"]), c["kind"], c["parent"], x, y, w, h, c["anchors"], wide(c["caption"])))
    lines += [
        "};",
        "",
        "// Keyboard focus moves with Tab in this order.",
        "inline constexpr TControlId kTabOrder[] = {" + ", ".join(
            "TControlId::" + n for n in tab_order) + "};",
        "",
        "inline constexpr const wchar_t* kEditMask = %s;" % wide(text_of(mask_edit, "editMask")),
        "inline constexpr const wchar_t* kInitialText = %s;" % wide(text_of(mask_edit, "editText")),
        "",
        "constexpr const TControlFact& Fact(TControlId id) {",
        "    return kControls[static_cast<int>(id)];",
        "}",
        "",
        "}  // namespace formdesc",
        "",
    ]
    with open(out_path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: form_facts.py UMain.ui OUTPUT.h")
    main(sys.argv[1], sys.argv[2])
