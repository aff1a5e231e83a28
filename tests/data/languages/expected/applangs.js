// The app's languages

const appLangs = [];

appLangs["en"] = {

  language: {
    name: "English"
  },

  resources: {
    greeting: "Hello",
    farewell: "Goodbye",
    empty: "",
    count: 3
  },
  sidebar: {
    header: "Joe\x27s \x22menu\x22",
    imageUrl: "app/images/side.png",
    items: [{"text": "Home", "view": "Home"}]
  }
};
// End of appLangs["en"] = {

appLangs["fr"] = {

  language: {
    name: "Français"
  },

  resources: {

    greeting: "Bonjour",
    farewell: "Au revoir"
  },

  sidebar: {

    header: "Le \x22menu\x22 de Joe",
  },

  views: {

    Home: {
      title: {
        text: "Bienvenue",
        title: "Le titre"
      },
      box: {
      },
      inner: {
        text: "Dedans"
      },
      box2: {
      },
      deep: {
        text: "Profond"
      },
      frame1: {
        title: "Cadre"
      },
      last: {
        text: 'Fin'
      }
    },

    Ask: {
      ok: {
        text: "D'accord"
      }
    }
  },

  frames: {

    Bar: {
      barLabel: {
        text: "Barre"
      }
    }
  }
};
// End of appLangs["fr"] = {

appLangs["de"] = {

  language: {
    name: "Deutsch"
  },

  resources: {

    greeting: "Hallo"
  },

  sidebar: {

    items: [{"text": "Start", "view": "Home"}]
  },

  views: {

    Home: {
      title: {
        text: "Willkommen"
      },
      box: {
      },
      inner: {
      },
      box2: {
      },
      deep: {
      },
      frame1: {
      },
      last: {
      }
    },

    Ask: {
      ok: {
      }
    }
  },

  frames: {

    Bar: {
      barLabel: {
        text: "Leiste"
      }
    }
  }
};
// End of appLangs["de"] = {
