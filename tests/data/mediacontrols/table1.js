
          table1: {
            name: "table1",
            classes: "grid",
            title: "Fruit",
            hidden: false,
            striped: false,
            bordered: false,
            borderless: true,
            hover: false,
            small: true,
            responsive: false,
            responsiveBreak: "md",
            tableStyle: "info",
            headerStyle: "dark",
            headerSticked: true,
            data: [],
            record: {},
            event: null,
            rowClickHandler(event, record, index) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].table1;
              self.event = event;
              self.index = index;
              self.record = record;
              self.record.index = index;
view.picked = record.name;
            },
            rowDblClickHandler(event, record, index) {
              let
                view = app._getCurrentView(),
                views = app._getLoadedViews(),
                frames = app._getLoadedFrames(),
                dialogs = app._getLoadedDialogs(),
                self = views["Home"].table1;
              self.event = event;
              self.index = index;
              self.record = record;
              self.record.index = index;

            },
            clickHandler() {},
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          },
