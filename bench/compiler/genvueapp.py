#!/usr/bin/env python3
"""Writes a Vue 3 app of the benchmark project's size for a bundler to build.

    genvueapp.py <app folder> [--views N] [--controls N] [--dialogs N]
                 [--frames N] [--functions N]

The anchor of the compile benchmark: the same app written by hand as a web
developer would, one ES module per view, dialog and frame (a component with
its controls' data, their event handlers and its template), a module of user
functions and a main module that imports them all with Vue and a router, for
esbuild to bundle (bench/compiler/run.sh). The sizes follow genproject.py's
defaults: 100 views and 4 dialogs of 30 controls, 4 frames of 10, 50
functions. node_modules (with vue and vue-router) must be reachable from the
folder; run.sh links it in.

The output is the same for the same arguments, so runs compare.
"""

import argparse
import os

KINDS = ["primary", "secondary", "success", "danger", "warning", "info", "light", "dark"]
EVENTS = ["click", "dblclick", "mouseup", "mousedown", "mousemove", "mouseenter", "mouseleave", "contextmenu"]


def control(unit, n):
    """One control's data member with its handlers, as a view holds it."""
    name = f"control{n:02d}"
    kind = KINDS[n % len(KINDS)]
    handlers = []
    for event in EVENTS:
        if event == "click" and n % 2 == 0:
            handlers.append(
                f"      {event}Handler(event) {{\n"
                f"        const view = this.$root.views['{unit}'];\n"
                f"        view.{name}.text = 'Clicked ' + (++view.clicks) + ' times';\n"
                f"        this.$root.lastEvent = event;\n"
                f"      }},")
        else:
            handlers.append(f"      {event}Handler() {{}},")
    return (f"    {name}: {{\n"
            f"      name: '{name}',\n"
            f"      classes: '{unit}-{name} bench-control',\n"
            f"      title: 'The {name} of {unit}',\n"
            f"      text: '{unit} {name} text',\n"
            f"      kind: '{kind}',\n"
            f"      size: 'sm',\n"
            f"      outline: {'true' if n % 3 == 1 else 'false'},\n"
            f"      hidden: false,\n"
            f"      disabled: false,\n"
            f"      tabIndex: {n},\n"
            f"      style: {{ position: 'absolute', top: '{10 + n * 14}px', left: '20px', width: '300px' }},\n"
            f"      event: null,\n"
            + "\n".join(handlers) + "\n"
            f"    }},")


def unit_module(unit, controls, dialog):
    members = "\n".join(control(unit, n) for n in range(1, controls + 1))
    tags = "".join(f"\n      <kov-control v-bind=\"control{n:02d}\"></kov-control>" for n in range(1, controls + 1))
    wrapper = "modal-body" if dialog else "app-view"
    return (f"import {{ defineComponent }} from 'vue';\n"
            f"import {{ KovComponents }} from './components.js';\n\n"
            f"export default defineComponent({{\n"
            f"  name: '{unit}',\n"
            f"  components: KovComponents,\n"
            f"  data() {{\n"
            f"    return {{\n"
            f"    name: '{unit}',\n"
            f"    clicks: 0,\n"
            f"{members}\n"
            f"    }};\n"
            f"  }},\n"
            f"  created() {{ this.$root.views['{unit}'] = this; }},\n"
            f"  methods: {{\n"
            f"    show() {{ this.$root.lastShown = this.name; }},\n"
            f"    hide() {{ this.$root.lastHidden = this.name; }},\n"
            f"  }},\n"
            f"  template: `<div id=\"{unit}\" class=\"{wrapper}\">{tags}\n    </div>`,\n"
            f"}});\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--views", type=int, default=100)
    parser.add_argument("--controls", type=int, default=30)
    parser.add_argument("--dialogs", type=int, default=4)
    parser.add_argument("--frames", type=int, default=4)
    parser.add_argument("--functions", type=int, default=50)
    args = parser.parse_args()

    src = os.path.join(args.folder, "src")
    os.makedirs(src, exist_ok=True)

    def write(name, text):
        with open(os.path.join(src, name), "w", encoding="utf-8") as f:
            f.write(text)

    write("components.js",
          "import { defineComponent, h } from 'vue';\n\n"
          "export const KovComponents = {\n"
          "  KovControl: defineComponent({\n"
          "    props: ['name', 'classes', 'title', 'text', 'kind', 'hidden', 'disabled', 'style'],\n"
          "    render() { return h('div', { class: this.classes, title: this.title }, this.text); },\n"
          "  }),\n"
          "};\n")
    width = len(str(args.views))
    units = [(f"View{n:0{width}d}", args.controls, False) for n in range(1, args.views + 1)]
    units += [(f"Dialog{n}", args.controls, True) for n in range(1, args.dialogs + 1)]
    units += [(f"Frame{n}", 10, False) for n in range(1, args.frames + 1)]
    for unit, controls, dialog in units:
        write(f"{unit}.js", unit_module(unit, controls, dialog))
    functions = "\n".join(
        f"export function benchFunction{n:02d}(a, b) {{\n  const sum = a + b + {n};\n  return sum * 2;\n}}"
        for n in range(1, args.functions + 1))
    write("functions.js", functions + "\n")

    imports = "\n".join(f"import {unit} from './{unit}.js';" for unit, _, _ in units)
    routes = ",\n".join(f"  {{ path: '/{unit}', component: {unit} }}" for unit, _, dialog in units if not dialog)
    write("main.js",
          "import { createApp } from 'vue';\n"
          "import { createRouter, createWebHashHistory } from 'vue-router';\n"
          "import * as functions from './functions.js';\n"
          f"{imports}\n\n"
          "const router = createRouter({\n"
          "  history: createWebHashHistory(),\n"
          f"  routes: [\n{routes}\n  ],\n"
          "});\n\n"
          "const app = createApp({ data() { return { views: {}, functions }; } });\n"
          "app.use(router);\n"
          "app.mount('#app');\n")
    total = sum(os.path.getsize(os.path.join(src, name)) for name in os.listdir(src))
    print(f"Vue app: {len(units)} modules of components, {total // 1024} KB of sources")


if __name__ == "__main__":
    main()
