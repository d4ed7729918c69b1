# The languages besides English, read from i18n/languages once for the whole build: the game, the
# tests and the packaging take them from the variables set here. A catalogue left out of the list
# would be left out of the game without a word, so one is an error.
#   TOVARIN_LANGUAGES       the codes, "de;fr;es"
#   TOVARIN_TS_FILES        their catalogues, one per language
#   TOVARIN_LANGUAGE_NAMES  all of them in words, English first: "English, German, French and Spanish"
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/languages)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/languages tovarin_language_lines REGEX "^[^#]")
set(TOVARIN_LANGUAGES "")
set(TOVARIN_TS_FILES "")
set(tovarin_language_names English)
foreach(line ${tovarin_language_lines})
    if(NOT line MATCHES "^([a-z_A-Z]+) +([^ ].*)$")
        message(FATAL_ERROR "i18n/languages: '${line}' is not a code and a name")
    endif()
    list(APPEND TOVARIN_LANGUAGES ${CMAKE_MATCH_1})
    list(APPEND tovarin_language_names "${CMAKE_MATCH_2}")
    list(APPEND TOVARIN_TS_FILES ${CMAKE_CURRENT_LIST_DIR}/tovarin_${CMAKE_MATCH_1}.ts)
endforeach()
file(GLOB tovarin_ts_present CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.ts)
foreach(ts ${tovarin_ts_present})
    if(NOT ts IN_LIST TOVARIN_TS_FILES)
        message(FATAL_ERROR "${ts} is not in i18n/languages")
    endif()
endforeach()
list(POP_BACK tovarin_language_names tovarin_last_language)
list(JOIN tovarin_language_names ", " TOVARIN_LANGUAGE_NAMES)
if(TOVARIN_LANGUAGE_NAMES STREQUAL "")
    set(TOVARIN_LANGUAGE_NAMES ${tovarin_last_language})
else()
    string(APPEND TOVARIN_LANGUAGE_NAMES " and ${tovarin_last_language}")
endif()
