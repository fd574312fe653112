#pragma once
#include "gl/Texture.h"

// The next smaller mip level of an image: each side halved (a side of 1 stays
// 1), each texel the mean of the 2 x 2 texels it covers, averaged across first
// and then down, each step rounding half up. That is exactly what llvmpipe's
// own mipmap generation computes, without the shader compile per pixel format
// it costs at start-up.
Image halfSizeLevel(const Image& level);
