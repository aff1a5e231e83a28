// What the audio and the video player share. The media element is the
// control's root element, so it carries the id (the object's `name`) through
// which the generated methods (playAudio(), stop(), seek() ...) reach it.
// `source` (set by setSource()) wins over `sources` (appendSource() adds to
// them); a change of either loads the media again. `volume` is applied to the
// element (kept between 0 and 1). The media events run the object's
// handlers, which bring its state (position, durations, pause flag, last
// error) up to date.
import { KovControl, MOUSE_EVENTS } from "../controlbase.js";
import { isEntry, listOf } from "./listvalues.js";

const MEDIA_EVENTS = [
  "play",
  "pause",
  "timeupdate",
  "durationchange",
  "seeking",
  "seeked",
  "error",
  "volumechange",
  "canplay",
  "canplaythrough",
  "ended",
];

function volumeOf(value) {
  const volume = Number(value);
  return Number.isFinite(volume) ? Math.min(1, Math.max(0, volume)) : 1;
}

export const MediaPlayer = {
  mixins: [KovControl],
  controlEvents: [...MEDIA_EVENTS, ...MOUSE_EVENTS],
  props: {
    source: { type: Object, default: () => ({}) },
    sources: { type: [Array, String], default: () => [] },
    volume: { type: [Number, String], default: 1 },
    controls: { type: Boolean, default: true },
    autoplay: { type: Boolean, default: false },
    muted: { type: Boolean, default: false },
    loop: { type: Boolean, default: false },
  },
  computed: {
    mediaSources() {
      if (isEntry(this.source) && this.source.url) {
        return [this.source];
      }
      return listOf(this.sources).filter((entry) => isEntry(entry) && entry.url);
    },
    // Changes whenever the list of files to play does.
    sourcesKey() {
      return JSON.stringify(this.mediaSources.map((entry) => [entry.url, entry.type ?? ""]));
    },
  },
  watch: {
    sourcesKey() {
      // The element reads its <source> children only when it loads.
      this.$nextTick(() => this.$refs.media?.load());
    },
    volume(value) {
      this.applyVolume(value);
    },
  },
  mounted() {
    this.applyVolume(this.volume);
  },
  deactivated() {
    // A view left behind keeps its state; its sound should not go on.
    this.$refs.media?.pause();
  },
  methods: {
    applyVolume(value) {
      const media = this.$refs.media;
      const volume = volumeOf(value);
      if (media && media.volume !== volume) {
        media.volume = volume;
      }
    },
  },
};
