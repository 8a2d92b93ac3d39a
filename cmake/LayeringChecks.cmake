# Tests of the layering: a small source that includes one header is compiled with the
# include roots and flags of one library. Where the layering forbids the include, the
# test passes only when the compiler reports the header as not found; where it allows
# it, the source must compile (these show that the probes themselves work).

# zel_layering_probe(<LIBRARY> <REFUSED|ALLOWED> <header>)
function(zel_layering_probe library expect header)
  string(MAKE_C_IDENTIFIER "${library}_${header}" _id)
  set(_name "LayeringProbe_${_id}")
  set(_src "${CMAKE_BINARY_DIR}/layering-probes/${_id}.cpp")
  file(CONFIGURE OUTPUT "${_src}" CONTENT "#include \"${header}\"\n")
  add_library(${_name} OBJECT EXCLUDE_FROM_ALL "${_src}")
  target_link_libraries(${_name} PRIVATE ${library})
  if(expect STREQUAL "REFUSED")
    set(_test "Layering.${library}.cannot_include.${header}")
  else()
    set(_test "Layering.${library}.includes.${header}")
  endif()
  add_test(NAME "${_test}" COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target ${_name})
  # The probes run the build tool in this build folder, one at a time.
  set_tests_properties("${_test}" PROPERTIES RESOURCE_LOCK zel_build_folder LABELS layering)
  if(expect STREQUAL "REFUSED")
    string(REGEX REPLACE "([.+*?^$()\\[\\]|])" "\\\\\\1" _escaped "${header}")
    set_tests_properties("${_test}" PROPERTIES PASS_REGULAR_EXPRESSION "${_escaped}: No such file or directory")
  endif()
endfunction()

# The engine knows nothing of the game, and its core nothing of its presentation.
zel_layering_probe(EngineCore REFUSED "Core/DebugLogger.h")
zel_layering_probe(EnginePresentation REFUSED "Core/DebugLogger.h")
zel_layering_probe(EngineCore REFUSED "engine/Render/Camera.h")
zel_layering_probe(EngineCore ALLOWED "engine/Tasks/Task.h")
# A lower module cannot include a higher one.
zel_layering_probe(Core REFUSED "GameServices/Commands.h")
zel_layering_probe(Core REFUSED "GameBase/Gold.h")
zel_layering_probe(Core REFUSED "CoreScene/ListView.h")
zel_layering_probe(Localization REFUSED "GameData/NonogramLevelLoader.h")
zel_layering_probe(GameBase REFUSED "GameModels/UserData.h")
zel_layering_probe(GameModels REFUSED "Framework/Command.h")
zel_layering_probe(GameServices ALLOWED "Core/DebugLogger.h")
zel_layering_probe(GameAsset ALLOWED "CoreScene/ListView.h")
# The values, the rules and the record see no presentation.
zel_layering_probe(Core REFUSED "engine/UI/Text.h")
zel_layering_probe(Localization REFUSED "engine/UI/Text.h")
zel_layering_probe(GameServices REFUSED "engine/Render/Camera.h")
zel_layering_probe(GameServices REFUSED "CoreScene/ListView.h")
zel_layering_probe(GameServices REFUSED "LocalizationScene/FontStyleApplier.h")
zel_layering_probe(CoreScene ALLOWED "engine/UI/Text.h")
zel_layering_probe(Framework REFUSED "engine/UI/EventSystem.h")
zel_layering_probe(Framework REFUSED "FrameworkScene/PopupStack.h")
zel_layering_probe(GameServices REFUSED "FrameworkScene/PopupOpener.h")
zel_layering_probe(FrameworkScene ALLOWED "Framework/BackKeyLock.h")

# The libraries the rules are made of link no presentation and no SDL.
foreach(_lib Core Localization GameBase GameData FlatBufGen GameModels Framework GameServices)
  zel_check_no_presentation(${_lib})
endforeach()
