# JUCE 7 from Debian's juce-modules-source, compiled once into two static libraries:
#   orvex_juce       the modules the plug-in and its GUI use;
#   orvex_juce_host  VST3 hosting on top of it, for the project's test host only
#                    (kept apart so that the plug-in never carries a second VST3 SDK).
# Consumers get JUCE's include folder and module settings from these targets; JUCE
# headers stay out of widely included headers.

set(ORVEX_JUCE_MODULES_DIR "/usr/share/juce/modules" CACHE PATH "JUCE modules folder")
if(NOT EXISTS "${ORVEX_JUCE_MODULES_DIR}/juce_core/juce_core.h")
    message(FATAL_ERROR "JUCE modules not found in ${ORVEX_JUCE_MODULES_DIR}: run scripts/install-deps.sh")
endif()
set(ORVEX_VST3_SDK_DIR "${ORVEX_JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")

# Debian's JUCE uses the system codecs instead of its bundled copies.
pkg_check_modules(ORVEX_JUCE_SYSTEM REQUIRED IMPORTED_TARGET
    zlib libpng libjpeg flac vorbis vorbisenc vorbisfile ogg freetype2 alsa)
find_package(OpenGL REQUIRED)

set(ORVEX_JUCE_BASE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_opengl juce_audio_basics juce_audio_devices juce_audio_formats)
set(ORVEX_JUCE_HOST_MODULES juce_audio_processors juce_audio_utils)

set(ORVEX_JUCE_COMMON_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    LINUX=1
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1 _NDEBUG=1>
    JUCE_STANDALONE_APPLICATION=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_CAMERA=0
    JUCE_USE_CDREADER=0
    JUCE_USE_CDBURNER=0)

function(_orvex_module_definitions out_var)
    set(defs)
    foreach(module IN LISTS ARGN)
        list(APPEND defs JUCE_MODULE_AVAILABLE_${module}=1)
    endforeach()
    set(${out_var} ${defs} PARENT_SCOPE)
endfunction()

function(_orvex_module_sources out_var)
    set(sources)
    foreach(module IN LISTS ARGN)
        orvex_glob(module_sources IN "${ORVEX_JUCE_MODULES_DIR}" "${module}/${module}*.cpp")
        list(APPEND sources ${module_sources})
    endforeach()
    set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

_orvex_module_definitions(_base_defs ${ORVEX_JUCE_BASE_MODULES})
_orvex_module_sources(_base_sources ${ORVEX_JUCE_BASE_MODULES})
add_library(orvex_juce STATIC ${_base_sources})
target_compile_definitions(orvex_juce PUBLIC ${ORVEX_JUCE_COMMON_DEFINITIONS} ${_base_defs})
target_include_directories(orvex_juce SYSTEM PUBLIC "${ORVEX_JUCE_MODULES_DIR}")
target_compile_options(orvex_juce PRIVATE -w)
target_link_libraries(orvex_juce PUBLIC PkgConfig::ORVEX_JUCE_SYSTEM OpenGL::GL Threads::Threads ${CMAKE_DL_LIBS} rt)

_orvex_module_definitions(_host_defs ${ORVEX_JUCE_BASE_MODULES} ${ORVEX_JUCE_HOST_MODULES})
_orvex_module_sources(_host_sources ${ORVEX_JUCE_HOST_MODULES})
add_library(orvex_juce_host STATIC ${_host_sources})
target_compile_definitions(orvex_juce_host PUBLIC ${ORVEX_JUCE_COMMON_DEFINITIONS} ${_host_defs}
    JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=0 JUCE_PLUGINHOST_LV2=0 JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_ARA=0 JUCE_PLUGINHOST_AU=0)
target_include_directories(orvex_juce_host SYSTEM PUBLIC "${ORVEX_JUCE_MODULES_DIR}"
    "${ORVEX_JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
target_compile_options(orvex_juce_host PRIVATE -w)
target_link_libraries(orvex_juce_host PUBLIC orvex_juce)

# The VST 3 SDK subset shipped inside JUCE (3.7.2): interfaces and the helper sources
# the plug-in compiles itself.
add_library(orvex_vst3_sdk_headers INTERFACE)
target_include_directories(orvex_vst3_sdk_headers SYSTEM INTERFACE "${ORVEX_VST3_SDK_DIR}")
target_compile_definitions(orvex_vst3_sdk_headers INTERFACE RELEASE=1)
