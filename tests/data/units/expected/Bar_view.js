
const Bar = {
        name: "Bar",
        event: null,
          barLabel: {
            name: "barLabel-RANDOM",
            classes: "Bar-barLabel ",
            input: "",
            title: "",
            text: "In a frame",
            leftIcon: "",
            rightIcon: "",
            hidden: false,
            event: null,
            clickHandler() {},
            dblclickHandler() {},
            mouseupHandler() {},
            mousedownHandler() {},
            mousemoveHandler() {},
            mouseenterHandler() {},
            mouseleaveHandler() {},
            contextmenuHandler() {}
          }
};
