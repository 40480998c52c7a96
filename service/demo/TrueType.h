#pragma once

// The one way this folder includes stb_truetype, so that every file sees the
// same vertex type: shapes are drawn at fractions of a pixel, which the
// library's default 16-bit coordinates would round away.
#define stbtt_vertex_type float

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop
