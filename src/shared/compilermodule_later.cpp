// Pipeline steps whose work is still to come: each body exists so the
// pipeline runs end to end, and does nothing yet. Their placeholders are
// script comments, so an app compiled without them still loads. Replace a
// body here (or move it to the file of its own group) when its step is built.
#include "shared/compilermodule.h"

namespace Vantaro::Shared {

// Resources and the app's own language; translation languages.
void TCompilerModule::PrepareResources(pugi::xml_node) {}
void TCompilerModule::PrepareLanguages(pugi::xml_node) {}

// Plug-in objects and plug-in controls.
void TCompilerModule::PreparePluginsObjects() {}
void TCompilerModule::PreparePluginsControls() {}

// Routes, frames, views and dialogs.
void TCompilerModule::PrepareRoutes() {}
void TCompilerModule::PrepareFrames() {}
void TCompilerModule::PrepareViews() {}
void TCompilerModule::PrepareDialogs() {}

// Cordova and Capacitor plug-in objects in app.js.
void TCompilerModule::PrepareCordovaPluginsJavascript(pugi::xml_node) {}
void TCompilerModule::PrepareCapacitorPluginsJavascript(pugi::xml_node) {}

// The app icon (web app; Cordova and Capacitor when their steps ask).
void TCompilerModule::PrepareAppIcon(pugi::xml_node, bool, bool) {}

// Platform projects and manifests.
void TCompilerModule::PrepareCordovaProject(pugi::xml_node) {}
void TCompilerModule::PrepareCordovaPackageJson(pugi::xml_node) {}
void TCompilerModule::PrepareCapacitorProject(pugi::xml_node) {}
void TCompilerModule::PrepareCapacitorPackageJson(pugi::xml_node) {}
void TCompilerModule::WriteWebAppManifest(pugi::xml_node) {}
void TCompilerModule::WriteProWebAppManifest(pugi::xml_node) {}
void TCompilerModule::WriteWebExtensionFiles(pugi::xml_node) {}

} // namespace Vantaro::Shared
