    return {
      
      id: "com.quorvel.vantaro",
      version: "1.0.0",
      name: "New app",
      shortName: "NewApp",
      description: "Another Quorvel Vantaro app",
      authorName: "Quorvel Vantaro",
      authorEmail: "support@quorvel.com",
      authorUrl: "https://www.quorvel.com",
      language: "en",
      languageName: "English",
      textDirection: "ltr",
      style: "scaled",
      buildNumber: 0,
      lastSound: null,
      activeDialog: null,
      defaultLanguage: "en",
      theme: "default",
      themes: ["default"],
      sidebar: {
        item: {
          index: -1,
          subindex: -1
        },
        header: "",
        direction: "left",
        headerKind: "none",
        headerAlign: "left",
        imageUrl: "",
        items: [],
        itemClickHandler: this._appEventOnSidebarItemClick,
        headerClickHandler: this._appEventOnSidebarHeaderClick
      },
      viewsNames: [
