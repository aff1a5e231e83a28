// The code editor page: one Monaco editor filling the page, driven by its host
// through the functions of window.editor and answering with page messages
// {"uuid", "id", "data"} posted through window.chrome.webview (the host's page
// bridge defines it before any script of the page runs).
//
// Messages to the host:
//   10001 {}                the editor exists; the host may call everything now
//   10002 {event}           a key was released (event: key, code, ctrlKey, ...)
//   10003 {event}           a key was pressed
//   10004 {file}            a file was dropped; file is its address (the
//                           browser engine does not let the page open a
//                           window for a file address)
//   10005 {}                the text changed by anything but the host's setValue
//   "editor-error"          the editor could not be loaded
//
// Invariants a change must keep:
//  - The host's setValue never counts as a change of the user (no 10005):
//    loading a text from code must not mark anything modified.
//  - getValue answers a string only while an editor exists; anything else
//    tells the host that there is no text to take.
(function () {
  "use strict";

  var MESSAGE_CREATED = 10001;
  var MESSAGE_KEY_UP = 10002;
  var MESSAGE_KEY_DOWN = 10003;
  var MESSAGE_DROP_FILE = 10004;
  var MESSAGE_CHANGED = 10005;

  var monacoReady = false;
  var editor = null;
  // The options of the host's start call, kept until Monaco has loaded.
  var startOptions = null;
  // Greater than zero while the host's setValue replaces the text.
  var hostEdits = 0;
  var extraLib = null;
  // Language id -> the host's completion items, and the one provider that
  // offers them.
  var completionItems = {};
  var completionProviders = {};

  function newUuid() {
    return "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".replace(/[xy]/g, function (c) {
      var r = (Math.random() * 16) | 0;
      return (c === "x" ? r : (r & 0x3) | 0x8).toString(16);
    });
  }

  function hostChannel() {
    return window.chrome && window.chrome.webview ? window.chrome.webview : null;
  }

  function post(id, data) {
    var channel = hostChannel();
    if (channel) {
      channel.postMessage({ uuid: newUuid(), id: id, data: data || {} });
    }
  }

  function postText(text) {
    var channel = hostChannel();
    if (channel) {
      channel.postMessage(text);
    }
  }

  function keyEventData(e) {
    return {
      event: {
        key: e.key,
        code: e.code,
        keyCode: e.keyCode,
        ctrlKey: e.ctrlKey,
        shiftKey: e.shiftKey,
        altKey: e.altKey,
        metaKey: e.metaKey,
        repeat: e.repeat
      }
    };
  }

  // The host's options as Monaco takes them. Theme and language are not
  // editor options: they go to the page and to the model.
  function editorOptions(options) {
    var result = {};
    Object.keys(options || {}).forEach(function (key) {
      if (key !== "theme" && key !== "language") {
        result[key] = options[key];
      }
    });
    if (typeof result.lineNumbers === "boolean") {
      result.lineNumbers = result.lineNumbers ? "on" : "off";
    }
    return result;
  }

  // Setting a theme rebuilds every token colour of the page: only a new one
  // is set (hosts send their whole options with every update).
  var currentTheme = null;
  function applyTheme(theme) {
    if (typeof theme !== "string" || !theme || theme === currentTheme) {
      return;
    }
    currentTheme = theme;
    monaco.editor.setTheme(theme);
    document.body.className = theme;
  }

  function applyLanguage(language) {
    var model = editor.getModel();
    var id = typeof language === "string" && language ? language : "plaintext";
    if (model.getLanguageId() !== id) {
      monaco.editor.setModelLanguage(model, id);
    }
  }

  function typescriptDefaults() {
    var ts = monaco.typescript || (monaco.languages && monaco.languages.typescript);
    return ts && ts.javascriptDefaults ? ts : null;
  }

  function create(options) {
    var model = monaco.editor.createModel("", options.language || "plaintext");
    var createOptions = editorOptions(options);
    createOptions.model = model;
    createOptions.theme = options.theme || "vs";
    currentTheme = createOptions.theme;
    document.body.className = createOptions.theme;
    editor = monaco.editor.create(document.getElementById("container"), createOptions);
    model.onDidChangeContent(function () {
      if (hostEdits === 0) {
        post(MESSAGE_CHANGED, {});
      }
    });
    post(MESSAGE_CREATED, {});
  }

  // ---- Completions ------------------------------------------------------------

  function completionKind(name) {
    var kinds = monaco.languages.CompletionItemKind;
    return typeof name === "string" && typeof kinds[name] === "number" ? kinds[name] : kinds.Text;
  }

  // The text before the caret that a completion replaces: a whole dotted
  // name ("views.main.but"), so an item's full label is both what the typed
  // text is matched against and what replaces it.
  function typedName(language, lineText) {
    var pattern = language === "css" ? /[A-Za-z0-9_.#-]*$/ : /[A-Za-z0-9_$.]*$/;
    return pattern.exec(lineText)[0];
  }

  function provideCompletions(language, model, position) {
    var items = completionItems[language] || [];
    var line = model.getLineContent(position.lineNumber).substring(0, position.column - 1);
    var typed = typedName(language, line);
    var range = new monaco.Range(position.lineNumber, position.column - typed.length, position.lineNumber,
      position.column);
    var suggestions = [];
    items.forEach(function (item) {
      if (!item || typeof item.label !== "string" || !item.label) {
        return;
      }
      suggestions.push({
        label: item.label,
        kind: completionKind(item.kind),
        detail: typeof item.detail === "string" ? item.detail : undefined,
        // Texts written by the user (function descriptions) are part of the
        // documentation: links open through the host, commands never run.
        documentation: { value: typeof item.documentation === "string" ? item.documentation : "", isTrusted: false },
        insertText: typeof item.insertText === "string" && item.insertText ? item.insertText : item.label,
        insertTextRules: monaco.languages.CompletionItemInsertTextRule.InsertAsSnippet,
        filterText: item.label,
        range: range
      });
    });
    return { suggestions: suggestions };
  }

  function registerCompletions(language, items) {
    if (typeof language !== "string" || !language) {
      return false;
    }
    completionItems[language] = Array.isArray(items) ? items : [];
    if (!completionProviders[language]) {
      completionProviders[language] = monaco.languages.registerCompletionItemProvider(language, {
        triggerCharacters: ["."],
        provideCompletionItems: function (model, position) {
          return provideCompletions(language, model, position);
        }
      });
    }
    return true;
  }

  // ---- Search -----------------------------------------------------------------

  function findController() {
    var controller = editor.getContribution("editor.contrib.findController");
    return controller && typeof controller.getState === "function" ? controller : null;
  }

  function setFindState(args) {
    var controller = findController();
    if (controller) {
      controller.getState().change({
        searchString: args.query,
        isRegex: !!args.is_regex,
        matchCase: !!args.match_case,
        wholeWord: !!args.whole_words
      }, false);
    }
  }

  function search(args) {
    if (!editor || !args || typeof args.query !== "string" || !args.query) {
      return false;
    }
    var model = editor.getModel();
    var separators = args.whole_words ? editor.getOption(monaco.editor.EditorOption.wordSeparators) : null;
    var match = null;
    try {
      match = model.findNextMatch(args.query, { lineNumber: 1, column: 1 }, !!args.is_regex, !!args.match_case,
        separators, false);
    } catch (e) {
      match = null; // an invalid regular expression finds nothing
    }
    if (match) {
      editor.setSelection(match.range);
      editor.revealRangeInCenterIfOutsideViewport(match.range);
    }
    if (args.show_dialog) {
      var action = editor.getAction("actions.find");
      if (action) {
        // The find box takes its text from the selection when it opens; the
        // query (a regular expression, say) is put back once it is open.
        Promise.resolve(action.run()).then(function () {
          setFindState(args);
        });
      }
    }
    setFindState(args);
    return !!match;
  }

  // ---- Dropped files ------------------------------------------------------------

  // A file dropped from outside goes to the host with its address; the
  // editor text is left alone.
  function droppedFileAddress(e) {
    var transfer = e.dataTransfer;
    if (!transfer || !transfer.types || Array.prototype.indexOf.call(transfer.types, "Files") < 0) {
      return null;
    }
    var list = transfer.getData("text/uri-list") || "";
    var lines = list.split(/\r?\n/).filter(function (line) {
      return line && line.charAt(0) !== "#";
    });
    return lines.length ? lines[0] : "";
  }

  window.addEventListener("drop", function (e) {
    var address = droppedFileAddress(e);
    if (address === null) {
      return;
    }
    e.preventDefault();
    e.stopPropagation();
    if (address) {
      post(MESSAGE_DROP_FILE, { file: address });
    }
  }, true);

  // ---- Keys ---------------------------------------------------------------------

  // Listened to on the window, so keys typed in the find box reach the host
  // too (its shortcuts keep working there).
  window.addEventListener("keyup", function (e) {
    post(MESSAGE_KEY_UP, keyEventData(e));
  }, true);
  window.addEventListener("keydown", function (e) {
    post(MESSAGE_KEY_DOWN, keyEventData(e));
  }, true);

  // ---- The page object ------------------------------------------------------------

  window.editor = {
    start: function (options) {
      startOptions = options || {};
      if (editor) {
        window.editor.updateOptions(startOptions);
      } else if (monacoReady) {
        create(startOptions);
      }
    },

    updateOptions: function (options) {
      if (!editor) {
        if (startOptions) {
          Object.assign(startOptions, options || {});
        }
        return;
      }
      options = options || {};
      applyTheme(options.theme);
      if ("language" in options) {
        applyLanguage(options.language);
      }
      editor.updateOptions(editorOptions(options));
    },

    setValue: function (args) {
      if (!editor) {
        return false;
      }
      hostEdits++;
      try {
        editor.getModel().setValue(args && typeof args.value === "string" ? args.value : "");
      } finally {
        hostEdits--;
      }
      return true;
    },

    getValue: function () {
      return editor ? editor.getModel().getValue() : null;
    },

    insertText: function (args) {
      if (!editor || !args || typeof args.text !== "string") {
        return false;
      }
      var selections = editor.getSelections() || [];
      editor.executeEdits("host", selections.map(function (selection) {
        return { range: selection, text: args.text, forceMoveMarkers: true };
      }));
      editor.pushUndoStop();
      editor.focus();
      return true;
    },

    search: search,

    getLanguages: function () {
      if (!monacoReady) {
        return null;
      }
      return monaco.languages.getLanguages().map(function (language) {
        return language.id;
      });
    },

    execAction: function (args) {
      if (!editor || !args || typeof args.id !== "string") {
        return false;
      }
      editor.focus();
      var action = editor.getAction(args.id);
      if (action) {
        action.run();
      } else {
        editor.trigger("host", args.id, null);
      }
      return true;
    },

    setJSExtraLibs: function (args) {
      var ts = monacoReady ? typescriptDefaults() : null;
      if (!ts) {
        return false;
      }
      if (extraLib) {
        extraLib.dispose();
      }
      extraLib = ts.javascriptDefaults.addExtraLib(args && typeof args.value === "string" ? args.value : "",
        "file:///vantaro/app.d.ts");
      return true;
    },

    registerCompletions: function (language, items) {
      return monacoReady ? registerCompletions(language, items) : false;
    }
  };

  // ---- Loading Monaco -------------------------------------------------------------

  var loaderConfig = { paths: { vs: "vs" } };
  if (typeof window.editorLocale === "string" && window.editorLocale) {
    loaderConfig["vs/nls"] = { availableLanguages: { "*": window.editorLocale } };
  }
  require.config(loaderConfig);
  require(["vs/editor/editor.main"], function () {
    monacoReady = true;
    if (startOptions && !editor) {
      create(startOptions);
    }
  }, function () {
    postText("editor-error");
  });
})();
