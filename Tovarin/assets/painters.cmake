# The images the screens show in place, and the painters that draw them: the theme emoji and the
# shadows, drawn by the same code that draws them at a ratio the build did not prepare. Shared by
# this folder's build and, in a cross build, by the build of the painters for the build machine
# (host/). Each choice is made here once; C++ reads it from Prepared.h.

# The device pixel ratios, in hundredths, that images are drawn for; other ratios draw their own.
set(TOVARIN_PREPARED_SCALES 100 125 150 200 300)
set(TOVARIN_THEME_EMOJI_SIZE 44)
# The weights of the rounded face the screens use.
set(TOVARIN_FONT_WEIGHTS 400 500 600 700)
# The build machine's colour emoji face: the game's emoji face is cut from it, and the theme emoji
# are drawn in it. At run time the platform names the system's own (Platform::emojiFamily).
set(TOVARIN_SYSTEM_EMOJI_FAMILY "Noto Color Emoji")
list(JOIN TOVARIN_PREPARED_SCALES ", " tovarin_scales_list)
list(JOIN TOVARIN_FONT_WEIGHTS ", " tovarin_weights_list)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Prepared.h.in ${CMAKE_CURRENT_BINARY_DIR}/include/Prepared.h @ONLY)
add_library(tovarin_prepared INTERFACE)
target_include_directories(tovarin_prepared INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/include)

# The painters live with the items that show their images, in ui/items.
cmake_path(SET tovarin_items_dir NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../ui/items")
# Both keep their prepared images in one packed format, and what they make in one kind of cache.
add_library(tovarin_packed_images STATIC ${tovarin_items_dir}/PackedImages.h
            ${tovarin_items_dir}/PackedImages.cpp ${tovarin_items_dir}/ImageCache.h)
target_include_directories(tovarin_packed_images PUBLIC ${tovarin_items_dir})
target_link_libraries(tovarin_packed_images PUBLIC Qt6::Gui PRIVATE tovarin_warnings)
add_library(tovarin_emoji STATIC ${tovarin_items_dir}/PreparedEmoji.h ${tovarin_items_dir}/PreparedEmoji.cpp)
target_include_directories(tovarin_emoji PUBLIC ${tovarin_items_dir})
target_link_libraries(tovarin_emoji PUBLIC tovarin_prepared tovarin_packed_images Qt6::Gui
                                    PRIVATE tovarin_warnings)
add_library(tovarin_shadows STATIC ${tovarin_items_dir}/ShadowImage.h ${tovarin_items_dir}/ShadowImage.cpp)
target_include_directories(tovarin_shadows PUBLIC ${tovarin_items_dir})
target_link_libraries(tovarin_shadows PUBLIC tovarin_prepared tovarin_packed_images Qt6::Gui
                                      PRIVATE tovarin_warnings)

# The painters run where the build runs; a cross build makes them with host/.
if(NOT CMAKE_CROSSCOMPILING)
    qt_add_executable(prepare_emoji ${CMAKE_CURRENT_LIST_DIR}/prepare_emoji.cpp)
    target_link_libraries(prepare_emoji PRIVATE tovarin_emoji tovarin_core tovarin_warnings)
    qt_add_executable(prepare_shadows ${CMAKE_CURRENT_LIST_DIR}/prepare_shadows.cpp)
    target_link_libraries(prepare_shadows PRIVATE tovarin_shadows tovarin_core tovarin_warnings)
    # How the look's file is read, as the screens read it.
    target_include_directories(prepare_shadows PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../ui/style)
endif()
