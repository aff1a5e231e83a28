const ZedUnused = { name: "ZedUnused", mixins: [KovControl], template: `<span v-bind="controlAttrs"></span>` };
