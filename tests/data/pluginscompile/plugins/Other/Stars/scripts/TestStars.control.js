const TestStars = { name: "TestStars", mixins: [KovControl], template: `<span v-bind="controlAttrs">*****</span>` };
