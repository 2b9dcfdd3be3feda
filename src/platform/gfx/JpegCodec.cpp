// JPEG through libjpeg. libjpeg reports errors by calling error_exit, which
// by default ends the process; ours jumps back to the call that started the
// work (libjpeg's own frames are C, so nothing is left undestroyed), and the
// error becomes an EInvalidGraphic. Warnings about corrupt data are errors
// too: a damaged picture is reported, not shown half grey.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "JpegCodec.h"
#include "SysUtils.h"

namespace {

// Largest picture accepted, in pixels (4096 x 4096).
constexpr long long kJpegMaxPixels = 1LL << 24;

struct TJpegErrors {
  jpeg_error_mgr Manager;  // first, so libjpeg's pointer is ours too
  std::jmp_buf Jump;
  int Code = 0;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  errors->Code = info->err->msg_code;
  std::longjmp(errors->Jump, 1);
}

void JumpOnCorruptData(j_common_ptr info, int level) {
  if (level < 0) JumpOnError(info);  // warnings: corrupt or truncated data
}

void Ignore(j_common_ptr) {}

std::string ErrorText(int code) { return "JPEG error #" + IntToStr(code); }

void InstallErrors(TJpegErrors& errors) {
  jpeg_std_error(&errors.Manager);
  errors.Manager.error_exit = JumpOnError;
  errors.Manager.emit_message = JumpOnCorruptData;
  errors.Manager.output_message = Ignore;
}

// Decoding proper. Only plain C objects live in this frame between setjmp and
// a jump back to it.
bool DecodeInto(const std::uint8_t* data, std::size_t size, TPixelImage& image, TJpegErrors& errors,
                bool& tooLarge) {
  jpeg_decompress_struct info;
  std::memset(&info, 0, sizeof info);
  info.err = &errors.Manager;
  if (setjmp(errors.Jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (static_cast<long long>(info.image_width) * info.image_height > kJpegMaxPixels) {
    tooLarge = true;
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRX;  // 0x??RRGGBB on a little-endian machine
  jpeg_start_decompress(&info);
  image.Width = static_cast<int>(info.output_width);
  image.Height = static_cast<int>(info.output_height);
  try {
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
  } catch (...) {
    // Out of memory: the decoder's own memory goes back before the error passes on.
    jpeg_destroy_decompress(&info);
    throw;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(image.Row(static_cast<int>(info.output_scanline)));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  for (std::uint32_t& p : image.Pixels) p &= 0x00FFFFFF;
  return true;
}

}  // namespace

TPixelImage DecodeJpeg(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0) throw EInvalidGraphic(ErrorText(JERR_INPUT_EMPTY));
  TPixelImage image;
  TJpegErrors errors;
  InstallErrors(errors);
  bool tooLarge = false;
  if (!DecodeInto(data, size, image, errors, tooLarge)) {
    if (tooLarge) throw EInvalidGraphic("JPEG image is too large");
    throw EInvalidGraphic(ErrorText(errors.Code));
  }
  return image;
}

namespace {

bool EncodeInto(const TPixelImage& image, int quality, unsigned char*& buffer, unsigned long& size,
                TJpegErrors& errors) {
  jpeg_compress_struct info;
  std::memset(&info, 0, sizeof info);
  info.err = &errors.Manager;
  if (setjmp(errors.Jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.Width);
  info.image_height = static_cast<JDIMENSION>(image.Height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(image.Row(static_cast<int>(info.next_scanline))));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const TPixelImage& image, int quality) {
  if (image.Width <= 0 || image.Height <= 0 || image.Width > JPEG_MAX_DIMENSION || image.Height > JPEG_MAX_DIMENSION) {
    throw EInvalidGraphic("Invalid image size");
  }
  TJpegErrors errors;
  InstallErrors(errors);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = EncodeInto(image, quality < 1 ? 1 : quality > 100 ? 100 : quality, buffer, size, errors);
  std::vector<std::uint8_t> bytes;
  if (ok) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  if (!ok) throw EInvalidGraphic(ErrorText(errors.Code));
  return bytes;
}
