# cmake -DIN=file -DOUT=source.cpp -DNAME=symbol -P EmbedFile.cmake: writes a C++ source that
# holds the bytes of file as `extern const unsigned char NAME[]` and `NAME_size`.
file(READ "${IN}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
       "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.new" "// Made by EmbedFile.cmake from ${IN}.\n#include <cstddef>\n\n"
     "extern const unsigned char ${NAME}[];\nextern const std::size_t ${NAME}_size;\n\n"
     "const unsigned char ${NAME}[] = {\n${bytes}};\nconst std::size_t ${NAME}_size = ${size};\n")
file(RENAME "${OUT}.new" "${OUT}")
