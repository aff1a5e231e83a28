// <kov-video v-bind="<control>">: a video player (role 2005). A <video>
// element with the browser's controls unless `controls` is off, its poster
// picture and the image fit of its frames; `playsinline` keeps it inside the
// page on phones. See mediaplayer.js for what it shares with the audio player.
import { MediaPlayer } from "./mediaplayer.js";
import { fitClass } from "./classes.js";

export default {
  name: "KovVideo",
  mixins: [MediaPlayer],
  props: {
    poster: { type: String, default: "" },
    imageFit: { type: String, default: "cover" },
    playsinline: { type: Boolean, default: false },
  },
  computed: {
    fit() {
      return fitClass(this.imageFit);
    },
  },
  template: `
    <video ref="media" class="kov-video" v-bind="controlAttrs" v-bind:class="fit" v-bind:poster="poster || undefined"
           v-bind:controls="controls" v-bind:autoplay="autoplay" v-bind:muted="muted" v-bind:loop="loop"
           v-bind:playsinline="playsinline ? '' : undefined" preload="metadata" v-on="listeners">
      <source v-for="(entry, index) in mediaSources" v-bind:key="index" v-bind:src="entry.url"
              v-bind:type="entry.type || undefined">
    </video>`,
};
