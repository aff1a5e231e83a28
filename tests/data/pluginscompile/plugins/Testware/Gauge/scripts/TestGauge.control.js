// <test-gauge v-bind="<control>" v-model="<control>.value">: a level bar
// with a caption. A click raises the level by the control's step and runs
// the control's click handler, then its change handler with the new level.
const TestGauge = {
  name: "TestGauge",
  mixins: [KovControl],
  props: {
    modelValue: { type: Number, default: 0 },
    caption: { type: String, default: "" },
    color: { type: String, default: "" },
    icon: { type: String, default: "" },
    size: { type: String, default: "small" },
    marks: { type: Array, default: () => [] },
    showValue: { type: Boolean, default: true },
    options: { type: Object, default: null },
  },
  emits: ["update:modelValue"],
  computed: {
    max() {
      return this.options?.max ?? 100;
    },
    percent() {
      return (TestwareGauge.clamp(this.modelValue, this.max) / this.max) * 100;
    },
  },
  methods: {
    raise(event) {
      const step = this.options?.step ?? 10;
      const level = TestwareGauge.clamp(this.modelValue + step, this.max);
      this.callHandler("click", event);
      this.$emit("update:modelValue", level);
      this.callHandler("change", level);
    },
  },
  template: `
    <div class="test-gauge" v-bind:class="'test-gauge-' + size" v-bind="controlAttrs" v-on:click="raise">
      <span class="test-gauge-caption"><i v-if="icon" v-bind:class="icon"></i>{{ caption }}</span>
      <span class="test-gauge-track"><span class="test-gauge-bar" v-bind:style="{ width: percent + '%', backgroundColor: color || undefined }"></span></span>
      <span v-if="showValue" class="test-gauge-value">{{ modelValue }}</span>
      <span class="test-gauge-marks"><span v-for="mark in marks" class="test-gauge-mark">{{ mark }}</span></span>
      <slot></slot>
    </div>`,
};
