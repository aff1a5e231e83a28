// What the push button and the dropdown share: a Bootstrap button of the
// control's kind and size, optionally pill-shaped, whose face holds an icon
// and a badge on either side of its text.
import { KovControl } from "../controlbase.js";

export const KovButtonFace = {
  mixins: [KovControl],
  props: {
    size: { type: String, default: "sm" },
    text: { type: String, default: "" },
    kind: { type: String, default: "primary" },
    pilled: { type: Boolean, default: false },
    leftIcon: { type: String, default: "" },
    rightIcon: { type: String, default: "" },
    leftBadge: { type: String, default: "" },
    leftBadgeKind: { type: String, default: "light" },
    leftBadgePilled: { type: Boolean, default: false },
    rightBadge: { type: String, default: "" },
    rightBadgeKind: { type: String, default: "light" },
    rightBadgePilled: { type: Boolean, default: false },
  },
  methods: {
    badgeClasses(kind, pilled) {
      return [kind ? `text-bg-${kind}` : "", { "rounded-pill": pilled }];
    },
  },
};

// The markup inside the button; `textClass` is the class of the text.
export function buttonFaceTemplate(textClass) {
  return `
      <span v-if="leftBadge" class="badge" v-bind:class="badgeClasses(leftBadgeKind, leftBadgePilled)">{{ leftBadge }}</span>
      <i v-if="leftIcon" v-bind:class="leftIcon" aria-hidden="true"></i>
      <span v-if="text" class="${textClass}">{{ text }}</span>
      <i v-if="rightIcon" v-bind:class="rightIcon" aria-hidden="true"></i>
      <span v-if="rightBadge" class="badge" v-bind:class="badgeClasses(rightBadgeKind, rightBadgePilled)">{{ rightBadge }}</span>`;
}
