// The run-time's part of the root component. app.js supplies the rest (its
// data, its user functions and its app event methods); Vue merges the two,
// app.js winning where both define a member.
import { state } from "./appstate.js";
import { rootMethods } from "./rootmethods.js";
import { adoptEarlyMembers } from "./facade.js";
import { whenDomReady, wireAppEvents } from "./appevents.js";
import { fireAppEvent } from "./fireappevent.js";
import { deliverPendingErrors } from "./errors.js";
import { applyDocumentSettings, applyTheme } from "./documentsettings.js";
import { switchLanguage, takeOwnSidebar } from "./languages.js";

export const rootMixin = {
  data() {
    return {
      // Defaults of the app data that the run-time reads, for an app.js whose
      // data marker was left unfilled; the compiled data replaces them.
      language: "en",
      defaultLanguage: "en",
      languageName: "English",
      textDirection: "ltr",
      style: "scaled",
      theme: "default",
      themes: ["default"],
      lastSound: null,
      activeDialog: null,
      sidebar: {
        item: { index: -1, subindex: -1 },
        header: "",
        direction: "left",
        headerKind: "none",
        headerAlign: "left",
        imageUrl: "",
        items: [],
        itemClickHandler: this._appEventOnSidebarItemClick,
        headerClickHandler: this._appEventOnSidebarHeaderClick,
      },

      // The views created so far, by name; each view adds itself when created.
      views: {},
      // The query of the current route, or false when it has none.
      query: false,
      // The last script error, for the JavascriptError event.
      error: null,

      // Views bind their <transition> attributes through these names.
      viewTransitionName: "name",
      viewTransitionMode: "mode",
      viewInAnimation: "enter-active-class",
      viewOutAnimation: "leave-active-class",
    };
  },

  methods: rootMethods,

  watch: {
    theme() {
      applyTheme(this);
    },
    textDirection() {
      applyDocumentSettings(this);
      applyTheme(this);
    },
    language() {
      applyDocumentSettings(this);
      switchLanguage(this);
    },
  },

  beforeCreate() {
    // From here on the global `app` is this instance.
    state.root = this;
  },

  created() {
    adoptEarlyMembers(this);
    // Before any view shows the items.
    takeOwnSidebar(this);
    applyDocumentSettings(this);
    wireAppEvents();
    deliverPendingErrors();
    fireAppEvent("Created");
  },

  mounted() {
    state.mounted = true;
    fireAppEvent("Mounted");
    whenDomReady((event) => fireAppEvent("DomReady", event));
  },
};
