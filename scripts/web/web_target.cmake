# The browser build of the game executable, included by src/app/CMakeLists.txt under emscripten:
# game.js + game.wasm, and game.data, the virtual file system emscripten's loader fetches (the
# content at /content, the interface fonts beside it at /fonts).
set(CRETACLASH_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf, packed for the browser build")
target_compile_definitions(cc_app PRIVATE CC_CONTENT_DIR="/content")
set_target_properties(cretaclash PROPERTIES OUTPUT_NAME game SUFFIX ".js")
set(cc_web_dir ${PROJECT_SOURCE_DIR}/scripts/web)
target_link_options(cretaclash PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -lidbfs.js
  # SDL's browser audio calls emscripten helpers from its inline JavaScript (resuming the audio
  # context on the first touch, click or key; the mixing callback); listed in a file, as their
  # names start with a dollar sign.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${cc_web_dir}/library_funcs.txt
  "SHELL:--pre-js ${cc_web_dir}/pre.js"
  "SHELL:--preload-file ${CRETACLASH_CONTENT_DIR}@/content"
  "SHELL:--preload-file ${CRETACLASH_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${CRETACLASH_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
# A changed content file or loader script makes a new game.data / game.js.
file(GLOB_RECURSE cc_web_content CONFIGURE_DEPENDS ${CRETACLASH_CONTENT_DIR}/*)
set_property(TARGET cretaclash APPEND PROPERTY LINK_DEPENDS ${cc_web_dir}/pre.js ${cc_web_dir}/library_funcs.txt ${cc_web_content})
