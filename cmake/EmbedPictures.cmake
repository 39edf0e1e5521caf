# Writes a C++ source that holds SVG pictures by name (the file name without ".svg"), so that the
# program draws its icons without reading files or needing an icon theme.
# Called as: cmake -DOUTPUT=... -DSYMBOL=... -DINPUTS=a.svg;b.svg -P EmbedPictures.cmake
set(body "")
set(entries "")
set(index 0)
foreach(input IN LISTS INPUTS)
    get_filename_component(name "${input}" NAME_WE)
    file(READ "${input}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "const char picture${index}[] = {${bytes} 0};\n")
    string(APPEND entries "    {\"${name}\", {picture${index}, sizeof(picture${index}) - 1}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
    "// Generated from the SVG pictures; do not edit.\n"
    "#include <cstddef>\n#include <string_view>\n#include <utility>\n"
    "namespace {\n${body}} // namespace\n"
    "extern const std::pair<const char*, std::string_view> ${SYMBOL}[];\n"
    "extern const std::size_t ${SYMBOL}_size;\n"
    "const std::pair<const char*, std::string_view> ${SYMBOL}[] = {\n${entries}};\n"
    "const std::size_t ${SYMBOL}_size = ${index};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
