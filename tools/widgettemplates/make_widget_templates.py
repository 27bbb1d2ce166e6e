#!/usr/bin/env python3
"""Writes the widget editor's template folder from the panel's component templates.

Usage: make_widget_templates.py TEMPLATES_XML STYLES_XML PARAMETER_TABLE OUTPUT_FOLDER

OUTPUT_FOLDER receives one folder per control family of the panel (knobs, selectors, switches, lamps,
jacks) and in it one "<template id>.xml" per template of that family: the template's control as one
concrete element (its attributes with the template's defaults and a sample parameter of the panel),
then, each after a ",", the predefined styles the control uses, its own style first and then the
styles it extends. The folder is emptied first, so a template that goes away leaves no file behind.
Any fault (an unknown style, a sample parameter the parameter table lacks) stops the build.
"""
import os
import re
import shutil
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

# Template id prefixes by family folder, first match wins.
FAMILIES = [("knobs", ("Knob",)), ("selectors", ("Selector", "List")), ("switches", ("Switch", "Momentary")),
            ("lamps", ("Lamp",)), ("jacks", ("JackIn", "JackOut"))]
# A parameter (or patch source) of the shipped panel for each family of templates, so that a preview
# shows and moves a real parameter. Longest prefix first.
SAMPLES = [("KnobBipolar", {"PARAM": "FINE_TUNE_FILTER", "NAME": "Filter Fine Tune"}),
           ("Knob", {"PARAM": "RATE_CHORUS", "NAME": "Chorus Rate"}),
           ("Selector", {"PARAM": "TYPE_FILTER", "NAME": "Filter Type"}),
           ("List", {"PARAM": "NBR_VOICES", "NAME": "Voices"}),
           ("Switch", {"PARAM": "ON_CHORUS", "NAME": "Chorus On"}),
           ("Momentary", {"PARAM": "START_ENVELOPPES", "TEXT": "Gate"}),
           ("Lamp", {"PARAM": "LED_EXTERNAL"}),
           ("JackIn", {"PARAM": "IN_TRIGG_ENVELOPPE_ADSR"}),
           ("JackOut", {"TARGET": "Osc 1 Sine"})]
STYLE_RE = re.compile(r"<predefined-style\s[^>]*?/>", re.S)
NAME_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def fail(message):
    sys.exit("make_widget_templates.py: " + message)


def family_of(template_id):
    for folder, prefixes in FAMILIES:
        if template_id.startswith(prefixes):
            return folder
    return None


def read_styles(path):
    """Title (before any ':') -> (full title, one-line element text)."""
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    styles = {}
    for match in STYLE_RE.finditer(text):
        element = ET.fromstring(match.group(0))
        title = element.get("title", "")
        attributes = " ".join("%s=%s" % (name, quoteattr(value)) for name, value in element.attrib.items())
        styles[title.split(":")[0]] = (title, "<predefined-style %s/>" % attributes)
    return styles


def parameter_names(path):
    names = set()
    with open(path, encoding="utf-8") as handle:
        header = None
        for line in handle:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            if header is None:
                header = cells
                continue
            row = dict(zip(header, cells))
            if row.get("name"):
                names.add(row["name"])
    return names


def substitute(value, values):
    """${NAME} references and whole attribute names of the template replaced by their values."""
    value = re.sub(r"\$\{([A-Za-z_][A-Za-z0-9_]*)\}", lambda m: values.get(m.group(1), m.group(0)), value)
    return NAME_RE.sub(lambda m: values.get(m.group(0), m.group(0)), value)


def concrete_control(template_id, base, overrides, parameters):
    values = {attribute.get("name"): attribute.get("default", "") for attribute in base.findall("attribute")}
    values.update(overrides)
    values.update({"TITLE": template_id, "X": "0", "Y": "0"})
    for prefix, sample in SAMPLES:
        if template_id.startswith(prefix):
            values.update(sample)
            break
    if "PARAM" in values and values["PARAM"] not in parameters:
        fail("template %s: sample parameter %s is not in the parameter table" % (template_id, values["PARAM"]))
    control = next((child for child in base if child.tag != "attribute"), None)
    if control is None:
        fail("template %s has no control" % template_id)
    attributes = []
    for name, value in control.attrib.items():
        value = substitute(value, values)
        if value == "":
            continue
        attributes.append("%s=%s" % (name, quoteattr(value)))
    return control.tag, "<%s %s/>" % (control.tag, " ".join(attributes)), control.get("predefined-style", "")


def style_chain(name, styles, template_id):
    texts = []
    seen = set()
    while name and name not in seen:
        seen.add(name)
        if name not in styles:
            fail("template %s uses the unknown style %s" % (template_id, name))
        title, text = styles[name]
        texts.append(text)
        name = title.split(":", 1)[1] if ":" in title else ""
    return texts


def main(argv):
    if len(argv) != 5:
        fail("usage: make_widget_templates.py TEMPLATES_XML STYLES_XML PARAMETER_TABLE OUTPUT_FOLDER")
    templates_path, styles_path, parameters_path, output = argv[1:]
    styles = read_styles(styles_path)
    parameters = parameter_names(parameters_path)
    root = ET.parse(templates_path).getroot()
    templates = {}
    for template in root.iter("template"):
        templates[template.get("id", "").split(":")[0]] = template
    files = {}
    for template in root.iter("template"):
        full_id = template.get("id", "")
        template_id, _, base_id = full_id.partition(":")
        folder = family_of(template_id)
        if folder is None:
            continue
        base = templates.get(base_id) if base_id else template
        if base is None:
            fail("template %s extends the unknown template %s" % (template_id, base_id))
        overrides = {name: value for name, value in template.attrib.items() if name != "id"}
        _, control, style = concrete_control(template_id, base, overrides, parameters)
        style = substitute(style, dict(overrides, **{a.get("name"): overrides.get(a.get("name"), a.get("default", ""))
                                                     for a in base.findall("attribute")}))
        files[(folder, template_id)] = ",".join([control] + style_chain(style, styles, template_id))
    shutil.rmtree(output, ignore_errors=True)
    for (folder, template_id), text in files.items():
        os.makedirs(os.path.join(output, folder), exist_ok=True)
        with open(os.path.join(output, folder, template_id + ".xml"), "w", encoding="utf-8") as handle:
            handle.write(text)


if __name__ == "__main__":
    main(sys.argv)
