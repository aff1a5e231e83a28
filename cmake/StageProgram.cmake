# cmake -DSOURCE_DIR=... -DPROGRAM_DIR=... -DNODE_MODULES=... -P StageProgram.cmake
#
# Lays out the program folder as it is installed:
#   program/<folder>/     data folders kept in the repository (Images, I18n, ...)
#   Template/             the app template (template/www)
#   Themes/               the default theme, Bootstrap 5 plain and right-to-left
#   Samples/              the bundled example projects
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

# The default theme.
file(MAKE_DIRECTORY "${PROGRAM_DIR}/Themes")
file(COPY_FILE "${NODE_MODULES}/bootstrap/dist/css/bootstrap.min.css"
               "${PROGRAM_DIR}/Themes/default.css" ONLY_IF_DIFFERENT)
file(COPY_FILE "${NODE_MODULES}/bootstrap/dist/css/bootstrap.rtl.min.css"
               "${PROGRAM_DIR}/Themes/default.rtl.css" ONLY_IF_DIFFERENT)

# Sample projects.
file(MAKE_DIRECTORY "${PROGRAM_DIR}/Samples")
file(GLOB samples LIST_DIRECTORIES true "${SOURCE_DIR}/examples/*")
foreach(dir IN LISTS samples)
  if(IS_DIRECTORY "${dir}")
    file(COPY "${dir}" DESTINATION "${PROGRAM_DIR}/Samples")
  endif()
endforeach()
