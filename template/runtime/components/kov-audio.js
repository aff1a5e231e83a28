// <kov-audio v-bind="<control>">: an audio player (role 2006). An <audio>
// element with the browser's controls unless `controls` is off; see
// mediaplayer.js for the members and events it shares with the video player.
import { MediaPlayer } from "./mediaplayer.js";

export default {
  name: "KovAudio",
  mixins: [MediaPlayer],
  template: `
    <audio ref="media" class="kov-audio" v-bind="controlAttrs" v-bind:controls="controls" v-bind:autoplay="autoplay"
           v-bind:muted="muted" v-bind:loop="loop" preload="metadata" v-on="listeners">
      <source v-for="(entry, index) in mediaSources" v-bind:key="index" v-bind:src="entry.url"
              v-bind:type="entry.type || undefined">
    </audio>`,
};
