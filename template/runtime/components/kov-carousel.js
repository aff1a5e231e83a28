// <kov-carousel v-bind="<control>">: a carousel (role 1009). A Bootstrap
// carousel over its `sources` ({url, caption}) inside the control's box,
// each picture after the image fit, with the captions, the indicators and
// the previous and next buttons unless switched off, sliding or fading, and
// cycling every `interval` milliseconds while `autoplay` is on. Its element
// of class "carousel" answers the jQuery commands of the generated methods
// (next(), prev(), cycle(), pause()). Runs slideHandler and slidHandler
// (events with `from`, `to` and `direction`), slideClickHandler(event, index,
// source) for a click on a slide, and the mouse set.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";
import { bootstrap } from "../vendor.js";
import { fitClass } from "./classes.js";
import { isEntry, listOf, runHandler } from "./listvalues.js";

export default {
  name: "KovCarousel",
  mixins: [KovControl],
  controlEvents: MOUSE_EVENTS,
  props: {
    source: { type: Object, default: () => ({}) },
    sources: { type: [Array, String], default: () => [] },
    controls: { type: Boolean, default: true },
    indicators: { type: Boolean, default: true },
    captions: { type: Boolean, default: true },
    fade: { type: Boolean, default: false },
    autoplay: { type: Boolean, default: true },
    imageFit: { type: String, default: "cover" },
    interval: { type: [Number, String], default: 5000 },
  },
  data() {
    return { activeIndex: 0 };
  },
  computed: {
    slides() {
      return listOf(this.sources).filter(isEntry);
    },
    fit() {
      return fitClass(this.imageFit);
    },
    options() {
      const interval = Number(this.interval);
      return {
        interval: Number.isFinite(interval) && interval > 0 ? interval : 5000,
        ride: this.autoplay ? "carousel" : false,
        pause: "hover",
        wrap: true,
        touch: true,
        keyboard: true,
      };
    },
    // What the carousel plug-in reads when it starts: a change starts it again.
    setupKey() {
      return JSON.stringify([this.slides.length, this.indicators, this.options]);
    },
  },
  watch: {
    setupKey() {
      this.stop();
      if (this.activeIndex >= this.slides.length) {
        this.activeIndex = 0;
      }
      this.$nextTick(() => this.start());
    },
  },
  created() {
    // The plug-in's instance, kept out of Vue's reactivity.
    this.plugin = null;
  },
  mounted() {
    const element = this.$refs.carousel;
    element.addEventListener("slide.bs.carousel", this.onSlide);
    element.addEventListener("slid.bs.carousel", this.onSlid);
    this.start();
  },
  beforeUnmount() {
    this.stop();
  },
  activated() {
    if (this.autoplay) {
      this.plugin?.cycle();
    }
  },
  deactivated() {
    this.plugin?.pause();
  },
  methods: {
    start() {
      // Without slides the plug-in has nothing to move to.
      if (this.slides.length && !this.plugin) {
        this.plugin = bootstrap.Carousel.getOrCreateInstance(this.$refs.carousel, this.options);
      }
    },
    stop() {
      this.plugin?.dispose();
      this.plugin = null;
    },
    goTo(index) {
      this.plugin?.to(index);
    },
    goPrev() {
      this.plugin?.prev();
    },
    goNext() {
      this.plugin?.next();
    },
    onSlide(event) {
      this.callHandler("slide", event);
    },
    onSlid(event) {
      this.activeIndex = event.to;
      this.callHandler("slid", event);
    },
    slideClick(event, index, source) {
      runHandler(this, "slideClickHandler", event, index, source);
    },
  },
  template: `
    <div class="kov-carousel" v-bind="controlAttrs" v-on="listeners">
      <div ref="carousel" class="carousel slide h-100" v-bind:class="{ 'carousel-fade': fade }">
        <div v-if="indicators && slides.length > 1" class="carousel-indicators">
          <button v-for="(slide, index) in slides" v-bind:key="index" type="button" v-bind:data-bs-slide-to="index"
                  v-bind:class="{ active: index === activeIndex }" v-bind:aria-current="index === activeIndex ? 'true' : undefined"
                  v-bind:aria-label="'Slide ' + (index + 1)" v-on:click="goTo(index)"></button>
        </div>
        <div class="carousel-inner h-100">
          <div v-for="(slide, index) in slides" v-bind:key="index" class="carousel-item h-100"
               v-bind:class="{ active: index === activeIndex }" v-on:click="slideClick($event, index, slide)">
            <img class="d-block w-100 h-100" v-bind:class="fit" v-bind:src="slide.url || undefined"
                 v-bind:alt="slide.caption || ''">
            <div v-if="captions && slide.caption" class="carousel-caption">
              <p class="mb-0">{{ slide.caption }}</p>
            </div>
          </div>
        </div>
        <template v-if="controls && slides.length > 1">
          <button class="carousel-control-prev" type="button" v-on:click="goPrev">
            <span class="carousel-control-prev-icon" aria-hidden="true"></span>
            <span class="visually-hidden">Previous</span>
          </button>
          <button class="carousel-control-next" type="button" v-on:click="goNext">
            <span class="carousel-control-next-icon" aria-hidden="true"></span>
            <span class="visually-hidden">Next</span>
          </button>
        </template>
      </div>
    </div>`,
};
