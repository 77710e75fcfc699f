// The one translation unit of the window tests that holds stb_image's code.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
