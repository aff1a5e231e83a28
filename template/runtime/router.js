// The app's router. Hash history keeps every route inside index.html, so the
// app needs no rewrite rules from whatever server (or file system, or app
// shell) delivers it. The route table comes from the compiler: the start view
// answers "/" and every unknown path through two redirects, then one route per
// view named after it.
import { VueRouter } from "./vendor.js";

export function createAppRouter(routes) {
  return VueRouter.createRouter({
    history: VueRouter.createWebHashHistory(),
    routes,
  });
}
