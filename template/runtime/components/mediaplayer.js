// What the audio and the video player share. The media element is the
// control's root element, which the generated methods (playAudio(), stop(),
// seek() ...) reach through KovApp.controlElement, never by its id.
// `source` (set by setSource()) wins over `sources` (appendSource() adds to
// them); a change of either loads the media again. `volume` and `muted` are
// applied to the element (the volume kept between 0 and 1). The media
// events run the object's handlers, which bring its state (position,
// durations, pause flag, last error) up to date.
import { KovControl, MOUSE_EVENTS, shownCount } from "../controlbase.js";
import { Vue } from "../vendor.js";
import { isEntry, listOf } from "./listvalues.js";

// Script object (raw) -> the volume and mute its players last reported.
// A frame shown twice shows one object in two players: the volume one of
// them reports goes to the object, and from there to the other player,
// whose element then reports the very same volume. That echo is not an
// action of its own, so it runs no handler: one change, one handler run.
const reportedVolumes = new WeakMap();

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
    listeners() {
      return { ...this.controlListeners(this.$options.controlEvents), volumechange: this.onVolumeChange };
    },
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
    onVolumeChange(event) {
      const object = this.scriptObject();
      const raw = object ? Vue.toRaw(object) : null;
      const report = `${event.target.volume} ${event.target.muted}`;
      if (raw && shownCount(raw) > 1 && reportedVolumes.get(raw) === report) {
        return;
      }
      if (raw) {
        reportedVolumes.set(raw, report);
      }
      this.callHandler("volumechange", event);
    },
    applyVolume(value) {
      const media = this.$refs.media;
      const volume = volumeOf(value);
      if (media && media.volume !== volume) {
        media.volume = volume;
      }
    },
  },
};
