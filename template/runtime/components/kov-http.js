// <kov-http v-bind="<control>">: an HTTP request (role 6001). The object's
// execute() sends one request with jQuery's $.ajax to `url` with its
// `method`, `headers` (setHeader), `data`, `timeout`, credentials, cache and
// content and response types; done_handler and fail_handler keep the answer
// (`response`, `statusCode`, `textStatus`, `request`, `errorThrown`) and
// run the user's code.
import { app } from "../facade.js";
import { Vue, jQuery } from "../vendor.js";
import { KovNonVisual } from "./nonvisual.js";

function isBody(data) {
  return (
    typeof data === "string" ||
    data instanceof FormData ||
    data instanceof Blob ||
    data instanceof ArrayBuffer ||
    ArrayBuffer.isView(data) ||
    data instanceof URLSearchParams
  );
}

function toFormData(data) {
  const form = new FormData();
  for (const [key, value] of Object.entries(data)) {
    for (const item of Array.isArray(value) ? value : [value]) {
      if (item instanceof Blob) {
        form.append(key, item);
      } else if (item !== null && typeof item === "object") {
        form.append(key, JSON.stringify(item));
      } else if (item !== undefined) {
        form.append(key, String(item));
      }
    }
  }
  return form;
}

// The request data of an Http object, as execute() hands it to $.ajax with
// processData off: a body the app built itself (text, FormData, Blob ...)
// goes as it is; the members of `data` go into the query of a GET or HEAD
// request, and otherwise into a body of the object's content type: JSON,
// multipart form data (also for the content type false, with which the
// browser writes the boundary), or URL-encoded form fields.
export function transformHttpRequest(http) {
  const data = Vue.toRaw(http?.data);
  if (data === null || data === undefined) {
    return undefined;
  }
  if (isBody(data)) {
    return data;
  }
  if (typeof data !== "object") {
    return String(data);
  }
  const method = String(http.method || "GET").toUpperCase();
  if (method === "GET" || method === "HEAD") {
    return jQuery.param(data) || undefined;
  }
  const contentType = http.contentType;
  if (contentType === false || /multipart\/form-data/i.test(String(contentType))) {
    return toFormData(data);
  }
  if (/json/i.test(String(contentType))) {
    return JSON.stringify(data);
  }
  return jQuery.param(data);
}

// execute() calls it as app._transformHttpRequest; set while the run-time
// loads, before app.js, so that it is there for the first request.
if (typeof app._transformHttpRequest !== "function") {
  app._transformHttpRequest = transformHttpRequest;
}

export default {
  name: "KovHttp",
  mixins: [KovNonVisual],
  handlers: ["done_handler", "fail_handler"],
};
