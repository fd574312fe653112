// The image decoder and resizer compiled into the texture fuzzer itself, so that
// the sanitizers check them and their branches guide the fuzzer; these
// definitions take precedence over the shared library's uninstrumented copies.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_resize.h>
