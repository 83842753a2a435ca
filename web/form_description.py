#!/usr/bin/env python3
"""Writes the web window's form description (JSON) from the form description UMain.ui.

The Qt window reads the same file through uic and the Win32 window through form_facts.py, whose
reading of it this script shares, so places, sizes, captions, headings, the tab order, the title,
the mask and the initial text have one source. Usage: form_description.py UMain.ui FORM_FACTS.py OUTPUT.json
"""
import importlib.util
import json
import sys


def main(ui_path, facts_path, out_path):
    found = importlib.util.spec_from_file_location("form_facts", facts_path)
    facts = importlib.util.module_from_spec(found)
    found.loader.exec_module(facts)
    root = facts.ET.parse(ui_path).getroot()
    form = root.find("widget")
    controls = []

    def walk(widget, parent, kind):
        caption = facts.text_of(widget, "title")
        if caption is None:
            caption = facts.text_of(widget, "text")
        buddy = facts.prop(widget, "buddy")
        x, y, w, h = facts.rect_of(widget)
        controls.append({
            "name": widget.get("name"),
            "kind": kind,
            "parent": parent,
            "left": x, "top": y, "width": w, "height": h,
            "caption": caption or "",
            "anchors": "".join(sorted(set((facts.text_of(widget, "anchors") or "").upper()),
                                      key="LTRB".index)),
            "buddy": buddy.find("cstring").text if buddy is not None else "",
        })
        index = len(controls) - 1
        for child in widget.findall("widget"):
            cls = child.get("class")
            if kind == "ScrollBox" and cls == "QWidget":
                walk(child, index, "ScrollContents")
            elif cls in facts.KINDS:
                walk(child, index, facts.KINDS[cls])
            else:
                sys.exit("%s: no web control for %s (%s)" % (ui_path, child.get("name"), cls))

    walk(form, -1, "Form")
    controls[0]["caption"] = ""
    names = [c["name"] for c in controls]
    tab_order = facts.tab_order_of(root, names, ui_path)
    mask_edit = next(w for w in form.iter("widget") if w.get("class") == "TMaskEdit")
    description = {
        "title": facts.text_of(form, "windowTitle"),
        "editMask": facts.text_of(mask_edit, "editMask"),
        "initialText": facts.text_of(mask_edit, "editText"),
        "tabOrder": tab_order,
        "controls": controls,
    }
    with open(out_path, "w", encoding="utf-8", newline="\n") as out:
        json.dump(description, out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: form_description.py UMain.ui form_facts.py OUTPUT.json")
    main(*sys.argv[1:])
