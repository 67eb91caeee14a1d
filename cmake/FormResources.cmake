# Form resources: text form files turned into binary form images at build
# time and registered in the module's resource table.
#
#   kb_form_resources(<target> INIT <function> FORMS <file>...)
#
# runs formconv text2bin on each text form (and formconv classname on the
# image, for the name its resource takes) and adds to <target> a generated
# source defining `void <function>()`, which registers every image as an
# RCDATA resource of the program (module 0) named after the form's root
# class in capitals. The program declares the function and calls it once at
# start-up, before it creates its forms; nothing registers itself.
#
# Run as a script (cmake -P) the file writes that source:
#   -DOUTPUT=<file.cpp> -DINIT=<function> -DIMAGES=<image>;...

if(CMAKE_SCRIPT_MODE_FILE)
  set(arrays "")
  set(calls "")
  set(n 0)
  foreach(image ${IMAGES})
    file(READ "${image}" hex HEX)
    if(NOT hex MATCHES "^54504630")
      message(FATAL_ERROR "${image} is not a binary form image")
    endif()
    # formconv classname wrote the root object's class name beside the image.
    file(READ "${image}.class" name)
    string(TOUPPER "${name}" name)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
           bytes "${bytes}")
    string(APPEND arrays "// ${image}\nconstexpr unsigned char kForm${n}[] = {\n    ${bytes}};\n")
    string(APPEND calls "  win::RegisterResource(0, win::RT_RCDATA, \"${name}\",\n"
                        "                        std::string_view(reinterpret_cast<const char*>(kForm${n}), sizeof kForm${n}));\n")
    math(EXPR n "${n} + 1")
  endforeach()
  file(WRITE "${OUTPUT}.tmp"
       "// Generated from the text forms by cmake/FormResources.cmake.\n"
       "#include <string_view>\n\n#include \"win/resource.h\"\n\nnamespace {\n\n${arrays}\n}  // namespace\n\n"
       "void ${INIT}();\nvoid ${INIT}() {\n${calls}}\n")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(KB_FORM_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(kb_form_resources target)
  cmake_parse_arguments(ARG "" "INIT" "FORMS" ${ARGN})
  if(NOT ARG_INIT OR NOT ARG_FORMS)
    message(FATAL_ERROR "kb_form_resources(${target} INIT <function> FORMS <file>...)")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms)
  set(images)
  foreach(form ${ARG_FORMS})
    get_filename_component(src ${form} ABSOLUTE)
    get_filename_component(name ${form} NAME)
    set(image ${dir}/${name}.bin)
    add_custom_command(OUTPUT ${image} ${image}.class
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND formconv text2bin ${src} ${image}
      COMMAND formconv classname ${image} ${image}.class
      DEPENDS ${src} formconv
      COMMENT "Converting the text form ${form}" VERBATIM)
    list(APPEND images ${image})
  endforeach()
  set(table ${dir}/${ARG_INIT}.cpp)
  add_custom_command(OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${table} -DINIT=${ARG_INIT} "-DIMAGES=${images}" -P ${KB_FORM_RESOURCES_SCRIPT}
    DEPENDS ${images} ${KB_FORM_RESOURCES_SCRIPT}
    COMMENT "Generating the form resource table ${ARG_INIT}" VERBATIM)
  target_sources(${target} PRIVATE ${table})
endfunction()
