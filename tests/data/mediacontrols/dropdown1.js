
          dropdown1: {
            name: "dropdown1",
            item: {},
            items: [{"class": "item", "text": "One", "actived": false, "disabled": false}],
            classes: "menu",
            size: "lg",
            title: "More",
            direction: "dropup",
            tabIndex: 3,
            text: " Say \x22more\x22 ",
            kind: "dark",
            leftIcon: "bi bi-list",
            rightIcon: "bi bi-x",
            autoClose: "outside",
            leftBadge: "1",
            leftBadgeKind: "info",
            leftBadgePilled: true,
            pilled: true,
            rightBadge: "2",
            rightBadgeKind: "danger",
            rightBadgePilled: true,
            hidden: false,
            disabled: false,
            splitted: true,
            rightAligned: true,
            event: null,
            itemClickHandler(event, item, index) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].dropdown1;
              self.event = event;
              self.item = item;
              self.item.index = index;
              event.preventDefault();
view.chosen = item.text;
            },
            appendItem(text, actived, disabled) {
              this.items.push({"class": app.dropdownItem.item, "text": text, "actived": actived, "disabled": disabled});
            },
            appendHeader(text) {
              this.items.push({"class": app.dropdownItem.header, "text": text, "actived": false, "disabled": false});
            },
            appendDivider() {
              this.items.push({"class": app.dropdownItem.divider, "text": "", "actived": false, "disabled": false});
            },
            insertItem(index, text, actived, disabled) {
              if (this.items.length < index) { return false; }
              this.items.splice(index, 0, {"class": app.dropdownItem.item, "text": text, "actived": actived, "disabled": disabled});
            },
            insertHeader(index, text) {
              if (this.items.length < index) { return false; }
              this.items.splice(index, 0, {"class": app.dropdownItem.header, "text": text, "actived": false, "disabled": false});
            },
            insertDivider(index) {
              if (this.items.length < index) { return false; }
              this.items.splice(index, 0, {"class": app.dropdownItem.divider, "text": "", "actived": false, "disabled": false});
            },
            removeItem(index) {
              if (this.items.length < index) { return false; }
              this.items.splice(index, 1);
            },
            blurHandler() {},
            focusHandler() {},
            clickHandler() {},
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
