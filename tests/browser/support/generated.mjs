// Texts in the exact shape the compiler writes into app.js, applangs.js and
// index.html (lines separated by a lone carriage return), so that run-time
// tests can exercise the generated contract before, and independently of, a
// compiled example. Each function names the generator it stands for.

const CR = "\r";
const lines = (...parts) => parts.map((part) => CR + part).join("");

// GetControlEventHandler: a handler member of a control's script object.
export function controlHandler({ eventName, code, viewName, controlName, isFrame = false, isDialog = false }) {
  if (!code.trim()) {
    return lines(`            ${eventName}Handler() {},`);
  }
  const owner = isFrame ? "frames" : isDialog ? "dialogs" : "views";
  return (
    CR +
    lines(
      `            ${eventName}Handler(event) {`,
      "              let",
      "                view = app._getCurrentView(),",
      "                views = app._getLoadedViews(),",
      "                frames = app._getLoadedFrames(),",
      "                dialogs = app._getLoadedDialogs(),",
      `                self = ${owner}["${viewName}"].${controlName};`,
      "                self.event = event;",
    ) +
    CR +
    CR +
    code +
    lines("            },")
  );
}

// A control's script object (Part of the control generators' common layout):
// `members` are [name, JavaScript value text] pairs written before `event`.
export function controlObject({ name, members = [], handlers = {}, viewName, isFrame = false, isDialog = false, suffix = "" }) {
  let text = lines(`          ${name}: {`, `            name: "${name}${suffix}",`);
  for (const [member, value] of members) {
    text += lines(`            ${member}: ${value},`);
  }
  text += lines("            event: null,");
  for (const [eventName, code] of Object.entries(handlers)) {
    text += controlHandler({ eventName, code, viewName, controlName: name, isFrame, isDialog });
  }
  if (text.endsWith(",")) {
    text = text.slice(0, -1);
  }
  return text + lines("          },");
}

// GetFrameControlScript: a frame control placed on a view.
export function frameControlObject({ name, frameView, viewName }) {
  return controlObject({
    name,
    viewName,
    members: [["frameView", frameView], ["classes", '""'], ["title", '""'], ["hidden", "false"]],
  });
}

const VIEW_HANDLERS = [
  ["clickHandler", "ClickEvent"],
  ["dblclickHandler", "DblClickEvent"],
  ["mouseupHandler", "MouseUpEvent"],
  ["mousedownHandler", "MouseDownEvent"],
  ["mousemoveHandler", "MouseMoveEvent"],
  ["mouseenterHandler", "MouseEnterEvent"],
  ["mouseleaveHandler", "MouseLeaveEvent"],
  ["contextmenuHandler", "ContextMenuEvent"],
  ["swipeRightHandler", "SwipeRightEvent"],
  ["swipeLeftHandler", "SwipeLeftEvent"],
];

const SCOPE = [
  "            view = this,",
  "            self = this,",
  "            views = app._getLoadedViews(),",
  "            frames = app._getLoadedFrames(),",
  "            dialogs = app._getLoadedDialogs();",
];

function viewHandlers(events) {
  return VIEW_HANDLERS.map(
    ([head, element], index) =>
      lines(`        ${head}(event) {`, "          let", ...SCOPE, "          view.event = event;") +
      CR +
      (events[element] ?? "") +
      lines(index === VIEW_HANDLERS.length - 1 ? "        }" : "        },"),
  ).join("");
}

function escapeTemplate(html) {
  return html.split("`").join("&#96;");
}

// CompileView for a view: the constant with its data, hooks, handlers and
// template. `controls` is the text of the controls' script objects, `tags`
// the HTML of their elements.
export function viewObject({ name, controls = "", tags = "", events = {}, classes = "", inAnimation = "", outAnimation = "", transitionName = "", transitionMode = "" }) {
  const html =
    "<transition " +
    'v-bind:[app.viewTransitionName]="transitionName" ' +
    'v-bind:[app.viewTransitionMode]="transitionMode" ' +
    "v-bind:[app.viewInAnimation]=\"'animate__animated ' + 'animate__' + inAnimation\" " +
    "v-bind:[app.viewOutAnimation]=\"'animate__animated ' + 'animate__' +  outAnimation\">" +
    `<div id="${name}" v-bind:class="['app-view', classes]">` +
    '<kov-sidebar v-bind="app.sidebar"></kov-sidebar>' +
    tags +
    "</div></transition>";
  let data =
    lines(
      `const ${name} = {`,
      " components: KovComponents,",
      " created() {",
      "   this.$root.views[this.name] = this;",
    ) +
    CR +
    (events.CreatedEvent ?? "") +
    lines(
      " },",
      "      data() {",
      "        return {",
      `          name: "${name}",`,
      `          classes: "${classes}",`,
      `          transitionName: "${transitionName}",`,
      `          transitionMode: "${transitionMode}",`,
      `          inAnimation: "${inAnimation}",`,
      `          outAnimation: "${outAnimation}",`,
      "          event: null,",
      "          app: this.$root,",
    ) +
    controls;
  if (data.endsWith(",")) {
    data = data.slice(0, -1);
  }
  const hook = (head, code) =>
    lines(
      `      ${head}() {`,
      "        let",
      "          view = this,",
      "          self = this,",
      "          views = app._getLoadedViews(),",
      "          frames = app._getLoadedFrames(),",
      "          dialogs = app._getLoadedDialogs();",
      "        view.event = null;",
      ...(head === "activated" ? ["          app._setViewEvents(this);"] : []),
    ) +
    CR +
    code +
    lines("      },");
  return (
    data +
    lines("        };", "      },") +
    hook("activated", events.ShowEvent ?? "") +
    hook("deactivated", events.HideEvent ?? "") +
    lines("      methods: {") +
    viewHandlers(events) +
    lines("    },", `      template: \`${escapeTemplate(html)}\``, "  };")
  );
}

// CompileView for a dialog.
export function dialogObject({ name, controls = "", tags = "", events = {}, size = "xl", fullscreen = "", classes = "" }) {
  const html =
    `<div id="${name}" class="app-dialog modal fade" tabindex="-1" role="dialog">` +
    "<div v-bind:class=\"['modal-dialog', 'modal-dialog-scrollable', 'modal-dialog-centered', 'modal-' + size, 'modal-' + fullscreen]\" role=\"document\"><div class=\"modal-content\"><div v-bind:class=\"[classes, 'modal-body']\">" +
    tags +
    "</div></div></div></div>";
  let data =
    lines(`const ${name} = {`, " components: KovComponents,", " created() {") +
    CR +
    (events.CreatedEvent ?? "") +
    lines(
      " },",
      "      data() {",
      "        return {",
      `          name: "${name}",`,
      `          size: "${size}",`,
      `          fullscreen: "${fullscreen}",`,
      `          classes: "${classes}",`,
      "          event: null,",
      "          app: this.$root,",
    ) +
    controls;
  if (data.endsWith(",")) {
    data = data.slice(0, -1);
  }
  const scope = [
    "          let",
    "            view = self,",
    "            views = app._getLoadedViews(),",
    "            frames = app._getLoadedFrames(),",
    "            dialogs = app._getLoadedDialogs();",
    "          view.event = null;",
  ];
  return (
    data +
    lines(
      "        };",
      "      },",
      "      mounted() {",
      "        let",
      "          self = this;",
      '        $(self.$el).on("show.bs.modal", function () {',
      ...scope,
      "          app.activeDialog = self;",
      "          app._setViewEvents(self);",
    ) +
    CR +
    (events.ShowEvent ?? "") +
    lines(
      "        });",
      '        $(self.$el).on("hide.bs.modal", function () {',
      "          // Avoid accessibility warning",
      "          if (document.activeElement) {",
      "            document.activeElement.blur();",
      "          }",
      "        });",
      '        $(self.$el).on("hidden.bs.modal", function () {',
      ...scope,
      "          app.activeDialog = app._getActiveDialog();",
    ) +
    CR +
    (events.HideEvent ?? "") +
    lines(
      "        });",
      "      },",
      "      methods: {",
      "        show() {",
      "          KovApp.showDialog(this);",
      "        },",
      "        hide() {",
      "          KovApp.hideDialog(this);",
      "        },",
    ) +
    viewHandlers(events) +
    lines("    },", `      template: \`${escapeTemplate(html)}\``, "  };")
  );
}

// CompileFrame: a frame's plain data object.
export function frameObject({ name, controls = "" }) {
  let text = lines(`const ${name} = {`, `        name: "${name}",`, "        event: null,") + controls;
  if (text.endsWith(",")) {
    text = text.slice(0, -1);
  }
  return text + (controls ? lines("};") : "};");
}

// PrepareRoutes: the route entries of the views, the first being the start.
export function routes(viewNames) {
  let text = "";
  viewNames.forEach((name, index) => {
    if (index === 0) {
      text += lines(`    { path: '/', redirect: '/${name}' },`, `    { path: '/:pathMatch(.*)*', redirect: '/${name}' }`);
    }
    text +=
      `,${CR}    { path: '/${name}', component: ${name}, name: '${name}', ${name}, ` +
      "props(route) { app.query = $.isEmptyObject(route.query) ? false : route.query; } }";
  });
  return text;
}

// PrepareUserFunctions: one app method.
export function userFunction({ name, args = [], code }) {
  return (
    lines(
      `    ${name}(${args.join(", ")}) {`,
      "      let",
      "        view = this._getCurrentView(),",
      "        views = this._getLoadedViews(),",
      "        frames = this._getLoadedFrames(),",
      "        dialogs = this._getLoadedDialogs();",
    ) +
    CR +
    code +
    lines("    },")
  );
}

const quote = (text) => String(text).split("'").join("\\x27").split('"').join("\\x22");

// PrepareAppData: the members of the app's data.
export function appData({
  id = "com.quorvel.vantaro",
  name = "New app",
  language = "en",
  languageName = "English",
  textDirection = "ltr",
  scale = true,
  theme = "default",
  themes = ["default"],
  sidebar = {},
} = {}) {
  const side = { header: "", direction: "left", headerKind: "none", headerAlign: "left", imageUrl: "", items: "[]", ...sidebar };
  return lines(
    `      id: "${quote(id)}",`,
    '      version: "1.0.0",',
    `      name: "${quote(name)}",`,
    '      shortName: "NewApp",',
    '      description: "Another Quorvel Vantaro app",',
    '      authorName: "Quorvel Vantaro",',
    '      authorEmail: "",',
    '      authorUrl: "",',
    `      language: "${quote(language)}",`,
    `      languageName: "${quote(languageName)}",`,
    `      textDirection: "${quote(textDirection)}",`,
    `      style: "${scale ? "scaled" : "fixed"}",`,
    "      buildNumber: 0,",
    "      lastSound: null,",
    "      activeDialog: null,",
    `      defaultLanguage: "${quote(language)}",`,
    `      theme: "${theme}",`,
    `      themes: [${themes.map((t) => `"${t}"`).join(", ")}],`,
    "      sidebar: {",
    "        item: {",
    "          index: -1,",
    "          subindex: -1",
    "        },",
    `        header: "${quote(side.header)}",`,
    `        direction: "${quote(side.direction)}",`,
    `        headerKind: "${quote(side.headerKind)}",`,
    `        headerAlign: "${quote(side.headerAlign)}",`,
    `        imageUrl: "${quote(side.imageUrl)}",`,
    `        items: ${side.items || "[]"},`,
    "        itemClickHandler: this._appEventOnSidebarItemClick,",
    "        headerClickHandler: this._appEventOnSidebarHeaderClick",
    "      },",
  );
}

// PrepareDialogsContainers: the dialog elements of index.html.
export function dialogContainers(names) {
  const tag = (name) => {
    let result = "";
    for (let i = name.length - 1; i >= 1; i--) {
      result = (/\p{Lu}/u.test(name[i]) ? "-" : "") + name[i] + result;
    }
    return (name[0] + result).replace(/[A-Z]/g, (letter) => letter.toLowerCase());
  };
  return names.map((name) => `${CR}   <${tag(name)} ref="${name}"></${tag(name)}>`).join("");
}
