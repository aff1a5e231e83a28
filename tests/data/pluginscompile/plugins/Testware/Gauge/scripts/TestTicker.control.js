// <test-ticker v-bind="<control>">: a non-visual control that runs the
// control's tick handler every `interval` milliseconds while `enabled`.
const TestTicker = {
  name: "TestTicker",
  mixins: [KovControl],
  props: {
    interval: { type: Number, default: 1000 },
    enabled: { type: Boolean, default: true },
  },
  data() {
    return { timer: null };
  },
  watch: {
    enabled() {
      this.restart();
    },
    interval() {
      this.restart();
    },
  },
  mounted() {
    this.restart();
  },
  unmounted() {
    clearInterval(this.timer);
  },
  methods: {
    restart() {
      clearInterval(this.timer);
      this.timer = this.enabled ? setInterval(() => this.callHandler("tick", null), this.interval) : null;
    },
  },
  template: `<span class="test-ticker" hidden></span>`,
};
