    return {
      
      id: "com.example.shop",
      version: "2.1.0",
      name: "Joe\x27s \x22Corner\x22 Shop",
      shortName: "Shop",
      description: "Fruit & vegetables <b>fresh</b> daily",
      authorName: "Joe Baker",
      authorEmail: "joe@example.com",
      authorUrl: "https://shop.example.com/?a=1&b=2",
      language: "es",
      languageName: "Español",
      textDirection: "ltr",
      style: "scaled",
      buildNumber: 17,
      lastSound: null,
      activeDialog: null,
      defaultLanguage: "es",
      theme: "dark",
      themes: ["dark", "light", " blue"],
      sidebar: {
        item: {
          index: -1,
          subindex: -1
        },
        header: "Menu",
        direction: "right",
        headerKind: "text",
        headerAlign: "left",
        imageUrl: "app/files/logo.png",
        items: [{"text":"Home","view":"Main"},{"text":"Cart","view":"Cart"}],
        itemClickHandler: this._appEventOnSidebarItemClick,
        headerClickHandler: this._appEventOnSidebarHeaderClick
      },
      viewsNames: [
