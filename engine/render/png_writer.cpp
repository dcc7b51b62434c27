#include "engine/render/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("Image \"" + path + "\" not written: no pixels to save");
    return false;
  }
  // Encoded in memory and written here: stb's own file writer does not check
  // its writes, so a full disk would pass for a saved picture.
  std::vector<uint8_t> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    Log::Error("Image \"" + path + "\" could not be encoded");
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file && std::fwrite(png.data(), 1, png.size(), file) == png.size() &&
            std::fflush(file) == 0;
  const int why = errno;
  if (file && std::fclose(file) != 0) ok = false;
  if (!ok) {
    Log::Error("Image \"" + path + "\" could not be written (" + std::strerror(why) + ")");
    return false;
  }
  return true;
}

}  // namespace eng
