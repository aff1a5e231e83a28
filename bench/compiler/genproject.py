#!/usr/bin/env python3
"""Writes a synthetic app project for the compile benchmark.

    genproject.py <project folder> [--views N] [--controls N] [--dialogs N]
                  [--frames N] [--functions N]

The folder gets <name>.kov, __project/views/<Name>.xml for every view, dialog
and frame, and files/ with the image that the image buttons show and one
style sheet. Every file is written the way the environment saves it: UTF-8
with a byte-order mark, CR LF after every line, two blanks of indentation.

Each view holds --controls controls counted at any depth: a title label, a
frame control showing one of the frames, then groups of a container holding a
label, a push button, an image button and a nested container with a label and
a push button, and top-level labels, buttons and image buttons for the rest.
Unit names are zero-padded so that no unit name begins with another one: the
environment's "every cache file of a view" mask is a plain prefix.

The output is the same for the same arguments, so runs compare.
"""

import argparse
import os
import struct
import sys
import zlib

APP_EVENTS = [
    "DomReady", "ContextMenu", "BatteryStatus", "BatteryLow", "BatteryCritical", "DeviceReady", "Pause",
    "RenderError", "JavascriptError", "Resume", "Resize", "Message", "Online", "Offline", "BackButton",
    "VolumeUpButton", "VolumeDownButton", "OrientationChange", "KeyUp", "KeyDown", "Click", "DblClick",
    "MouseUp", "MouseDown", "MouseMove", "ViewChange", "Instanced", "Created", "Mounted", "SwipeRight",
    "SwipeLeft", "SidebarItemClick", "SidebarHeaderClick", "ColorSchemeChange",
]

IMAGE_PATH = "files/bench.png"
STYLE_PATH = "files/bench.css"
KINDS = ["primary", "secondary", "success", "danger", "warning", "info", "light", "dark"]
ICONS = ["bi bi-star", "bi bi-house", "bi bi-gear", "bi bi-heart", "bi bi-check", "bi bi-person"]


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Xml:
    """Indented element writer: two blanks a level, lines joined by CR LF."""

    def __init__(self):
        self.lines = ['<?xml version="1.0" encoding="utf-8"?>']
        self.depth = 0

    def pad(self):
        return "  " * self.depth

    def open(self, tag, attrs=""):
        self.lines.append(f"{self.pad()}<{tag}{attrs}>")
        self.depth += 1

    def close(self, tag):
        self.depth -= 1
        self.lines.append(f"{self.pad()}</{tag}>")

    def empty(self, tag, attrs=""):
        self.lines.append(f"{self.pad()}<{tag}{attrs} />")

    def text(self, tag, value):
        self.lines.append(f"{self.pad()}<{tag}>{esc(str(value))}</{tag}>")

    def cdata_inline(self, tag, value):
        # The project file's form: the section on the element's own line.
        assert "]]>" not in value
        self.lines.append(f"{self.pad()}<{tag}><![CDATA[{value}]]></{tag}>")

    def cdata_block(self, tag, value):
        # The view file's form: the section on a line of its own, one deeper.
        assert "]]>" not in value
        self.open(tag)
        self.lines.append(f"{self.pad()}<![CDATA[{value}]]>")
        self.close(tag)

    def write(self, path):
        body = "\r\n".join(line.replace("\r\n", "\n").replace("\n", "\r\n") for line in self.lines) + "\r\n"
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"\xef\xbb\xbf" + body.encode("utf-8"))


def png(width, height):
    """A small RGB gradient picture, built without any imaging library."""
    rows = b"".join(
        b"\x00" + bytes(v for x in range(width) for v in ((x * 255) // width, (y * 255) // height, 160))
        for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


class ControlWriter:
    """Writes "Control" elements with the common part of every control."""

    def __init__(self, xml, unit):
        self.x = xml
        self.unit = unit
        self.count = 0

    def begin(self, role, name, top, left, width, height, classes="", normal_style="", hover_style=""):
        x = self.x
        self.count += 1
        x.open("Control", f' Role="{role}"')
        x.text("Name", name)
        x.text("Top", top)
        x.text("Left", left)
        x.text("Width", width)
        x.text("Height", height)
        if classes:
            x.text("Classes", classes)
        if normal_style:
            x.text("NormalStyle", normal_style)
        if hover_style:
            x.text("HoverStyle", hover_style)
        x.empty("Languages")

    def label(self, name, top, left, text, width=300, height=30, classes=""):
        self.begin(1010, name, top, left, width, height, classes,
                   normal_style="color: #333333; font-size: 14px; " if self.count % 3 == 0 else "")
        self.x.cdata_block("Text", text)
        self.x.close("Control")

    def button(self, name, top, left, text, n):
        self.begin(3001, name, top, left, 140, 36, hover_style="opacity: 0.85; " if n % 2 else "")
        x = self.x
        x.cdata_block("Text", text)
        if KINDS[n % len(KINDS)] != "primary":
            x.text("Kind", KINDS[n % len(KINDS)])
        if n % 3 == 1:
            x.text("Outline", "1")
        if n % 2 == 0:
            x.text("LeftIcon", ICONS[n % len(ICONS)])
        x.cdata_block("ClickEvent", f'self.clicks = (self.clicks || 0) + 1;\n'
                                    f'view.{name}.text = "{text} (" + self.clicks + ")";')
        x.close("Control")

    def image_button(self, name, top, left, title, n):
        self.begin(3003, name, top, left, 64, 64)
        x = self.x
        x.text("Image", IMAGE_PATH)
        if n % 2:
            x.text("Kind", "secondary")
        x.text("Title", title)
        x.cdata_block("ClickEvent", f'app.imageClicks = (app.imageClicks || 0) + 1;')
        x.close("Control")

    def container_open(self, name, top, left, width, height):
        self.begin(1001, name, top, left, width, height, classes="bench-card")
        self.x.open("Controls")

    def container_close(self):
        self.x.close("Controls")
        self.x.close("Control")

    def frame(self, name, top, frame_name):
        self.begin(1002, name, top, 0, 360, 80)
        self.x.text("FrameView", frame_name)
        self.x.close("Control")


def write_controls(cw, total, frame_name):
    """Exactly `total` controls (at any depth) for one unit."""
    left = total
    n = 0
    if left > 0:
        cw.label("titleLabel", 10, 20, f"{cw.unit} title", classes="bench-title")
        left -= 1
    if frame_name and left > 0:
        cw.frame("footerFrame", 560, frame_name)
        left -= 1
    group = 0
    while left >= 7:
        group += 1
        top = 50 + (group - 1) * 10
        cw.container_open(f"groupBox{group}", top, 10, 340, 200)
        cw.label(f"groupLabel{group}", 10, 10, f"Group {group} of {cw.unit}")
        cw.button(f"groupButton{group}", 50, 10, f"Press {group}", group)
        cw.image_button(f"groupImage{group}", 50, 170, f"Picture {group}", group)
        cw.container_open(f"innerBox{group}", 120, 10, 320, 70)
        cw.label(f"innerLabel{group}", 5, 5, f"Inner {group}", width=200)
        cw.button(f"innerButton{group}", 30, 5, f"Inner press {group}", group + 1)
        cw.container_close()
        cw.container_close()
        left -= 7
    while left > 0:
        n += 1
        top = 400 + n * 5
        kind = n % 3
        if kind == 1:
            cw.label(f"extraLabel{n}", top, 20, f"Extra text {n}")
        elif kind == 2:
            cw.button(f"extraButton{n}", top, 20, f"Extra {n}", n)
        else:
            cw.image_button(f"extraImage{n}", top, 200, f"Extra picture {n}", n)
        left -= 1


def write_unit(path, name, kind, controls, frame_name, index):
    x = Xml()
    x.open("Vantaro")
    x.open("View")
    x.text("Name", name)
    x.text("Width", 360)
    x.text("Height", 80 if kind == "frame" else 640)
    if kind == "frame":
        x.text("IsFrame", "1")
    if kind == "dialog":
        x.text("IsDialog", "1")
        x.text("DialogSize", "md")
    if kind != "frame":
        x.text("Classes", "bench-view")
        if index % 2 == 0:
            x.text("NormalStyle", "background-color: #fafafa; ")
    if kind == "view":
        x.text("InAnimation", "fadeIn")
        x.text("OutAnimation", "fadeOut")
    x.cdata_block("ShowEvent", f"app.shown = (app.shown || 0) + 1;\nconsole.log(\"{name} shown\", app.shown);")
    if kind != "frame":
        x.cdata_block("HideEvent", f"app.hidden = (app.hidden || 0) + 1;")
    x.open("Controls")
    cw = ControlWriter(x, name)
    write_controls(cw, controls, frame_name)
    assert cw.count == controls, (cw.count, controls)
    x.close("Controls")
    x.close("View")
    x.close("Vantaro")
    x.write(path)


def write_project(folder, app, views, dialogs, frames, functions):
    x = Xml()
    x.open("Vantaro")
    x.open("App")
    x.text("ID", "com.quorvel.bench")
    x.text("Name", app)
    x.text("ShortName", app)
    x.text("Version", "1.0.0")
    x.text("Width", 360)
    x.text("Height", 640)
    x.text("Description", "A synthetic app for the compile benchmark.")
    x.text("AuthorName", "Vantaro")
    x.text("AuthorUrl", "https://www.quorvel.com")
    x.text("AuthorEmail", "support@quorvel.com")
    x.text("Created", "2026-06-12T10:00:00.000")
    x.cdata_inline("Style", "body {\n  background-color: #f4f3ff;\n}\n.bench-card {\n  border: 1px solid #c9c4f2;\n}")
    x.open("Sidebar")
    x.empty("Languages")
    x.close("Sidebar")
    x.open("Events")
    for i, event in enumerate(APP_EVENTS):
        x.cdata_inline(f"{event}Event", f'app.events = app.events || {{}};\n'
                                        f'app.events["{event}"] = (app.events["{event}"] || 0) + 1; // {i}')
    x.close("Events")
    x.empty("Translations")
    x.open("Metadata")
    x.cdata_inline("Custom", '<meta name="keywords" content="benchmark">')
    x.close("Metadata")
    x.empty("Webapp")
    x.empty("ProWebApp")
    x.empty("WebExtension")
    x.open("Functions")
    for i in range(1, functions + 1):
        x.open("Function")
        x.text("Name", f"benchFunction{i}")
        x.cdata_inline("Description", f"Function {i} of the benchmark: adds its arguments and a constant.")
        x.open("Arguments")
        for a, typ in (("first", "number"), ("second", "number"), ("label", "string")):
            x.open("Argument")
            x.text("Name", a)
            x.text("Type", typ)
            x.text("Description", f"The {a} argument")
            x.close("Argument")
        x.close("Arguments")
        x.cdata_inline("Code", f"      const total = Number(first || 0) + Number(second || 0) + {i};\n"
                               f"      return String(label || \"\") + total;")
        x.close("Function")
    x.close("Functions")
    x.empty("Resources")
    x.open("Capacitor")
    for tag in ("General", "Config", "Plugins", "Platforms", "Splash", "Android", "IOS"):
        x.empty(tag)
    x.close("Capacitor")
    x.open("Cordova")
    for tag in ("General", "Plugins", "Electron", "Android", "IOS", "Platforms", "Splash", "Config", "Paths"):
        x.empty(tag)
    x.close("Cordova")
    for group, tag, names in (("Views", "View", views), ("Dialogs", "Dialog", dialogs), ("Frames", "Frame", frames)):
        if names:
            x.open(group)
            for name in names:
                x.empty(tag, f' Name="{name}"')
            x.close(group)
        else:
            x.empty(group)
    x.open("Files")
    x.open("Styles")
    x.empty("File", f' Path="{STYLE_PATH}" Query=""')
    x.close("Styles")
    x.empty("Scripts")
    x.empty("Folders")
    x.open("Images")
    x.empty("File", f' Path="{IMAGE_PATH}"')
    x.close("Images")
    x.empty("Others")
    x.close("Files")
    x.open("Generator")
    x.text("Name", "Quorvel Vantaro")
    x.text("Version", "2026.24")
    x.text("Website", "https://www.quorvel.com")
    x.text("Orders", "https://www.quorvel.com/store")
    x.text("Email", "support@quorvel.com")
    x.text("Copyright", "Copyright (c) 2026 Quorvel. All rights reserved.")
    x.close("Generator")
    x.close("App")
    x.close("Vantaro")
    x.write(os.path.join(folder, f"{app}.kov"))


def names(prefix, count):
    width = len(str(count))
    return [f"{prefix}{i:0{width}d}" for i in range(1, count + 1)]


def main():
    p = argparse.ArgumentParser(description="Writes a synthetic app project for the compile benchmark.")
    p.add_argument("folder")
    p.add_argument("--name", default="Bench")
    p.add_argument("--views", type=int, default=100)
    p.add_argument("--controls", type=int, default=30, help="controls per view and dialog, at any depth")
    p.add_argument("--dialogs", type=int, default=4)
    p.add_argument("--frames", type=int, default=4)
    p.add_argument("--frame-controls", type=int, default=10)
    p.add_argument("--functions", type=int, default=50)
    a = p.parse_args()

    folder = os.path.abspath(a.folder)
    views, dialogs, frames = names("View", a.views), names("Dialog", a.dialogs), names("Frame", a.frames)
    views_dir = os.path.join(folder, "__project", "views")
    for i, name in enumerate(views):
        write_unit(os.path.join(views_dir, name + ".xml"), name, "view", a.controls,
                   frames[i % len(frames)] if frames else "", i)
    for i, name in enumerate(dialogs):
        write_unit(os.path.join(views_dir, name + ".xml"), name, "dialog", a.controls, "", i)
    for i, name in enumerate(frames):
        write_unit(os.path.join(views_dir, name + ".xml"), name, "frame", a.frame_controls, "", i)
    os.makedirs(os.path.join(folder, "files"), exist_ok=True)
    with open(os.path.join(folder, IMAGE_PATH), "wb") as f:
        f.write(png(96, 96))
    with open(os.path.join(folder, STYLE_PATH), "wb") as f:
        f.write(b".bench-title {\r\n  font-weight: bold;\r\n}\r\n")
    write_project(folder, a.name, views, dialogs, frames, a.functions)
    print(f"{folder}/{a.name}.kov: {len(views)} views and {len(dialogs)} dialogs of {a.controls} controls, "
          f"{len(frames)} frames of {a.frame_controls}, {a.functions} functions, {len(APP_EVENTS)} app events")


if __name__ == "__main__":
    sys.exit(main())
