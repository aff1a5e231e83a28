# cmake -DSOURCE_DIR=... -DPROGRAM_DIR=... -DNODE_MODULES=... -P StageProgram.cmake
#
# Lays out the program folder as it is installed:
#   program/<folder>/     data folders kept in the repository (Images, I18n, ...)
#   Template/             the app template (template/www) with the vendor
#                         libraries of compiled apps under www/app/vendor/ (the
#                         run-time bundle itself is built by program/CMakeLists.txt)
#   Binaries/Minimizer/   the code minimizer's engine (esbuild)
#   Themes/               the default theme, Bootstrap 5 plain and right-to-left
#   Samples/              the bundled example projects
#   Editor/Monaco/        the code editor page (web/editor) beside the AMD
#                         build of monaco-editor (its min/vs folder only)
#   Icons/bootstrap-icons/ the icon set the icon picker page (program/Icons)
#                         shows: its style sheet, fonts and list of names
foreach(var SOURCE_DIR PROGRAM_DIR NODE_MODULES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "StageProgram.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${NODE_MODULES}/bootstrap/dist/css/bootstrap.min.css")
  message(FATAL_ERROR "npm packages are missing: run `make deps` (or `npm ci`) first")
endif()

file(MAKE_DIRECTORY "${PROGRAM_DIR}")

# Data folders kept in the repository under program/.
file(GLOB data_dirs LIST_DIRECTORIES true "${SOURCE_DIR}/program/*")
foreach(dir IN LISTS data_dirs)
  if(IS_DIRECTORY "${dir}")
    file(COPY "${dir}" DESTINATION "${PROGRAM_DIR}")
  endif()
endforeach()

# The app template.
file(MAKE_DIRECTORY "${PROGRAM_DIR}/Template")
if(EXISTS "${SOURCE_DIR}/template/www")
  file(COPY "${SOURCE_DIR}/template/www" DESTINATION "${PROGRAM_DIR}/Template")
endif()
set(app_dir "${PROGRAM_DIR}/Template/www/app")
# The compiler copies project files into these folders without creating them.
foreach(folder styles scripts images files)
  file(MAKE_DIRECTORY "${app_dir}/${folder}")
endforeach()
# No icon in the template: the app icon step writes the app's own (or the
# program's default) icon, and a template copy would look like a changed icon
# at every compile.
file(REMOVE "${app_dir}/images/icon.png")

# Copies files of the npm packages below Root: the arguments are
# "<package file in node_modules>" "<path below Root>" pairs.
function(copy_package_files Root)
  set(pairs ${ARGN})
  list(LENGTH pairs count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET pairs ${i} from)
    list(GET pairs ${j} to)
    if(NOT EXISTS "${NODE_MODULES}/${from}")
      message(FATAL_ERROR "Missing ${NODE_MODULES}/${from}: run `make deps` (or `npm ci`) again")
    endif()
    get_filename_component(to_dir "${Root}/${to}" DIRECTORY)
    file(MAKE_DIRECTORY "${to_dir}")
    file(COPY_FILE "${NODE_MODULES}/${from}" "${Root}/${to}" ONLY_IF_DIFFERENT)
  endforeach()
endfunction()

# Vendor libraries of compiled apps, at the paths index.html loads them from:
# "<package file in node_modules>" "<path below www/app/vendor/>" pairs.
set(vendor_files
  "vue/dist/vue.global.prod.js"                       "vue/vue.global.prod.js"
  "vue-router/dist/vue-router.global.prod.js"         "vue-router/vue-router.global.prod.js"
  "jquery/dist/jquery.min.js"                         "jquery/jquery.min.js"
  "bootstrap/dist/js/bootstrap.bundle.min.js"         "bootstrap/bootstrap.bundle.min.js"
  "bootstrap/dist/js/bootstrap.bundle.min.js.map"     "bootstrap/bootstrap.bundle.min.js.map"
  "bootstrap-icons/font/bootstrap-icons.min.css"      "bootstrap-icons/bootstrap-icons.min.css"
  "bootstrap-icons/font/fonts/bootstrap-icons.woff2"  "bootstrap-icons/fonts/bootstrap-icons.woff2"
  "bootstrap-icons/font/fonts/bootstrap-icons.woff"   "bootstrap-icons/fonts/bootstrap-icons.woff"
  "animate.css/animate.min.css"                       "animate/animate.min.css"
  "luxon/build/global/luxon.min.js"                   "luxon/luxon.min.js")
copy_package_files("${app_dir}/vendor" ${vendor_files})

# The icon set of the icon picker page, beside the page's language folders.
set(icon_files
  "bootstrap-icons/font/bootstrap-icons.min.css"      "bootstrap-icons.min.css"
  "bootstrap-icons/font/bootstrap-icons.json"         "bootstrap-icons.json"
  "bootstrap-icons/font/fonts/bootstrap-icons.woff2"  "fonts/bootstrap-icons.woff2"
  "bootstrap-icons/font/fonts/bootstrap-icons.woff"   "fonts/bootstrap-icons.woff")
copy_package_files("${PROGRAM_DIR}/Icons/bootstrap-icons" ${icon_files})

# The flag pictures of the language pickers: Debian's collection of country
# flags (famfamfam-flag-png), one 16 x 11 PNG per country code.
set(flags_source "/usr/share/flags/countries/16x11")
if(NOT EXISTS "${flags_source}/es.png")
  message(FATAL_ERROR "The country flags are missing in ${flags_source}: install famfamfam-flag-png (make deps)")
endif()
file(GLOB flag_files "${flags_source}/*.png")
file(MAKE_DIRECTORY "${PROGRAM_DIR}/Images/Flags")
foreach(flag IN LISTS flag_files)
  get_filename_component(flag_name "${flag}" NAME)
  file(COPY_FILE "${flag}" "${PROGRAM_DIR}/Images/Flags/${flag_name}" ONLY_IF_DIFFERENT)
endforeach()

# The code minimizer runs esbuild's own executable (no node needed).
file(GLOB esbuild_binaries "${NODE_MODULES}/@esbuild/*/bin/esbuild")
if(NOT esbuild_binaries)
  message(FATAL_ERROR "esbuild's executable is missing below ${NODE_MODULES}/@esbuild: run `make deps` again")
endif()
list(GET esbuild_binaries 0 esbuild_binary)
file(MAKE_DIRECTORY "${PROGRAM_DIR}/Binaries/Minimizer")
file(COPY "${esbuild_binary}" DESTINATION "${PROGRAM_DIR}/Binaries/Minimizer"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The default theme.
file(MAKE_DIRECTORY "${PROGRAM_DIR}/Themes")
file(COPY_FILE "${NODE_MODULES}/bootstrap/dist/css/bootstrap.min.css"
               "${PROGRAM_DIR}/Themes/default.css" ONLY_IF_DIFFERENT)
file(COPY_FILE "${NODE_MODULES}/bootstrap/dist/css/bootstrap.rtl.min.css"
               "${PROGRAM_DIR}/Themes/default.rtl.css" ONLY_IF_DIFFERENT)

# The code editor page: our page and script, and monaco-editor's AMD build
# beside them (only min/vs is shipped).
if(NOT EXISTS "${NODE_MODULES}/monaco-editor/min/vs/loader.js")
  message(FATAL_ERROR "Missing ${NODE_MODULES}/monaco-editor/min/vs: run `make deps` (or `npm ci`) again")
endif()
file(MAKE_DIRECTORY "${PROGRAM_DIR}/Editor/Monaco")
file(COPY "${NODE_MODULES}/monaco-editor/min/vs" DESTINATION "${PROGRAM_DIR}/Editor/Monaco")
file(GLOB editor_page_files "${SOURCE_DIR}/web/editor/*")
file(COPY ${editor_page_files} DESTINATION "${PROGRAM_DIR}/Editor/Monaco")

# Sample projects.
file(MAKE_DIRECTORY "${PROGRAM_DIR}/Samples")
file(GLOB samples LIST_DIRECTORIES true "${SOURCE_DIR}/examples/*")
foreach(dir IN LISTS samples)
  if(IS_DIRECTORY "${dir}")
    # A project's compile output, cache and backups are not part of the sample.
    file(COPY "${dir}" DESTINATION "${PROGRAM_DIR}/Samples"
         PATTERN "compiled" EXCLUDE PATTERN "__cache" EXCLUDE PATTERN "__history" EXCLUDE)
  endif()
endforeach()
